#pragma once
// What a backend hands to the engine about pointers and keys; queued, applied at the start of the next
// frame's input step (Input::Queue*).
#include <string>

#include "platform/engine/vec2.h"

namespace platform {

enum class PointerEventType { Down, Move, Up, Cancel };

// Screen pixels, origin at the top-left corner, y growing downwards (SDL's convention).
// id: 0 for the mouse; fingers use their own ids (SDL finger id), at most 2 are tracked.
struct PointerEvent {
  PointerEventType type = PointerEventType::Down;
  int id = 0;
  Vec2 position;
};

enum class Key { None, Backspace, Delete, Enter, Escape, Left, Right, Home, End, Tab, Back };

}  // namespace platform
