/*
 * Shows the receipt for a reward and pays it, with an optional second reward in the other
 * currency. OnEnable resets the state and takes the decision for the currency and event held by
 * CashOutManger: a refused one finishes the view, a nopop one goes straight to the claim, and the
 * others wait for a button. A claim passes through WithAdvert, is credited, and then the coins fly
 * and Finish closes the view. _showing and _finished let late advert outcomes be dropped, and they
 * keep the closing message to one per showing.
 */
#include "rewards/recvie_view.h"

#include <cstdio>
#include <utility>

#include "cashout/cash_out_button.h"
#include "cashout/cash_out_currency.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_manger.h"
#include "cashout/cash_out_pop.h"
#include "cashout/cash_out_sounds.h"
#include "platform/core/random.h"
#include "platform/engine/button.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "rewards/reward_ads.h"
#include "rewards/reward_tips.h"
#include "util/audio/velnora_music_util.h"
#include "util/localization/language_mgr.h"
#include "util/log_utility.h"
#include "util/tips/tips_view.h"
#include "util/velnora_ca_tool.h"
#include "util/wait_to_do_something.h"

namespace Velnora {
namespace {

constexpr const char* kLanguageChanged = "AmendInitLanguageTool";
constexpr const char* kWinSound = "DL_Win";

using ToolUtil::MessageCenter;
using ToolUtil::MessageEntity;

void Log(const std::string& text) { LogUtility::instance.Log(std::string(RecvieView::TAG) + " " + text); }

void SetActive(const platform::NodeRef& node, bool active) {
  if (platform::Node* n = node.Get()) n->SetActive(active);
}

void SetInteractable(const platform::NodeRef& node, bool interactable) {
  if (platform::Node* n = node.Get())
    if (auto* button = n->GetComponent<platform::Button>()) button->interactable = interactable;
}

// The badge is found by position, as the label's first child, so the order of those children in
// the scene matters.
platform::Node* Badge(const platform::WeakRef<platform::Text>& label) {
  platform::Text* text = label.Get();
  return text ? text->node()->Child(0) : nullptr;
}

// A multiple of 1 hides the badge. The label carries the amount before multiplying, so 4.86 paid
// twice reads "+4.86" beside the badge.
void SetAmount(const platform::WeakRef<platform::Text>& label, const std::string& amount, int multiple) {
  if (platform::Node* badge = Badge(label)) badge->SetActive(multiple != 1);
  if (platform::Text* text = label.Get()) text->text = "+" + amount;
}

// The buffer fits any finite float: the largest has 39 digits, and with a sign, the point, two
// decimals and the closing zero that makes 44 bytes.
std::string Fixed2(float value) {
  char buffer[48];
  std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(value));
  return buffer;
}

std::string BalanceText(const char* currency) {
  return ToolUtil::LanguageMgr::Instance()->GetValueToKey("$") +
         CashOutInstance::Instance().ShowCashText(JexNS::JexApi::GetCash(currency), 2);
}

void LogDecision(const char* what, const JexNS::CanShowResult& decision) {
  Log(std::string(what) + " " + decision.ToString());
}

}  // namespace

// The index selects the coin picture, the coin target, the panel and the amount label, so -1 must
// be dealt with before any of them is used; GetRedeem does so by finishing the view.
int RecvieView::CurrencyIndex(const std::string& currency) {
  if (currency == CashOutCurrency::Currency_PayPal) return 0;
  if (currency == CashOutCurrency::Currency_Amazon) return 1;
  return -1;
}

void RecvieView::Awake() {
  MessageCenter::AddMsgListener(kLanguageChanged,
                                ToolUtil::DelMessageDelivery::Of(this, &RecvieView::AmendInitLanguageTool));
  _registered = true;
  for (const auto& button : _redeemBtn)
    CashOutButton::Bind(
        button, [this] { OnClickRedeemBtn(); }, Life());
  for (const auto& button : _colseBtn)
    CashOutButton::Bind(
        button, [this] { OnClickColseBtn(); }, Life());
  for (size_t i = 0; i < _allBtn.size(); ++i)
    CashOutButton::Bind(
        _allBtn[i], [this, i] { OnClickAllBtn(i); }, Life());
  for (size_t i = 0; i < _allRedeemBtn.size(); ++i)
    CashOutButton::Bind(
        _allRedeemBtn[i], [this, i] { OnClickAllRedeemBtn(i); }, Life());
  // Loads the pictures for the present language; the listener covers later changes.
  AmendInitLanguageTool();
  PunchRotation();
}

