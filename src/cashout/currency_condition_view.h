#pragma once
// The panel of one redemption item: it checks the balance and the payout accounts, sends the
// redemption request once, and runs the item through its first task (12 hours, the item's own
// advert target) and its second task (the order queue: 3 days, 50 adverts) until it is paid out.
// In phone mode it lists the phone prize's requirements instead.
#include <optional>
#include <set>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "redeem/jex_item.h"

namespace platform {
class Text;
}

namespace Velnora {

class CurrencyProgressbar;
class CurrencyCountDown;
class CurrencyOrderRequest;

class CurrencyConditionView : public platform::Behaviour {
 public:
  static constexpr const char* TAG = "<Velnora>  Currency2:::";
  static constexpr float kBarSpacing = 180.0f;
  static constexpr float kRedeemRow = 200.0f;
  static constexpr const char* kRequestFailed = "Redemption failed, please try again later.";
  // A redemption of the currency got no answer yet: the next try asks again with the same request.
  static constexpr const char* kWaiting =
      "Your redemption is waiting for the server's answer, please try again later.";
  static constexpr const char* kCannotSave = "Progress cannot be saved";
  // The advert toasts, written with no-break spaces as the advert button's texts are.
  static constexpr const char* kSkipped = "Skip\u00a0ads,\u00a0lose\u00a0rewards.";
  static constexpr const char* kNoAdvert =
      "Ad\u00a0is\u00a0not\u00a0ready,\u00a0please\u00a0try\u00a0again\u00a0later.";

  platform::WeakRef<platform::Text> _currencyMoney;  // the price
  platform::NodeRef _redeemBtn;
  platform::NodeRef _closeBtn;
  platform::WeakRef<platform::Text> _myCashText;
  float _myCash = 0.0f;
  platform::WeakRef<CurrencyProgressbar> _progressbar;  // the template bar, first child of its parent
  bool _isOnCilck = false;                              // redeeming is allowed
  bool _IPhoneBool = false;                             // phone mode
  platform::WeakRef<CurrencyCountDown> _currencyCountDown;
  platform::WeakRef<CurrencyOrderRequest> _orderRequest;
  platform::NodeRef _adBtn;
  platform::WeakRef<platform::Text> _lookADText;
  platform::NodeRef _viewbox;  // the content that scales in and out

  // Opens the panel for item i of T (tap on its button, or back from the account entry).
  bool SetCurrencyMoney(const std::string& T, int i);
  // Moves a requested item on after an advert; the panel changes only when it shows that item.
  void SetCurrencyMoney2(const std::string& T, int i);
  // Phone mode: the item's requirements, one bar each, nothing started.
  void SetCurrencyMoney1(const std::string& T, int i);
  void AddOrderAD(const std::string& T, int i);
  void InitCurrencyCountDown();
  void DesProgressbar();

  void OnClickRedeemBtn();
  void OnClickCloseBtn();
  void OnClickAdBtn();

  void Start() override;
  void OnEnable() override;

 private:
  // Sends the redemption request; the item enters its first task only when the server accepts it.
  void OnCurrencyMoney(const std::string& T, int i, const JexNS::JexItem& item);
  // The first task of a requested item on the panel; true when its advert target is reached.
  bool ShowFirstTask(const std::string& T, int i, const JexNS::JexItem& item);
  // The last "show_ad_number" requirement is met by the adverts counted since the task's start.
  bool AdvertTargetMet(const JexNS::JexItem& item, const std::string& stamp, bool showBars);
  void PaidOut(const std::string& T, int i);
  bool Shows(const std::string& T, int i) const;
  void ShowPrice(const JexNS::JexItem& item);
  void Hide();
  void ShowCountDown(bool visible);
  void ShowOrderRequest(bool visible);
  void ShowBar(bool visible);
  // The advert button says how many adverts the task on show still needs.
  void ShowAdvertsLeft(int left);
  void ShowQueueAdvertsLeft(const std::string& T, int i);

  std::string _shownType;
  int _shownIndex = -1;
  std::set<std::string> _requesting;  // stamps of requests waiting for their answer
};

}  // namespace Velnora
