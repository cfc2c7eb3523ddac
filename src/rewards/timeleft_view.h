#pragma once
// The cash-out waiting screen. The first time the cash-out feature runs with the redeem server's
// time, the moment is stamped; for 3 days after it the cash redemption screen opens only once the cash
// balance covers the first cash item, and this screen shows meanwhile how long is left. The manager
// stamps it (SaveStamp) and asks GetIsEnable / GetIsTime before it opens the cash screen.
#include <chrono>
#include <optional>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "redeem/jex_item.h"
#include "util/date_time_util.h"

namespace platform {
class Text;
}

namespace Velnora {

class CashOutManger;

class TimeleftView : public platform::Behaviour {
 public:
  static constexpr const char* TAG = "<Velnora>  TimeleftView";
  static constexpr const char* kStampKey = "VelnoraCashOutPayPalTimeleft";
  static constexpr std::chrono::hours kWaiting{72};
  static constexpr const char* kNotYet = "Have not to reach more yet.";

  // Set in the scene.
  platform::WeakRef<platform::Text> _nowTime;
  platform::WeakRef<platform::Text> _moneyText;
  platform::WeakRef<platform::Text> _myCashText;
  platform::NodeRef _all;
  platform::NodeRef _closeBtn;
  platform::NodeRef _exchangeBtn;

  std::chrono::milliseconds _valueDateTime{0};
  std::vector<JexNS::JexItem> _jexitemList;
  float _myCash = 0.0f;
  float _money = 0.0f;
  std::optional<Util::DateTime> orgTime;  // end of the waiting period
  bool _isEnable = false;

  // Remembers the manager (the first one given) and sets the end of the waiting period; the start
  // is stored once, at the first call with the server's time.
  void SaveStamp(CashOutManger* manager);
  // The cash balance covers the first cash item.
  bool GetIsEnable();
  // The waiting period is over (server time only).
  bool GetIsTime() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;

  void OnClickExchange();
  void OnClickClose();

 private:
  // The first cash item's value and the texts; false (logged) when no cash item is configured.
  bool Load();
  int64_t ServerTimestamp() const;

  platform::WeakRef<CashOutManger> _cashOutManger;
};

}  // namespace Velnora
