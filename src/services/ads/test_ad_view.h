#pragma once
// The on-screen stand-in for an advert network, for playing without one: a panel with a success and
// a fail button for a rewarded advert, or a close button for an interstitial. A button hides the
// panel, then runs its action.
#include <functional>

#include "platform/engine/behaviour.h"

namespace platform {
class Text;
}

namespace Velnora::Util {

class TestAdView : public platform::Behaviour {
 public:
  using Action = std::function<void()>;

  // Builds the panel (hidden) on a canvas of its own, kept across scene loads.
  static TestAdView* Create();

  void OpenReward(Action success, Action fail);
  void OpenInterstitial(Action close);
  bool IsOpen() const;

  platform::Node* SuccessButton() const { return _success.Get(); }
  platform::Node* FailButton() const { return _fail.Get(); }
  platform::Node* CloseButton() const { return _close.Get(); }

 private:
  void Open(const char* title, bool rewarded);
  void Finish(Action& chosen);

  platform::NodeRef _panel;
  platform::NodeRef _success;
  platform::NodeRef _fail;
  platform::NodeRef _close;
  platform::WeakRef<platform::Text> _title;
  Action _successAction;
  Action _failAction;
  Action _closeAction;
};

}  // namespace Velnora::Util
