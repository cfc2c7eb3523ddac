#pragma once
// What happens to the app as a whole: the backend tells when it goes to the background (on a phone
// it may be ended there without further notice), so objects can store what they keep first.
#include "platform/engine/callback_list.h"

namespace platform {

class AppEvents {
 public:
  // Listeners run before the preference store is flushed.
  static CallbackList<>& WillEnterBackground();
  static void EnterBackground() { WillEnterBackground().Invoke(); }
};

}  // namespace platform