void RecvieView::OnDestroy() {
  if (!_registered) return;
  MessageCenter::RemoveMsgListener(
      kLanguageChanged, ToolUtil::DelMessageDelivery::Of(this, &RecvieView::AmendInitLanguageTool));
}

void RecvieView::AmendInitLanguageTool(const MessageEntity*) {
  auto* language = ToolUtil::LanguageMgr::Instance();
  Coin = {language->GetImg("P1/Coin"), language->GetImg("P2/Coin")};
}

void RecvieView::OnEnable() {
  // Delayed callbacks keep the number of their own showing and compare it with this one to learn
  // whether that showing is over.
  ++_showing;
  // The flags are cleared before GetRedeem, because a nopop decision is claimed inside that call,
  // and the claim and Credit both test them.
  _finished = false;
  _waitingForAdvert = false;
  _claimed = false;
  _mainCredited = false;
  _allCredited = false;
  _isOnClickRedeem = false;
  // The light and the buttons may still be off from an earlier claim, which does not restore them
  // itself.
  SetActive(_light, true);
  for (const auto& button : _allBtn) SetInteractable(button, true);
  for (const auto& button : _allRedeemBtn) SetInteractable(button, true);
  SetClaimButtonsInteractable(true);
  SetActive(_allUI, false);
  GetRedeem();
  // A refused decision has already finished the view, and then no win sound is played.
  if (!_finished) ToolUtil::MusicUtil::Instance().PlayEffectMusic(kWinSound);
}

// Handles a hide that did not come from Finish, which sets _finished before it switches the node
// off. The message carries _claimed, so a hide while the coins are flying still reports the reward
// as received.
void RecvieView::OnDisable() {
  if (_finished || node()->IsDestroying()) return;
  _finished = true;
  Log("hidden before the receipt ended");
  MessageCenter::DispatchMessage(CashOutInfo::RecvieViewFinish, MessageEntity(std::nullopt, _claimed));
}

void RecvieView::GetRedeem() {
  const std::string& currency = CashOutManger::CurrencyType;
  _index = CurrencyIndex(currency);
  if (_index < 0) {
    Log("GetRedeem: no receipt for the currency \"" + currency + "\"");
    Finish(false);
    return;
  }
  // The decision its button was drawn for, when one was kept.
  _canShowResult = CashOutInstance::Instance().TakeDecision(currency, CashOutManger::CurrencyState);
  LogDecision(("GetRedeem " + currency + " " + CashOutManger::CurrencyState).c_str(), _canShowResult);
  if (!_canShowResult.canShow) {
    Finish(false);
    return;
  }
  const JexNS::PickCondition pick = _canShowResult.pickCondition;
  _multiple = _canShowResult.Multiple();
  // With nopop there is no panel, ribbon or button to wait for: ActiveCurreny returns at once and
  // the claim runs without an advert.
  _isEnable = pick != JexNS::PickCondition::nopop;
  if (_isEnable) {
    SetAdBool(_canShowResult.NeedsAdvert());
    OfferSecondCurrency();
  } else {
    _adBool = false;
    InitCash();  // the balance the coins fly to
    OnClickRedeemBtn();
  }
  SetMoneyText(_canShowResult.value, _multiple);
  ActiveCurreny();
}

void RecvieView::OfferSecondCurrency() {
  // Decided before its advert: the button is offered only when the reward will be paid.
  const bool paid = CashOutInstance::Instance()
                        .UpcomingDecision(OtherCurrency(), CashOutCurrency::Currency_PP_DoublePP)
                        .canShow;
  for (const auto& button : _allBtn) SetActive(button, paid);
}

// Valid only once _index is 0 or 1; GetRedeem has left before this for an unknown currency.
const char* RecvieView::OtherCurrency() const {
  return _index == 0 ? CashOutCurrency::Currency_Amazon : CashOutCurrency::Currency_PayPal;
}

