#pragma once
// Raising a game event: a synchronous dispatch on the global event dispatcher.
#include "util/event_dispatcher.h"

inline void RaiseEvent(ToolUtil::EventEnum evt, const ToolUtil::EventArgs& args = {}) {
  ToolUtil::EventDispatcher::Global().DispatchEvent(evt, args);
}
