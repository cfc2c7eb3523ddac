#pragma once
// The reward receipt screen: every cash or gift-card reward of the game is received here. The
// cash-out manager sets the currency and the event and shows it; the screen asks the redeem rules for
// the decision, offers it (directly, after a rewarded advert, doubled after one, or credits it
// silently), flies the coins, credits the balance and ends each showing with exactly one
// "RecvieViewFinish". From the offer the player can watch one more advert for a reward in the other
// currency ("DoubleAM").
//
// A decision is credited once, as soon as its claim has succeeded, from a copy multiplied by its own
// multiplier, in one store transaction with the opener's record of what it was for; the coins that
// then fly to the balance, "RefreshCash" and the finish when they land only show that credit. While a claim
// waits for its advert further presses are ignored; once a claim has succeeded the close buttons no longer
// work.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "cashout/cash_out_instance.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "redeem/can_show_result.h"
#include "util/message_center.h"

namespace platform {
class Node;
class Text;
struct Sprite;
}  // namespace platform

namespace Velnora {

class RecvieView : public platform::Behaviour {
 public:
  static constexpr const char* TAG = "<Velnora>  RecvieView";
  static constexpr float kCloseDelay = 3.0f;
  static constexpr int kDecimals = 2;  // of the amounts shown, and so of the amounts paid
  // Shown when the second-currency reward is not granted after its advert; the offer goes back to the
  // main reward.
  static constexpr const char* kSecondRefused = "No bonus reward this time.";

  // Set in the scene. Index 0 is the cash currency ("PayPal"), 1 the gift card ("Amazon").
  std::array<platform::NodeRef, 2> MovePos;  // where the coins fly: the two balance icons
  std::array<const platform::Sprite*, 2> Coin{};
  std::vector<const platform::Sprite*> Ribbons;
  std::array<platform::NodeRef, 4> _redeemBtn;  // [0], [1] claim directly; [2], [3] claim after an advert
  std::vector<platform::WeakRef<platform::Text>> _money;  // the amount; first child: the double badge
  std::vector<platform::NodeRef> _colseBtn;
  platform::NodeRef _payPalRecvie;
  platform::NodeRef _AmazonRecvie;
  platform::WeakRef<platform::Text> _usdText;
  platform::WeakRef<platform::Text> _amazonText;
  platform::NodeRef _light;
  std::vector<platform::NodeRef> _allBtn;  // start the second-currency offer
  platform::NodeRef _allUI;
  std::array<platform::NodeRef, 2> _allRedeemBtn;  // [0] directly, [1] after an advert
  std::array<platform::WeakRef<platform::Text>, 2> _allPPText;

  bool _adBool = false;
  bool _isOnClickRedeem = false;
  bool _isEnable = false;
  JexNS::CanShowResult _canShowResult;
  JexNS::CanShowResult _allPPcanShowResult;
  int _multiple = 1;     // of the main reward
  int _allMultiple = 1;  // of the second-currency reward

  void Awake() override;
  void OnEnable() override;
  // Hidden by anyone else before it finished: the showing still ends, once.
  void OnDisable() override;
  void OnDestroy() override;

  void GetRedeem();
  void SetAdBool(bool isAdBool);
  void SetMoneyText(float money, int multiple);
  void InitCash();
  void ActiveCurreny();
  void OnClickRedeemBtn();
  // Credits the main reward (once per showing).
  void RecvieViewFinish();
  void OnClickColseBtn();
  void AllPPCard();
  void SetAllAdBool(bool isAdBool);
  void AllPPRedeem();
  void PunchRotation();
  void AmendInitLanguageTool(const ToolUtil::MessageEntity* entity = nullptr);

  // The currency's index (0 cash, 1 gift card), or -1 for any other.
  static int CurrencyIndex(const std::string& currency);

 private:
  void OnClickAllBtn(size_t index);
  void OnClickAllRedeemBtn(size_t index);
  void ContinueAllPPRedeem();
  // The "Bonus Reward" buttons, shown only when the second-currency reward will be paid.
  void OfferSecondCurrency();
  const char* OtherCurrency() const;
  // `then` at once, or after a watched rewarded advert at the main reward's placement; a skipped or
  // missing advert shows its toast and runs `again`. Presses are ignored while the advert runs.
  void WithAdvert(bool advert, std::function<void()> then, const std::function<void()>& again);
  void HidePanels();
  // The coins of currency `index` fly to its balance; `landed` runs when the last one arrives.
  void Fly(int index, std::function<void()> landed);
  // One credit of a showing, with the ledger's cause and the caller's record in its transaction.
  void Credit(const JexNS::CanShowResult& decision, const std::string& eventName, int multiple,
              bool& credited, const CashOutInstance::Action& record = nullptr);
  void ShowCloseButtonsLater();
  void SetClaimButtonsInteractable(bool interactable);
  void ReturnToMainOffer();
  // Hides the screen and sends "RecvieViewFinish" (only the first time in a showing).
  void Finish(bool credited);
  bool Busy() const { return _waitingForAdvert || _claimed || _isOnClickRedeem; }

  int _index = -1;  // of the main currency
  uint64_t _showing = 0;
  bool _finished = true;
  bool _waitingForAdvert = false;
  bool _claimed = false;
  bool _mainCredited = false;
  bool _allCredited = false;
  bool _allAdBool = false;
  bool _registered = false;
};

}  // namespace Velnora
