#pragma once
// Pointer / touch / key state of the current frame, read through static functions:
//
//   if (Input::PointerDown()) { Vec3 w = Camera::Main().ScreenToWorld(Input::PointerPosition()); ... }
//
// Positions are screen pixels, origin top-left, y down. Every pointer (the mouse, id 0, or a finger) is a
// "touch"; the first pointer that went down (the primary) also drives the PointerDown/Held/Up readers.
// Up to 2 touches are tracked; more are ignored.
//
// Backends queue events (QueuePointer, QueueText, QueueKey, QueueWheel) at any time; the engine applies
// them at step 3 of the next Tick, where it also runs the UI dispatch: a press that lands on an
// interactable Button and is released over the same Button clicks it (listeners run in that step), a
// press on a TextInput focuses it, on a Dropdown opens it, a drag on a ScrollArea scrolls it.
#include <string>
#include <vector>

#include "platform/engine/pointer_event.h"
#include "platform/engine/vec2.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;  // since the last frame
  Vec2 startPosition;  // where it went down
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static constexpr int kMaxTouches = 2;

  // --- readers (state of the current frame) ---
  static int TouchCount();  // touches this frame, including ones that ended this frame
  static Touch GetTouch(int index);
  static Vec2 PointerPosition();  // the primary pointer's (or the last known) position
  static bool PointerDown();      // the primary pointer went down this frame
  static bool PointerHeld();      // it is down now (also in its Down frame)
  static bool PointerUp();        // it was released this frame
  // Mouse-button readers for the primary pointer (button 0 only).
  static bool GetMouseButtonDown(int button = 0) { return button == 0 && PointerDown(); }
  static bool GetMouseButton(int button = 0) { return button == 0 && PointerHeld(); }
  static bool GetMouseButtonUp(int button = 0) { return button == 0 && PointerUp(); }

  // --- backend side ---
  static void QueuePointer(const PointerEvent& event);
  static void QueueText(const std::string& utf8);
  static void QueueKey(Key key);
  static void QueueWheel(float steps);
};

}  // namespace platform
