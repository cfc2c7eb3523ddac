#pragma once
// The second task of an item, the order queue: within 3 days of its start, 50 more rewarded adverts.
// It shows one item (the one the condition panel opened); adverts counted for other items change
// only their own keys.
#include <chrono>
#include <optional>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "util/date_time_util.h"

namespace platform {
class Text;
class Image;
}  // namespace platform

namespace Velnora {

class CurrencyOrderRequest : public platform::Behaviour {
 public:
  static constexpr std::chrono::hours kSecondTask{72};
  static constexpr int kAdTarget = 50;
  // What the queue asks of the player, with the time left of its 3 days.
  static constexpr const char* kQueueText = "Your order is in the queue. Watch the videos below within *.";

  bool _isOrderTime = false;
  Util::DateTime _orderLastTime{};  // end of the shown item's second task
  platform::WeakRef<platform::Text> _orderText;
  std::string _currencyType;
  int _moneyIndex = -1;
  float _adTarget = kAdTarget;
  platform::WeakRef<platform::Text> _adText;
  platform::WeakRef<platform::Image> _adBar;
  platform::NodeRef _panel;  // hidden when the shown queue runs out

  // Shows item i of T: starts its second task when not started. False (and the item is open again)
  // when its 3 days have passed.
  bool Init(const std::string& T, int i);
  // Starts item i's second task now, without showing it.
  static void Start(const std::string& T, int i);
  // One watched advert for item i's queue; at 50 the task is done (task key "9").
  void AddOrderAD(const std::string& T, int i);
  void Update(float dt) override;

 private:
  bool Shows(const std::string& T, int i) const { return T == _currencyType && i == _moneyIndex; }
  void ShowCount(int count);
  static std::optional<Util::DateTime> End(const std::string& T, int i);
};

}  // namespace Velnora
