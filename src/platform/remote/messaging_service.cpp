/*
 * Keeps the process-wide messaging service and tells listeners about messages and token changes.
 * Both kinds of listener draw their ids from one counter, and run in id order because the maps are
 * sorted.
 */
#include "platform/remote/messaging_service.h"

#include <vector>

#include "platform/remote/local_messaging_service.h"

namespace platform {
namespace {

std::unique_ptr<MessagingService>& Slot() {
  static std::unique_ptr<MessagingService> service = std::make_unique<LocalMessagingService>();
  return service;
}

// Listeners may add or remove listeners while they run: notify a snapshot.
template <class Map, class... Args>
void NotifyAll(const Map& listeners, const Args&... args) {
  // The callbacks themselves are copied, so one removed by an earlier listener still runs in this
  // round, and one added waits for the next.
  std::vector<typename Map::mapped_type> snapshot;
  snapshot.reserve(listeners.size());
  for (const auto& entry : listeners) snapshot.push_back(entry.second);
  for (const auto& listener : snapshot) listener(args...);
}

}  // namespace

MessagingService& MessagingService::Current() { return *Slot(); }

void MessagingService::Install(std::unique_ptr<MessagingService> service) {
  // Null installs a new local service, so the slot is not left empty. Listeners belong to the
  // replaced object and do not move over.
  Slot() = service ? std::move(service) : std::make_unique<LocalMessagingService>();
}

int MessagingService::AddMessageReceived(MessageListener listener) {
  _messageListeners[++_nextId] = std::move(listener);
  return _nextId;
}

void MessagingService::RemoveMessageReceived(int id) { _messageListeners.erase(id); }

int MessagingService::AddTokenReceived(TokenListener listener) {
  _tokenListeners[++_nextId] = std::move(listener);
  return _nextId;
}

void MessagingService::RemoveTokenReceived(int id) { _tokenListeners.erase(id); }

void MessagingService::NotifyMessage(const RemoteMessage& message) { NotifyAll(_messageListeners, message); }

void MessagingService::NotifyToken(const std::string& token) { NotifyAll(_tokenListeners, token); }

}  // namespace platform
