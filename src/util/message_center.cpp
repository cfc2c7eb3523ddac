/*
 * Keeps one handler list per message name and calls the handlers in the order they were added.
 * Adding and removing swap in a new list, while a dispatch holds the old one through its shared
 * pointer. A handler may therefore subscribe, unsubscribe or clear during delivery, but the change
 * counts only from the next dispatch.
 */
#include "util/message_center.h"

#include <algorithm>

namespace Velnora::ToolUtil {

std::unordered_map<std::string, MessageCenter::HandlerList>& MessageCenter::Messages() {
  static std::unordered_map<std::string, HandlerList> dicMessage;
  return dicMessage;
}

void MessageCenter::AddMsgListener(const std::string& messageType, const DelMessageDelivery& handler) {
  HandlerList& list = Messages()[messageType];
  // Lists are replaced whole, so a dispatch walking the old one never sees the change.
  auto next = list ? std::make_shared<std::vector<DelMessageDelivery>>(*list)
                   : std::make_shared<std::vector<DelMessageDelivery>>();
  next->push_back(handler);
  list = std::move(next);
}

void MessageCenter::RemoveMsgListener(const std::string& messageType, const DelMessageDelivery& handler) {
  auto entry = Messages().find(messageType);
  if (entry == Messages().end() || !entry->second) return;
  const auto& current = *entry->second;
  auto last = std::find(current.rbegin(), current.rend(), handler);
  if (last == current.rend()) return;
  auto next = std::make_shared<std::vector<DelMessageDelivery>>(current);
  // Removes only the latest equal registration: in [A, B, A] the reverse search for A has distance
  // 3 to rend, so index 2 goes.
  next->erase(next->begin() + (std::distance(last, current.rend()) - 1));
  entry->second = std::move(next);
}

void MessageCenter::ClearMsgListener() { Messages().clear(); }

void MessageCenter::DispatchMessage(const std::string& messageType, const MessageEntity* msgEntity) {
  if (messageType.empty()) return;
  auto entry = Messages().find(messageType);
  if (entry == Messages().end() || !entry->second) return;
  HandlerList snapshot = entry->second;
  for (const auto& handler : *snapshot) handler(msgEntity);
}

}  // namespace Velnora::ToolUtil