// Buttons 0 and 1 claim directly, 2 and 3 claim after an advert. All four are hidden first, as the
// last showing may have used the other pair.
void RecvieView::SetAdBool(bool isAdBool) {
  for (const auto& button : _redeemBtn) SetActive(button, false);
  _adBool = isAdBool;
  SetActive(_redeemBtn[isAdBool ? 2 : 0], true);
  SetActive(_redeemBtn[isAdBool ? 3 : 1], true);
  InitCash();
}

void RecvieView::InitCash() {
  if (auto* text = _usdText.Get()) text->text = BalanceText(CashOutCurrency::Currency_PayPal);
  if (auto* text = _amazonText.Get()) text->text = BalanceText(CashOutCurrency::Currency_Amazon);
}

void RecvieView::SetMoneyText(float money, int multiple) {
  const std::string amount = CashOutInstance::Instance().ShowCashText(money, kDecimals);
  for (const auto& label : _money) SetAmount(label, amount, multiple);
}

void RecvieView::ActiveCurreny() {
  if (!_isEnable) return;
  ToolUtil::CATool::CreateRibbonEffect(
      node(), Ribbons, [] {}, nullptr);
  _isOnClickRedeem = false;
  platform::Node* panel = (_index == 0 ? _payPalRecvie : _AmazonRecvie).Get();
  if (panel) {
    panel->SetActive(true);
    CashOutPop::In(panel, 0.7f, 0.3f);
  }
  ShowCloseButtonsLater();
}

void RecvieView::ShowCloseButtonsLater() {
  for (const auto& button : _colseBtn) SetActive(button, false);
  // A delay left over from an earlier showing must not bring the buttons back early.
  const uint64_t showing = _showing;
  ToolUtil::WaitToDoSomething::Instance()->WaitForTimeToDo(
      kCloseDelay,
      [this, showing] {
        if (showing != _showing) return;
        for (const auto& button : _colseBtn) SetActive(button, true);
      },
      Life());
}

void RecvieView::SetClaimButtonsInteractable(bool interactable) {
  for (const auto& button : _redeemBtn) SetInteractable(button, interactable);
}

// Runs "then" at once when no advert is needed. Otherwise "then" follows a watched advert, and
// "again" follows a skipped or missing one after its toast. "again" is copied rather than moved
// because it serves two outcomes.
void RecvieView::WithAdvert(bool advert, std::function<void()> then, const std::function<void()>& again) {
  if (!advert) {
    then();
    return;
  }
  // Set before the request, so that an outcome delivered during the call can still clear it.
  _waitingForAdvert = true;
  const uint64_t showing = _showing;
  // An outcome that arrives after this showing ended changes nothing.
  auto outcome = [this, showing](std::function<void()> action, const char* toast) {
    return [this, showing, action = std::move(action), toast] {
      // _finished alone is not enough, since OnEnable clears it: an outcome from showing 3 that
      // arrives during showing 4 is caught by the number.
      if (showing != _showing || _finished) return;
      _waitingForAdvert = false;
      if (toast) RewardTips::Toast(toast);
      if (action) action();
    };
  };
  RewardAds::ShowRewardAd(CashOutManger::CurrencyType, CashOutManger::CurrencyState,
                          outcome(std::move(then), nullptr), outcome(again, RewardTips::kSkipped),
                          outcome(again, RewardTips::kNoAdvert), Life());
}

// Reached by a tap and also directly from GetRedeem for a nopop decision.
void RecvieView::OnClickRedeemBtn() {
  if (_finished || Busy()) return;
  CashOutSounds::Click();
  SetClaimButtonsInteractable(false);
  WithAdvert(
      _adBool,
      [this] {
        _claimed = true;
        HidePanels();
        // Credited before the coins fly, so the payment does not depend on the flight reaching its
        // end.
        RecvieViewFinish();
        Fly(_index, [this] {
          MessageCenter::DispatchMessage(CashOutInfo::RefreshCash);
          Finish(true);
        });
      },
      [this] { SetClaimButtonsInteractable(true); });
}

void RecvieView::HidePanels() {
  SetActive(_light, false);
  SetActive(_payPalRecvie, false);
  SetActive(_AmazonRecvie, false);
}

