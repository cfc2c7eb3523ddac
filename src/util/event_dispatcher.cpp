/*
 * Keeps one immutable handler list per event and calls its entries in turn. Adding or removing
 * copies the list, changes the copy and swaps it in, so a dispatch already walking the old list is
 * undisturbed. Failures end up in the log, and a shared depth counter stops events that keep
 * raising each other.
 */
#include "util/event_dispatcher.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/core/log.h"

namespace ToolUtil {
namespace {

// Fills the "{0}", "{1}", ... places of a log format in order.
std::string Format(std::string text, std::initializer_list<std::string> values) {
  int index = 0;
  for (const auto& value : values) {
    std::string place = "{" + std::to_string(index++) + "}";
    // Replaces the first match only; a value without a place in the text is ignored.
    if (auto at = text.find(place); at != std::string::npos) text.replace(at, place.size(), value);
  }
  return text;
}

}  // namespace

EventDispatcher& EventDispatcher::Global() {
  static EventDispatcher global;
  return global;
}

void EventDispatcher::AddEventListener(EventEnum evt, const EventHandler& handler) {
  if (!handler) {
    platform::Log::Warn(Format("Cannot bind a null handler with message {0}", {EventName(evt)}));
    return;
  }
  // The first registration of an event creates a null pointer here, hence the test before copying.
  HandlerList& list = _listeners[evt];
  auto next = list ? std::make_shared<std::vector<EventHandler>>(*list)
                   : std::make_shared<std::vector<EventHandler>>();
  next->push_back(handler);
  list = std::move(next);
}

void EventDispatcher::RemoveEventListener(EventEnum evt, const EventHandler& handler) {
  if (!handler) {
    platform::Log::Warn(Format("Cannot unbind a null handler with event {0}", {EventName(evt)}));
    return;
  }
  auto entry = _listeners.find(evt);
  if (entry == _listeners.end()) {
    platform::Log::Warn(
        Format("There is no handler {0} bind with event {1}", {handler.TypeName(), EventName(evt)}));
    return;
  }
  const auto& current = *entry->second;
  // Searches from the back, so of several equal registrations the latest goes and the others stay.
  auto last = std::find(current.rbegin(), current.rend(), handler);
  if (last == current.rend()) return;
  auto next = std::make_shared<std::vector<EventHandler>>(current);
  // Turns the reverse position into an index: for [A, B, A], removing A gives a distance of 3 and
  // so index 2.
  next->erase(next->begin() + (std::distance(last, current.rend()) - 1));
  // HasEvent only looks for the key, so an empty list must not stay behind.
  if (next->empty())
    _listeners.erase(entry);
  else
    entry->second = std::move(next);
}

void EventDispatcher::DispatchEvent(EventEnum evt, const EventArgs& objs) {
  ++stackDeep;
  try {
    // Thrown inside the try, so the ninth nested dispatch is logged and its caller carries on.
    if (stackDeep > MAX_STACK_DEEP) throw std::runtime_error("Event stack overflow");
    if (auto entry = _listeners.find(evt); entry != _listeners.end()) {
      HandlerList snapshot = entry->second;  // changes during the walk apply from the next dispatch
      // A handler that throws ends this walk; those after it are not called.
      for (const auto& handler : *snapshot) handler(objs);
    }
  } catch (const std::exception& failure) {
    platform::Log::Error(Format(szErrorMessage, {EventName(evt), failure.what(), ""}));
  } catch (...) {
    platform::Log::Error(Format(szErrorMessage, {EventName(evt), "unknown failure", ""}));
  }
  --stackDeep;
}

}  // namespace ToolUtil
