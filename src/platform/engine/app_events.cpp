/*
 * Holds the one program-wide list of background listeners, created on first use.
 */
#include "platform/engine/app_events.h"

namespace platform {

CallbackList<>& AppEvents::WillEnterBackground() {
  static CallbackList<> listeners;
  return listeners;
}

}  // namespace platform
