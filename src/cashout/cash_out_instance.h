#pragma once
// The entry point of the cash-out module and the scene object it lives under: the manager, the
// cash-out screen, the phone-prize view and the flying cash are its children. It holds at most one
// pending reward receipt and routes its end back to the caller, formats every money amount shown to
// the player, and has the currency lists re-check their items after each rewarded advert.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "redeem/can_show_result.h"
#include "util/bound_handler.h"

namespace Velnora {

class CashOutManger;
class CashOutView;

class CashOutInstance : public platform::Behaviour {
 public:
  using Action = std::function<void()>;

  // The one in the scene, or a new one on a new top-level object.
  static CashOutInstance& Instance();

  // Names of the children the properties below find.
  static constexpr const char* kManagerName = "CashOutMrg";
  static constexpr const char* kCashOutViewName = "CashOutView";
  static constexpr const char* kIphone12Name = "Iphone12View";
  static constexpr const char* kCurrencyFlyName = "CurrencyFlyCash";

  bool IsResourceBundle = false;  // set in the scene; not read

  // Found among the children on first use (and again once the cached one is gone); null when absent.
  CashOutManger* CashOutMrg();
  CashOutView* CashOut();
  // The phone-prize view's and the flying cash's objects; the reward features attach their screens.
  platform::Node* Iphone12();
  platform::Node* CurrencyFly();

  // Ignored while a receipt is pending or while the module is off; no action of an ignored request runs.
  // `record` writes the caller's record of what the reward is for (the claimed day, ...): the receipt
  // runs it in the store transaction of the credit, so that an app ended during the coin flight has
  // both or neither. `succeCall` then only shows what was recorded.
  void OpenRecvieView(const std::string& currency, const std::string& eventName, Action succeCall = nullptr,
                      Action noAdCall = nullptr, Action record = nullptr);
  // The pending receipt's record, once (empty afterwards and when there is none).
  Action TakeCreditRecord() { return std::exchange(_record, nullptr); }
  // The rules' decision for the next reward of (currency, event): drawn once and kept until a receipt
  // takes it, so that a button can say before it is pressed what its receipt will ask for (an advert)
  // and the rules still count one decision per reward. A refusal is not kept, and a kept decision is
  // drawn again once its currency's balance has changed (the amount the rules allow follows it).
  JexNS::CanShowResult UpcomingDecision(const std::string& currency, const std::string& eventName);
  // The kept decision (drawn now when there is none); none is kept afterwards.
  JexNS::CanShowResult TakeDecision(const std::string& currency, const std::string& eventName);
  // The pending receipt ended: runs its success action, or its no-reward action.
  void RecvieViewFinish(bool isSucce);
  bool IsRecvieViewPending() const { return _isRecvieView; }
  // The manager shows the pending receipt; a request it drops unshown is finished as not credited.
  void MarkRecvieViewShown() { _isShown = true; }
  bool IsRecvieViewShown() const { return _isShown; }

  // A currency type view's re-check of its unlocking items; the views register theirs when built.
  using CurrencyCheck = util::BoundHandler<>;
  std::vector<CurrencyCheck> _currencyTypeViews;
  // Every registered view re-checks the items whose request is running (after each rewarded advert).
  void CurrencyIsUnlocking();

  // "0" for amounts of 0 or below; otherwise the float's text (7 significant digits) through NumFormat.
  std::string ShowCashText(float cash, int decimals = 0);
  // The amount ShowCashText shows, as a number (0 for 0 or below): a reward pays what its label says.
  // Amounts shown with a suffix (123K) are beyond any reward and come back unchanged.
  float ShownCash(float cash, int decimals);
  // Up to 5 whole digits: fixed point with `decimals` digits, halves away from zero. Longer: the first
  // three digits with a suffix (123K, 1.23M, 12.3M, 123M, 1.23B …).
  std::string NumFormat(const std::string& num, int decimals);
  // The float as positional text with at most 7 significant digits ("12.5", "99999", "12345680").
  static std::string GeneralFormat(float value);

  static constexpr std::array<const char*, 11> symbol = {"K",  "M",  "B",  "T",  "aa", "ab",
                                                         "ac", "ad", "ae", "af", "ag"};
  const std::string& LastCashText() const { return _cash; }

  // Objects set in the scene that SetIcon moves.
  std::vector<platform::NodeRef> Icons;
  // Moves each of `Icons` to local height `y` over 0.5 s.
  void SetIcon(float y);
  // Sets the manager's next-level flag.
  void SetNextLevel();
  // While the module is on: hides the cash-out screen, the phone-prize view and the flying cash.
  void CloseCashOutView();

 private:
  platform::Node* ChildNamed(platform::NodeRef& cache, const char* name);

  platform::WeakRef<CashOutManger> _cashOutMrg;
  platform::WeakRef<CashOutView> _cashOutView;
  platform::NodeRef _iphone12View;
  platform::NodeRef _currencyFlyCash;
  Action _succeCall;
  Action _noAdCall;
  Action _record;
  struct KeptDecision {
    JexNS::CanShowResult decision;
    float balance = 0;  // of its currency when it was drawn
  };
  std::map<std::pair<std::string, std::string>, KeptDecision> _decisions;
  bool _isRecvieView = false;
  bool _isShown = false;
  std::string _cash;
};

}  // namespace Velnora
