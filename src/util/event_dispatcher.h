#pragma once
// The bus of the puzzle's game events, keyed by EventEnum. Synchronous, in registration order,
// with a nesting guard: a handler may raise further events up to MAX_STACK_DEEP deep.
#include <any>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "util/bound_handler.h"
#include "util/event_enum.h"

namespace ToolUtil {

using EventArgs = std::vector<std::any>;
using EventHandler = util::BoundHandler<const EventArgs&>;

class EventDispatcher {
 public:
  static constexpr int MAX_STACK_DEEP = 8;
  static constexpr const char* szErrorMessage = "DispatchEvent Error, Event:{0}, Error:{1}\n{2}";

  static EventDispatcher& Global();

  void AddEventListener(EventEnum evt, const EventHandler& handler);
  void RemoveEventListener(EventEnum evt, const EventHandler& handler);
  void Regist(EventEnum evt, const EventHandler& handler) { AddEventListener(evt, handler); }
  void Unregist(EventEnum evt, const EventHandler& handler) { RemoveEventListener(evt, handler); }
  bool HasEvent(EventEnum evt) const { return _listeners.contains(evt); }
  void ClearEvent(EventEnum evt) { _listeners.erase(evt); }
  // Never lets a failure out: a failing handler or the depth overflow is logged as an error.
  void DispatchEvent(EventEnum evt, const EventArgs& objs = {});

  int StackDeep() const { return stackDeep; }

 private:
  using HandlerList = std::shared_ptr<const std::vector<EventHandler>>;
  std::unordered_map<EventEnum, HandlerList> _listeners;
  int stackDeep = 0;
};

}  // namespace ToolUtil
