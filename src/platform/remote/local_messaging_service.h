#pragma once
// Messaging on the desktop: no push server. The token is made locally once per run, permission is
// granted, and messages and token changes arrive only when injected (by a test or a developer tool).
// Requests are answered inside the call.
#include "platform/remote/messaging_service.h"

namespace platform {

class LocalMessagingService : public MessagingService {
 public:
  void GetTokenAsync(TokenDone done) override;
  void RequestPermissionAsync(Done done) override;

  void InjectMessage(const RemoteMessage& message) { NotifyMessage(message); }
  void InjectTokenChange(const std::string& token);

 private:
  std::string _token;
};

}  // namespace platform