// A negative index returns without calling "landed", so a caller that finishes the view there
// needs a valid one. The lifetime is checked on landing because "landed" may use this view, which
// can be destroyed during the flight.
void RecvieView::Fly(int index, std::function<void()> landed) {
  if (index < 0) return;
  platform::Node* parent = node()->Parent() ? node()->Parent() : node();
  platform::Lifetime owner = Life();
  ToolUtil::CATool::CreatorGoldEffect(
      parent, Coin[index],
      [owner, landed = std::move(landed)] {
        if (owner.Alive()) landed();
      },
      MovePos[index].Get());
}

void RecvieView::Credit(const JexNS::CanShowResult& decision, const std::string& eventName, int multiple,
                        bool& credited, const CashOutInstance::Action& record) {
  // The main and the second reward each have their own flag, so a repeated claim within one
  // showing pays nothing more.
  if (credited) return;
  credited = true;
  // The stored decision must keep its unmultiplied value: on the nopop path the labels are filled
  // from it after this credit.
  JexNS::CanShowResult copy = decision;
  // What the label shows, then doubled: "+4.86 x2" pays 9.72.
  copy.value = CashOutInstance::Instance().ShownCash(decision.value, kDecimals) *
               static_cast<float>(multiple);
  JexNS::JexApi::CollectCash(copy, {eventName, "", "", ""}, record);
  Log("credited " + copy.currency + " " + Fixed2(copy.value));
}

// Despite its name this closes nothing: it credits the main reward together with the caller's
// record, and Finish ends the view.
void RecvieView::RecvieViewFinish() {
  Credit(_canShowResult, CashOutManger::CurrencyState, _multiple, _mainCredited,
         CashOutInstance::Instance().TakeCreditRecord());
}

void RecvieView::OnClickColseBtn() {
  if (_finished || Busy()) return;
  CashOutSounds::Click();
  _isOnClickRedeem = true;
  RewardAds::ShowInterstitialAd(CashOutManger::CurrencyType, CashOutManger::CurrencyState);
  // Both panels are popped out without asking which one is showing. Only one of the two calls
  // carries the callback, so the view is finished from a single place.
  CashOutPop::Out(_AmazonRecvie.Get(), nullptr, Life());
  CashOutPop::Out(
      _payPalRecvie.Get(),
      [this] {
        SetActive(_payPalRecvie, false);
        SetActive(_AmazonRecvie, false);
        for (const auto& button : _redeemBtn) SetActive(button, false);
        Finish(false);
      },
      Life());
}

// An advert is asked for here whatever the second decision's own condition is, and that decision
// is taken only after it was watched.
void RecvieView::OnClickAllBtn(size_t index) {
  if (_finished || Busy()) return;
  CashOutSounds::Click();
  // Given back after a skipped or missing advert. After a watched one it stays disabled until the
  // next showing, even when the main offer returns.
  SetInteractable(_allBtn[index], false);
  WithAdvert(
      true,
      [this] {
        SetActive(_AmazonRecvie, false);
        SetActive(_payPalRecvie, false);
        if (platform::Node* panel = _allUI.Get()) {
          CashOutPop::In(panel, 0.7f, 0.3f);
          panel->SetActive(true);
        }
        AllPPCard();
      },
      [this, index] { SetInteractable(_allBtn[index], true); });
}

void RecvieView::AllPPCard() {
  const char* other = OtherCurrency();
  _allPPcanShowResult = CashOutInstance::Instance().TakeDecision(other,
                                                                 CashOutCurrency::Currency_PP_DoublePP);
  LogDecision((std::string("AllPPCard ") + other).c_str(), _allPPcanShowResult);
  // The offer was checked when the receipt opened, but the decision is taken anew here and can
  // still be refused.
  if (!_allPPcanShowResult.canShow) {
    ReturnToMainOffer();
    return;
  }
  const JexNS::PickCondition pick = _allPPcanShowResult.pickCondition;
  _allMultiple = _allPPcanShowResult.Multiple();
  _isEnable = true;
  if (pick != JexNS::PickCondition::nopop) {
    SetAllAdBool(_allPPcanShowResult.NeedsAdvert());
  } else {
    _allAdBool = false;
    SetActive(_allUI, false);
    AllPPRedeem();
  }
  // The labels are indexed by currency. On a PayPal receipt (_index 0) label 1 takes the second
  // reward and label 0 the main one.
  SetAmount(_allPPText[_index == 0 ? 1 : 0],
            CashOutInstance::Instance().ShowCashText(_allPPcanShowResult.value, kDecimals), _allMultiple);
  // The main reward, paid with it, on its own card.
  SetAmount(_allPPText[_index], CashOutInstance::Instance().ShowCashText(_canShowResult.value, kDecimals),
            _multiple);
  ToolUtil::CATool::CreateRibbonEffect(
      node(), Ribbons, [] {}, nullptr);
}

