/*
 * Stands in for push messaging without a server: the token is made on the first request and kept,
 * and injected events go to the base class's listeners.
 */
#include "platform/remote/local_messaging_service.h"

#include <cstdio>

#include "platform/core/random.h"

namespace platform {

void LocalMessagingService::GetTokenAsync(TokenDone done) {
  if (_token.empty()) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Random::NewSeed()));
    _token = std::string("local-") + text;
  }
  if (done) done(TaskResult::Completed(), _token);
}

void LocalMessagingService::RequestPermissionAsync(Done done) {
  if (done) done(TaskResult::Completed());
}

void LocalMessagingService::InjectTokenChange(const std::string& token) {
  // Stored before notifying, so a listener that asks for the token gets the new one.
  _token = token;
  NotifyToken(token);
}

}  // namespace platform
