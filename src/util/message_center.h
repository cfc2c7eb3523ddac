#pragma once
// The process-wide bus keyed by message names, used by the cash-out module, the reward features,
// the advert policy and localization. Synchronous, main thread only.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "util/bound_handler.h"
#include "util/message_entity.h"

namespace Velnora::ToolUtil {

// Takes the message's entity, which may be absent (null).
using DelMessageDelivery = util::BoundHandler<const MessageEntity*>;

class MessageCenter {
 public:
  static void AddMsgListener(const std::string& messageType, const DelMessageDelivery& handler);
  static void RemoveMsgListener(const std::string& messageType, const DelMessageDelivery& handler);
  static void ClearMsgListener();
  // A handler's failure is not caught here: it ends this delivery and reaches the caller.
  static void DispatchMessage(const std::string& messageType, const MessageEntity* msgEntity = nullptr);
  static void DispatchMessage(const std::string& messageType, const MessageEntity& msgEntity) {
    DispatchMessage(messageType, &msgEntity);
  }

 private:
  using HandlerList = std::shared_ptr<const std::vector<DelMessageDelivery>>;
  static std::unordered_map<std::string, HandlerList>& Messages();
};

}  // namespace Velnora::ToolUtil
