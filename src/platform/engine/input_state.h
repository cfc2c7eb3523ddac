#pragma once
// Internal: the engine's input state and the UI dispatch of step 3.
#include <string>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/lifetime.h"

namespace platform {

class Button;
class ScrollArea;
class Component;
class Node;

class InputState {
 public:
  struct Tracked {
    bool used = false;
    bool endedThisFrame = false;
    int id = 0;
    Vec2 position;
    Vec2 previous;
    Vec2 start;
    TouchPhase phase = TouchPhase::Began;
    // UI press state
    WeakRef<Component> handler;  // the Button / TextInput / Dropdown pressed
    WeakRef<ScrollArea> scroll;
    bool dragging = false;
    Vec2 dragLast;
  };

  void BeginFrame();  // applies the queue, runs the UI dispatch
  void Clear();

  // A key and how much of the frame's typed text came before it: a keyboard that replaces a word
  // sends backspaces and text in one frame, and they only mean that word in their order.
  struct TypedKey {
    Key key;
    size_t textBefore;
  };

  std::vector<PointerEvent> queue;
  std::string textQueue;
  std::vector<TypedKey> keyQueue;
  float wheelQueue = 0;

  Tracked touches[Input::kMaxTouches];
  int primary = -1;  // slot of the primary pointer
  bool primaryDown = false;
  bool primaryUp = false;
  bool primaryHeld = false;
  Vec2 lastPosition;
  std::string text;
  std::vector<TypedKey> keys;
  float wheel = 0;

 private:
  void Down(int slot);
  void Move(int slot);
  void Up(int slot, bool cancel);
  static Component* HandlerAt(Vec2 screen, ScrollArea** scroll);
};

}  // namespace platform
