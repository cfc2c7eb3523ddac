#pragma once
// The push-messaging service: a registration token, notification permission, and notifications of
// incoming messages and token changes. Every `done` and every notification runs on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/remote/remote_message.h"
#include "platform/remote/task_result.h"

namespace platform {

class MessagingService {
 public:
  using Done = std::function<void(const TaskResult&)>;
  using TokenDone = std::function<void(const TaskResult&, const std::string& token)>;
  using MessageListener = std::function<void(const RemoteMessage&)>;
  using TokenListener = std::function<void(const std::string& token)>;

  virtual ~MessagingService() = default;

  virtual void GetTokenAsync(TokenDone done) = 0;
  virtual void RequestPermissionAsync(Done done) = 0;

  // Listener ids start at 1; removing an unknown id does nothing.
  int AddMessageReceived(MessageListener listener);
  void RemoveMessageReceived(int id);
  int AddTokenReceived(TokenListener listener);
  void RemoveTokenReceived(int id);
  size_t ListenerCount() const { return _messageListeners.size() + _tokenListeners.size(); }

  // The process-wide service. Until the app installs one, the local service (local_messaging_service.h).
  static MessagingService& Current();
  static void Install(std::unique_ptr<MessagingService> service);

 protected:
  void NotifyMessage(const RemoteMessage& message);
  void NotifyToken(const std::string& token);

 private:
  int _nextId = 0;
  std::map<int, MessageListener> _messageListeners;
  std::map<int, TokenListener> _tokenListeners;
};

}  // namespace platform