// Nothing has been credited at this point, so the main reward can still be claimed from its panel.
void RecvieView::ReturnToMainOffer() {
  ToolUtil::TipsView::Instance()->OpenTipsView(RecvieView::kSecondRefused);
  SetActive(_allUI, false);
  SetActive(_light, true);
  if (platform::Node* panel = (_index == 0 ? _payPalRecvie : _AmazonRecvie).Get()) {
    panel->SetActive(true);
    CashOutPop::In(panel, 0.7f, 0.3f);
  }
}

// Button 1 claims after an advert and button 0 directly. Only the advert case hides the close
// buttons again for the delay.
void RecvieView::SetAllAdBool(bool isAdBool) {
  for (const auto& button : _allRedeemBtn) SetActive(button, false);
  _allAdBool = isAdBool;
  SetActive(_allRedeemBtn[isAdBool ? 1 : 0], true);
  if (isAdBool) ShowCloseButtonsLater();
}

void RecvieView::OnClickAllRedeemBtn(size_t index) {
  if (_finished || Busy()) return;
  SetInteractable(_allRedeemBtn[index], false);
  AllPPRedeem();
}

void RecvieView::AllPPRedeem() {
  // Checked here as well, because AllPPCard calls this directly for a nopop decision, without a
  // tap.
  if (_finished || Busy()) return;
  // A skipped or missing advert gives the claim button back.
  WithAdvert(
      _allAdBool, [this] { ContinueAllPPRedeem(); }, [this] { SetInteractable(_allRedeemBtn[1], true); });
}

void RecvieView::ContinueAllPPRedeem() {
  const int other = _index == 0 ? 1 : 0;
  // Set before the credit and the flights, so that a hide from now on reports the reward as
  // received.
  _claimed = true;
  // Both rewards, with the caller's record, in one store transaction.
  platform::Prefs().Transaction([this] {
    // The second reward is booked under its fixed event name, the main one under the event that
    // opened the receipt.
    Credit(_allPPcanShowResult, CashOutCurrency::Currency_PP_DoublePP, _allMultiple, _allCredited);
    RecvieViewFinish();
  });
  // Of the two flights this one only refreshes the balance; the main reward's flight below also
  // finishes the view.
  Fly(other, [] { MessageCenter::DispatchMessage(CashOutInfo::RefreshCash); });
  _isEnable = false;
  _adBool = false;
  HidePanels();
  SetActive(_allUI, false);
  Fly(_index, [this] {
    MessageCenter::DispatchMessage(CashOutInfo::RefreshCash);
    Finish(true);
  });
}

void RecvieView::Finish(bool credited) {
  if (_finished) return;
  // Set before the node is switched off, since that runs OnDisable, which would otherwise send a
  // second message. Listeners are told after the hide.
  _finished = true;
  node()->SetActive(false);
  MessageCenter::DispatchMessage(CashOutInfo::RecvieViewFinish, MessageEntity(std::nullopt, credited));
}

// Starts itself again through the timer for as long as the view lives, so the single call in Awake
// is enough; another caller would add a second chain beside it.
void RecvieView::PunchRotation() {
  for (const auto& label : _money)
    if (platform::Node* badge = Badge(label))
      platform::Tweens::PunchRotation(badge, {0, 0, -10}, 0.8f, 10, 1.0f);
  ToolUtil::WaitToDoSomething::Instance()->WaitForTimeToDo(
      static_cast<float>(platform::Random::Range(2, 4)), [this] { PunchRotation(); }, Life());
}

}  // namespace Velnora
