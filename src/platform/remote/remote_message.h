#pragma once
// One push message as the messaging service delivers it.
#include <map>
#include <optional>
#include <string>

namespace platform {

struct RemoteNotification {
  std::string title;
  std::string body;
  std::optional<std::string> androidChannelId;  // present when it has Android notification parameters
};

struct RemoteMessage {
  std::string from;
  std::optional<RemoteNotification> notification;
  std::string link;  // empty: none
  std::map<std::string, std::string> data;
};

}  // namespace platform
