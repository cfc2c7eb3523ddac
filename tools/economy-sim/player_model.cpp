/*
 * Plays the game as a person would: it steps the headless frames, looks at the screen every tenth
 * of a virtual second and presses at most what one look calls for, while recording what the
 * balances do. WaitForGame has to succeed before Play, because it finds the screens and sets the
 * start of the session. Each look asks a fixed list of handlers from the topmost screen down; the
 * first that claims the look ends it, and the board is tapped only when none does. The handlers
 * share one memory of the current screen, covering when it appeared, whether its advert was
 * decided and which button was pressed last, so their order and the resets of that memory matter.
 * Earnings are measured from changes in the balance between observations, and the results of all
 * days gather in one PlayerResult.
 */
#include "player_model.h"

#include <algorithm>
#include <cmath>

#include "app/screens/game_screen.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_item_keys.h"
#include "cashout/cash_out_manger.h"
#include "cashout/cash_out_payload.h"
#include "cashout/cash_out_view.h"
#include "cashout/currency_cash_view.h"
#include "cashout/currency_condition_view.h"
#include "cashout/currency_type_view.h"
#include "cashout/currency_view.h"
#include "game/board/board_rules.h"
#include "game/board/game_control.h"
#include "game/flow/game_manager.h"
#include "game/ui/ui_view.h"
#include "game/view/game_view.h"
#include "game/view/touch_event.h"
#include "platform/ads/scripted_ad_bridge.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/log.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/scroll_area.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/text_input.h"
#include "platform/engine/ui_hit_test.h"
#include "redeem/jex_api.h"
#include "rewards/iphone12_panel.h"
#include "rewards/iphone12_view.h"
#include "rewards/recvie_view.h"
#include "rewards/sign_view.h"
#include "sim_clock.h"
#include "util/event_dispatcher.h"
#include "util/message_center.h"

namespace economysim {
namespace {

constexpr double kLookSeconds = 0.1;    // between two looks at the screen
constexpr double kPopInSeconds = 0.8;   // a popup is read once it has popped in
constexpr double kPopOutSeconds = 1.5;  // and left to close after its close button
// Counted per button without another press in between: three presses go through and the fourth is
// refused.
constexpr int kMaxSamePresses = 3;
constexpr int kMaxScrolls = 4;        // drags of a list per showing
constexpr double kStallSeconds = 90;  // longer than any advert, spin or coin flight
constexpr const char* kCurrencies[] = {"PayPal", "Amazon"};
// A person waiting for the hint gives up after this long and taps where they like.
constexpr double kHintWaitSeconds = 4;
// How long the end of a day waits for a credited receipt's coins to land.
constexpr double kWindDownSeconds = 5;
// The advert placement of a redemption's tasks (and its order queue).
constexpr const char* kRedemptionPlacement = "RefreshAdvertising";

// Every wait in this file is measured on the engine's unscaled time, which advances with the
// stepped frames and not with real time.
double Now() { return platform::Engine::Instance().Time().unscaledTime; }

bool OnScreen(const platform::Node* node) { return node && node->ActiveInHierarchy(); }

// Gives null when the button no longer exists. Press refuses null, so callers can pass the result
// straight on.
const platform::Node* NodeOf(const platform::WeakRef<platform::Button>& button) {
  platform::Button* b = button.Get();
  return b ? b->node() : nullptr;
}

// On screen and, when it is a button, taking presses.
bool Clickable(const platform::Node* node) {
  // A node without a button component counts as clickable as long as it is active; only a button
  // that is not interactable is turned down.
  if (!OnScreen(node)) return false;
  const auto* button = node->GetComponent<platform::Button>();
  return !button || button->interactable;
}

bool Usable(const platform::WeakRef<platform::Button>& button) {
  platform::Button* b = button.Get();
  return b && b->interactable && OnScreen(b->node());
}

template <class T>
T* ComponentOf(const char* name) {
  platform::Node* node = platform::Node::FindInScene(name, true);
  return node ? node->GetComponent<T>() : nullptr;
}

// The cheapest item of a currency that is not redeemed yet, as its index in the configuration.
int CheapestOpenItem(const std::string& currency) {
  // Returns -1 when the currency has no items or all are redeemed. The comparison is strict, so
  // the first of equally priced items wins. With prices 50, 20 and 30 and the second one redeemed,
  // best goes from 0 to 2.
  const auto items = JexNS::JexApi::GetAllItems(currency);
  if (!items) return -1;
  int best = -1;
  for (size_t i = 0; i < items->size(); ++i) {
    if (Velnora::CashOutItemKeys(currency, static_cast<int>(i)).StateValue() ==
        Velnora::CashOutItemKeys::kRedeemed)
      continue;
    if (best < 0 || (*items)[i].value < (*items)[static_cast<size_t>(best)].value) best = static_cast<int>(i);
  }
  return best;
}

}  // namespace

// Pointers into the scene, filled once when the game is up and not owned here. One that was not
// found stays null, and the handlers test for that before using it.
struct PlayerModel::Screens {
  Velnora::RecvieView* receipt = nullptr;
  Velnora::SignView* sign = nullptr;
  Velnora::CashOutView* strip = nullptr;
  Velnora::Iphone12View* phoneEntry = nullptr;
  Velnora::Iphone12Panel* phone = nullptr;
  Velnora::CurrencyView* paypal = nullptr;
  Velnora::CurrencyView* amazon = nullptr;
  // The redemption being worked on: its currency and item index.
  std::string redeemCurrency;
  // -1 means no redemption is under way. Any other value makes HandleRedemption treat the
  // currency's screen as open or on its way.
  int redeemItem = -1;

  void Find() {
    receipt = ComponentOf<Velnora::RecvieView>("RecvieView");
    sign = ComponentOf<Velnora::SignView>("SignView");
    strip = ComponentOf<Velnora::CashOutView>(Velnora::CashOutInstance::kCashOutViewName);
    phoneEntry = ComponentOf<Velnora::Iphone12View>(Velnora::CashOutInstance::kIphone12Name);
    // The panel is reached through its entry's reference, not by name, so without the entry there
    // is no panel either.
    phone = phoneEntry ? phoneEntry->_iphoneView.Get() : nullptr;
    paypal = ComponentOf<Velnora::CurrencyView>("PaypalView");
    amazon = ComponentOf<Velnora::CurrencyView>("AmazonView");
  }
  Velnora::CurrencyView* ScreenOf(const std::string& currency) const {
    return currency == "PayPal" ? paypal : amazon;
  }
};

// Counts the receipts that end credited, by the reward event they were shown for.
struct PlayerModel::Receipts {
  // The handler captures this object, so it must be unregistered before the object goes; the
  // destructor does that. A message without the credited flag counts as not credited, and the
  // reward event is read at the moment the receipt finishes.
  PlayerResult& result;
  explicit Receipts(PlayerResult& r) : result(r) {
    Velnora::ToolUtil::MessageCenter::AddMsgListener("RecvieViewFinish", Handler());
  }
  ~Receipts() { Velnora::ToolUtil::MessageCenter::RemoveMsgListener("RecvieViewFinish", Handler()); }
  Velnora::ToolUtil::DelMessageDelivery Handler() {
    return Velnora::ToolUtil::DelMessageDelivery::Of(
        [this](const Velnora::ToolUtil::MessageEntity* entity) {
          if (Velnora::CashOutPayload::Bool(entity, 0).value_or(false))
            ++result.rewards[Velnora::CashOutManger::CurrencyState];
        },
        this);
  }
};

// Counts the taps the board took: each raises the board's click event and starts a turn.
struct PlayerModel::Turns {
  // Refers to the model's own counter. SettleTap compares that counter before and after a tap to
  // tell whether the board took it.
  int& started;
  explicit Turns(int& counter) : started(counter) {
    ToolUtil::EventDispatcher::Global().AddEventListener(ToolUtil::EventEnum::OnClickNum, Handler());
  }
  ~Turns() {
    ToolUtil::EventDispatcher::Global().RemoveEventListener(ToolUtil::EventEnum::OnClickNum, Handler());
  }
  ToolUtil::EventHandler Handler() {
    return ToolUtil::EventHandler::Of([this](const ToolUtil::EventArgs&) { ++started; }, this);
  }
};

PlayerModel::PlayerModel(platform::HeadlessBackend& backend, platform::ScriptedAdBridge& bridge,
                         SimClock& clock, const PlayerHabits& habits, uint64_t seed, PlayerResult& result)
    : _backend(backend),
      _bridge(bridge),
      _clock(clock),
      _habits(habits),
      _random(seed),
      _result(result),
      _minutesBefore(result.playMinutes),
      _sessionStart(Now()),
      _screens(new Screens()),
      _receipts(new Receipts(result)),
      _turns(new Turns(_turnsStarted)) {
  // What the earlier days left: earnings count from there.
  _usdSeen = _result.dayEnd.usd;
  _amazonSeen = _result.dayEnd.amazon;
  _piecesSeen = _result.dayEnd.pieces;
  // The first sample of the day falls on the next whole minute: after 12.4 minutes played it is
  // minute 13, and on a fresh player it is minute 1, as minute 0 is written by WaitForGame.
  _nextSample = std::floor(_minutesBefore) + 1;
}

// The model owns these three through plain pointers. Deleting the two listeners here unregisters
// them while the counter and the result they write to still exist.
PlayerModel::~PlayerModel() {
  delete _turns;
  delete _receipts;
  delete _screens;
}

// Runs on across days: with 30 minutes from earlier days and 90 seconds into this session it gives
// 31.5.
double PlayerModel::PlayMinutes() const { return _minutesBefore + (Now() - _sessionStart) / 60.0; }

// The draw lies in [0, 1), so a chance of 0 never passes and a chance of 1 does. Each call
// advances the model's random sequence, so adding or moving one changes everything a seeded player
// does afterwards.
bool PlayerModel::Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < p; }

// Has to come before the press that asks for the advert, since it decides whether the bridge has
// one to show at that moment.
void PlayerModel::DrawFill() {
  const bool loaded = Chance(_habits.fillRate);
  _bridge.SetRewardedLoaded(loaded);
  if (!loaded) ++_result.noFill;
}

// True means the press was made, not that the game reacted to it. False covers a hidden node, a
// covered button and a button already pressed too often; callers then try their next option or
// wait for the next look.
bool PlayerModel::Press(const char* why, const platform::Node* node) {
  if (!OnScreen(node)) return false;
  const platform::Vec2 at = platform::HeadlessBackend::NodeScreenCentre(node);
  // Only what shows on top takes the press, as for a person; a button that does not answer a few
  // presses in one showing is given up.
  const auto* button = node->GetComponent<platform::Button>();
  // Only nodes with a button are tested for being covered; others are pressed at their centre as
  // they are. A covered node is logged once until a different one is found covered, which keeps
  // repeated looks from flooding the log.
  if (button && platform::UiHitTest::ButtonAt(at) != button) {
    if (node != _lastCovered) {
      const platform::Node* top = platform::UiHitTest::Raycast(at);
      platform::Log::Debug(std::string("economy-sim: ") + why + ": " + node->Name() + " is covered by " +
                           (top ? top->Name() : std::string("nothing")));
      _lastCovered = node;
    }
    return false;
  }
  // The count grows only while the same node is pressed again. Pressing another node, or clearing
  // the last one when a screen appears or an advert ends, starts it afresh at 1.
  if (node == _lastPressed && ++_samePresses > kMaxSamePresses) return false;
  if (node != _lastPressed) _samePresses = 1;
  _lastPressed = node;
  ++_presses;
  platform::Log::Debug(std::string("economy-sim: ") + why + " presses " + node->Name() + " at " +
                       std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
  // Each frame step, press, drag and board tap in this file is followed by a Publish of the clock;
  // new actions should keep to that.
  _backend.PressNode(node);
  _clock.Publish();
  return true;
}

// All the conditions must hold in the same frame. When the time runs out it returns false with the
// screens not looked up, so Play must not follow.
bool PlayerModel::WaitForGame(double maxSeconds) {
  const double until = Now() + maxSeconds;
  while (Now() < until) {
    _backend.Step();
    _clock.Publish();
    if (TouchEvent::CanClick && GameManager::GameStart && GameControl::instance &&
        GameControl::instance->IsIdle() && Velnora::CashOutManger::CashOutBool) {
      _screens->Find();
      // The session starts again from here, so the seconds spent loading do not count as play.
      _sessionStart = Now();
      // Only a player without samples gets the minute 0 entry; later days continue the list they
      // were handed.
      if (_result.balance.empty())
        _result.balance.push_back({0, JexNS::JexApi::GetCash("PayPal"), JexNS::JexApi::GetCash("Amazon"),
                                   JexNS::JexApi::GetCash("iPhone12")});
      // Due at once, so the first look that finds no screen open begins a round of the side
      // rewards.
      _nextRound = Now();
      return true;
    }
  }
  return false;
}

// Every frame is stepped, but the screen is read and the balances observed only once per look
// interval. With a step longer than that interval both happen on each frame.
void PlayerModel::Play(double seconds) {
  const double end = _sessionStart + seconds;
  double nextLook = Now();
  while (Now() < end) {
    if (Now() >= nextLook) {
      Look();
      Observe();
      nextLook = Now() + kLookSeconds;
    }
    _backend.Step();
    _clock.Publish();
  }
  // The minutes played end here; what the wind-down credits still counts.
  const double played = PlayMinutes();
  WindDown();
  Observe();
  _result.playMinutes = played;
  // The balances come from the Observe just above, after the wind-down. Taken earlier, they would
  // make the next day count the wind-down's credits a second time.
  _result.dayEnd = {played, _usdSeen, _amazonSeen, _piecesSeen};
}

// Presses nothing new: adverts already showing are played out and an open receipt gets a few quiet
// seconds to finish by itself.
void PlayerModel::WindDown() {
  SettleTap();
  const auto receiptOpen = [this] { return _screens->receipt && OnScreen(_screens->receipt->node()); };
  const auto advertOpen = [this] { return _advertsHandled < _bridge.RewardedShows().size(); };
  double quietUntil = Now() + kWindDownSeconds;
  // An advert keeps the loop going however long it lasts, and the quiet time restarts while it
  // runs. One that ends 30 seconds in leaves an open receipt until second 35.
  while (advertOpen() || (receiptOpen() && Now() < quietUntil)) {
    if (advertOpen()) {
      HandleAdvert();
      quietUntil = Now() + kWindDownSeconds;
    }
    _backend.Step();
    _clock.Publish();
    Observe();
  }
  if (receiptOpen()) ++_result.openAtEnd["receipt"];
}

void PlayerModel::Observe() {
  const double usd = JexNS::JexApi::GetCash("PayPal");
  const double amazon = JexNS::JexApi::GetCash("Amazon");
  const double pieces = JexNS::JexApi::GetCash("iPhone12");
  // Only rises count. If a redemption takes the balance from 12 to 2 nothing is added, and a later
  // 3 adds 1, because the value last seen follows the balance down.
  _result.usdEarned += std::max(0.0, usd - _usdSeen);
  _result.amazonEarned += std::max(0.0, amazon - _amazonSeen);
  _result.pieces += std::max(0.0, pieces - _piecesSeen);
  _usdSeen = usd;
  _amazonSeen = amazon;
  _piecesSeen = pieces;
  const double minute = PlayMinutes();
  // A negative minute means not reached yet, and the first minute reached is kept even if the
  // balance falls again. The small tolerance lets a sum of 9.9999999 reach a price of 10.
  for (ItemReach& item : _result.items) {
    if (item.minute >= 0) continue;
    const double balance = item.currency == "PayPal" ? usd : amazon;
    if (balance + 1e-6 >= item.value) item.minute = minute;
  }
  // The sample carries the whole minute it was due at, not the slightly later moment of the look,
  // so the samples of different players line up.
  if (minute + 1e-9 >= _nextSample) {
    _result.balance.push_back({_nextSample, usd, amazon, pieces});
    _nextSample += 1;
  }
  // Filled once the configuration's items are available and then kept over the days. Both minutes
  // start at -1; the loop above checks new entries from the next observation on.
  if (_result.items.empty()) {
    for (const char* currency : kCurrencies)
      if (auto items = JexNS::JexApi::GetAllItems(currency))
        for (const JexNS::JexItem& item : *items)
          _result.items.push_back({currency, item.name, item.value, -1, -1});
  }
}

// The previous tap is settled first, so its outcome is recorded before HandleBoard can replace it
// with a new one.
void PlayerModel::Look() {
  SettleTap();
  // The topmost thing on screen first: an advert covers everything, the game's popups cover the
  // cash-out screens, a receipt covers its opener.
  static constexpr struct {
    const char* name;
    bool (PlayerModel::*handle)();
  } kHandlers[] = {
      {"advert", &PlayerModel::HandleAdvert},        {"lose screen", &PlayerModel::HandleLoseScreen},
      {"receipt", &PlayerModel::HandleReceipt},      {"piece popup", &PlayerModel::HandlePiecePopup},
      {"sign-in", &PlayerModel::HandleSignIn},       {"phone panel", &PlayerModel::HandlePhonePanel},
      {"redemption", &PlayerModel::HandleRedemption}};
  const char* busy = nullptr;
  // A handler returns true when the look belongs to its screen, even if it only waits, and that
  // keeps the ones below it and the board from acting under an open popup.
  for (const auto& handler : kHandlers)
    if ((this->*handler.handle)()) {
      busy = handler.name;
      break;
    }
  if (!busy) {
    // The handlers have already been asked in this look, so a round begun here is first acted on
    // in the next one; the board may still be tapped meanwhile.
    if (Now() >= _nextRound) StartRounds();
    if (HandleBoard()) busy = "board";
  }
  // Nothing pressed for long: written down once, so a screen the player cannot leave shows in the log.
  if (_presses != _pressesAtLastLook || _tapsTried != _tapsAtLastLook) {
    _pressesAtLastLook = _presses;
    _tapsAtLastLook = _tapsTried;
    _quietSince = Now();
    _stallLogged = false;
  } else if (!_stallLogged && Now() - _quietSince > kStallSeconds) {
    _stallLogged = true;
    ++_result.stalls;
    platform::Log::Warn(std::string("economy-sim: nothing pressed for ") +
                        std::to_string(static_cast<int>(kStallSeconds)) + " s; waiting on " +
                        (busy ? busy : "the game") + " (taps taken " + (TouchEvent::CanClick ? "yes" : "no") +
                        ", round on " + (GameManager::GameStart ? "yes" : "no") + ", board at rest " +
                        (GameControl::instance && GameControl::instance->IsIdle() ? "yes" : "no") + ")");
  }
}

// The bridge's list of shows only needs an index: everything before _advertsHandled is finished.
// The length counts from the look that first noticed the advert, and -1 marks that none is being
// timed. Adverts are always watched to the end.
bool PlayerModel::HandleAdvert() {
  const auto& shows = _bridge.RewardedShows();
  if (_advertsHandled >= shows.size()) return false;
  if (_advertStarted < 0) _advertStarted = Now();
  if (Now() - _advertStarted < _habits.advertSeconds) return true;
  _bridge.FinishRewarded(platform::ScriptedAdBridge::RewardedOutcome::Watched, shows[_advertsHandled].id);
  if (shows[_advertsHandled].entryName == kRedemptionPlacement) ++_result.redemptionAdverts;
  ++_advertsHandled;
  ++_result.adverts;
  _lastPressed = nullptr;  // the button that asked for it answered
  _advertStarted = -1;
  return true;
}

// True means hands off for now. A screen first seen at second 10.0 may be used from 10.8, and one
// whose close button was pressed at 12.0 is left alone until 13.5, after which closing can be
// tried again. A different node resets the advert decision, the press count and the scroll budget.
bool PlayerModel::Settling(const platform::Node* screen) {
  if (_screenSeen != screen) {
    _screenSeen = screen;
    _screenSince = Now();
    _closedAt = -1;
    _decided = false;
    _lastPressed = nullptr;
    _scrolls = 0;
  }
  if (_closedAt >= 0 && Now() - _closedAt < kPopOutSeconds) return true;
  return Now() - _screenSince < kPopInSeconds;
}

bool PlayerModel::ScrollTowards(const platform::ScrollArea* area, const platform::Node* target) {
  if (!area || !target || _scrolls >= kMaxScrolls) return false;
  ++_scrolls;
  // A drag of the list from its middle, by the target's distance from there (at most half the list).
  const platform::Vec2 middle = platform::HeadlessBackend::NodeScreenCentre(area->node());
  const platform::Vec2 at = platform::HeadlessBackend::NodeScreenCentre(target);
  // The drag runs against the offset so the target moves to the middle. With the middle at 500 and
  // the target at 700, it goes from 500 to 300; a target at 900 is limited to a drag of 250 and
  // needs another look.
  const float dy = std::clamp(at.y - middle.y, -250.0f, 250.0f);
  platform::Log::Debug("economy-sim: scrolls towards " + target->Name());
  _backend.DragScreen(middle, {middle.x, middle.y - dy}, 10);
  _clock.Publish();
  return true;
}

// The closing wait starts only if the press was made; otherwise the next look tries again.
bool PlayerModel::Close(const char* why, const platform::Node* button) {
  if (!Press(why, button)) return false;
  _closedAt = Now();
  return true;
}

bool PlayerModel::HandleReceipt() {
  Velnora::RecvieView* receipt = _screens->receipt;
  if (!receipt || !OnScreen(receipt->node())) {
    // The receipt is one node shown many times. Forgetting it once hidden makes the next showing
    // count as new, with its own pop-in wait and advert decision.
    if (receipt && _screenSeen == receipt->node()) _screenSeen = nullptr;
    return false;
  }
  if (Settling(receipt->node())) return true;
  // The first two buttons are pressed without drawing for an advert, so they are tried before the
  // two that need one.
  for (size_t i : {0u, 1u})
    if (Clickable(receipt->_redeemBtn[i].Get()) && Press("Receipt", receipt->_redeemBtn[i].Get()))
      return true;
  for (size_t i : {2u, 3u}) {
    const platform::Node* claim = receipt->_redeemBtn[i].Get();
    if (!Clickable(claim)) continue;
    // One decision per showing covers both advert buttons: once refused on the first, the second
    // is not drawn for. The flag also sends a receipt that stays open after the advert was asked
    // for on to the close buttons.
    if (!_decided) {
      _decided = true;
      if (Chance(_habits.advertAccept)) {
        DrawFill();
        Press("Receipt", claim);
        return true;
      }
      ++_result.advertsRefused;
    }
  }
  // Refused, or the advert did not come: closed as soon as the close button shows.
  for (const platform::NodeRef& close : receipt->_colseBtn)
    if (Close("Receipt", close.Get())) return true;
  return true;
}

// Asked before the phone panel because both belong to the same component, and the popup's part has
// to be dealt with first.
bool PlayerModel::HandlePiecePopup() {
  Velnora::Iphone12Panel* phone = _screens->phone;
  if (!phone || !OnScreen(phone->iphone12Trans.Get())) return false;
  if (Settling(phone->iphone12Trans.Get())) return true;
  if (OnScreen(phone->iphone12AdObj.Get())) {
    if (Usable(phone->noADBtn) && Press("PiecePopup", NodeOf(phone->noADBtn))) return true;
    if (Usable(phone->watchAdBtn) && !_decided) {
      _decided = true;
      if (Chance(_habits.advertAccept)) {
        DrawFill();
        if (Press("PiecePopup", NodeOf(phone->watchAdBtn))) return true;
      }
      ++_result.advertsRefused;
    }
  }
  Close("PiecePopup", NodeOf(phone->closeBtn));
  return true;
}

bool PlayerModel::HandleLoseScreen() {
  const GameScreen& game = GameScreen::Current();
  if (!UIView::instance || !UIView::instance->IsPopupOpen(game.loseView)) return false;
  Press("LoseScreen", game.replayButton);
  return true;
}

void PlayerModel::StartRounds() {
  // Counted from now and not from the time the round was due, so a round delayed by open screens
  // does not bring the next one closer.
  _nextRound = Now() + _habits.checkMinutes * 60.0;
  _signRound = _phoneRound = _redeemRound = true;
}

bool PlayerModel::HandleSignIn() {
  Velnora::SignView* sign = _screens->sign;
  if (!sign) return false;
  if (!OnScreen(sign->node())) {
    // A look at the sign-in and its online-time row, through the strip's button.
    if (!_signRound || !_screens->strip || !Press("SignIn", _screens->strip->_signBtn.Get())) return false;
    _signRound = false;
    return true;
  }
  if (Settling(sign->node())) return true;
  // One claim per look; when neither claim can be pressed any more the view is closed. Clearing
  // the flag also spares a second visit when the view was already open.
  if (Usable(sign->_claimBtn) && Press("SignIn", NodeOf(sign->_claimBtn))) return true;
  if (Usable(sign->_amClaimBtn) && Press("SignIn", NodeOf(sign->_amClaimBtn))) return true;
  _signRound = false;
  Close("SignIn", NodeOf(sign->_colseBtn));
  return true;
}

bool PlayerModel::HandlePhonePanel() {
  Velnora::Iphone12Panel* phone = _screens->phone;
  if (!phone) return false;
  if (!OnScreen(phone->node())) {
    if (!_phoneRound || !_screens->phoneEntry ||
        !Press("PhonePanel", NodeOf(_screens->phoneEntry->_iphoneBtn)))
      return false;
    _phoneRound = false;
    return true;
  }
  if (Settling(phone->node()) || phone->IsSpinning()) return true;
  // The free spin of the day, then the day's step of the phone sign-in, then back.
  if (!_spunToday && Usable(phone->spinBtn)) {
    _spunToday = true;
    if (Press("PhonePanel", NodeOf(phone->spinBtn))) return true;
  }
  if (Usable(phone->_signBtn)) {
    // A button outside the visible part of the list is not on top at its centre, so the press
    // fails and the list is dragged instead; the next look tries again. With the scrolls used up
    // the panel is left.
    if (Press("PhonePanel", NodeOf(phone->_signBtn))) return true;
    if (ScrollTowards(phone->scrollRect.Get(), NodeOf(phone->_signBtn))) return true;
  }
  Close("PhonePanel", NodeOf(phone->backBtn));
  return true;
}

// Needs the strip, which HandleRedemption has checked. The item is noted before the press, so if
// the press fails the caller waits out the pop-in time and then drops it.
bool PlayerModel::StartRedemption(const std::string& currency) {
  const int item = CheapestOpenItem(currency);
  if (item < 0) return false;
  const Velnora::CashOutItemKeys keys(currency, item);
  const auto jexItem = JexNS::JexApi::GetJexItemByIndex(currency, item);
  if (!jexItem) return false;
  // Asked for already (its tasks wait for adverts), or the balance covers the price now.
  if (keys.StateValue() != Velnora::CashOutItemKeys::kRequested &&
      JexNS::JexApi::GetCash(currency) + 1e-6 < jexItem->value)
    return false;
  _screens->redeemCurrency = currency;
  _screens->redeemItem = item;
  _redeemAdverts = 0;
  _redeemCardPressed = false;
  _redeemStarted = Now();
  return Press("StartRedemption",
               currency == "PayPal" ? _screens->strip->_paypalBtn.Get() : _screens->strip->_amazonBtn.Get());
}

void PlayerModel::PaidOut(const std::string& currency, int index) {
  ++_result.redemptions;
  const auto item = JexNS::JexApi::GetJexItemByIndex(currency, index);
  // Only the first payment sets the minute, while the count of redemptions grows with each.
  for (ItemReach& reach : _result.items)
    if (item && reach.currency == currency && reach.name == item->name && reach.paidMinute < 0)
      reach.paidMinute = PlayMinutes();
}

bool PlayerModel::HandleRedemption() {
  if (!_screens->strip || !_screens->paypal || !_screens->amazon) return false;
  Velnora::CurrencyView* screen = _screens->redeemItem >= 0 ? _screens->ScreenOf(_screens->redeemCurrency)
                                                            : nullptr;
  // With no screen up there are three cases: it is still opening, it has closed after a payment,
  // or a new round may start. The item is cleared right after PaidOut, so one redemption is
  // counted once.
  if (!screen || !OnScreen(screen->node())) {
    if (screen && Now() - _redeemStarted < kPopInSeconds) return true;  // the screen is on its way
    if (screen && Velnora::CashOutItemKeys(_screens->redeemCurrency, _screens->redeemItem).StateValue() ==
                      Velnora::CashOutItemKeys::kRedeemed)
      PaidOut(_screens->redeemCurrency, _screens->redeemItem);
    _screens->redeemItem = -1;
    if (!_redeemRound) return false;
    // Dropped whatever comes of it, so each round starts at most one redemption, with PayPal asked
    // first.
    _redeemRound = false;
    for (const char* currency : kCurrencies)
      if (StartRedemption(currency)) return true;
    return false;
  }
  const Velnora::CashOutItemKeys keys(_screens->redeemCurrency, _screens->redeemItem);
  Velnora::CurrencyCashView* entry = screen->_currencyLogin.Get();
  Velnora::CurrencyConditionView* panel = screen->_currency2.Get();
  Velnora::CurrencyTypeView* list = screen->_currency1.Get();
  // Each part of the screen pops in on its own; the topmost one is read once it is in.
  if (entry && OnScreen(entry->node())) {
    if (Settling(entry->node())) return true;
    // The account form: the player's address in both fields, then Submit.
    bool filled = true;
    // One field per look: the press gives it focus, then the text goes in. A field with text is
    // skipped, so Submit follows once both are filled, and a field that cannot be pressed leads to
    // closing the form.
    for (auto* field : {entry->_accountEMail1.Get(), entry->_accountEMail2.Get()}) {
      if (!field || !field->text.empty()) continue;
      filled = false;
      if (!Press("Redemption", field->node())) break;
      _backend.TypeText("player@example.com");
      return true;
    }
    if (filled && Press("Redemption", entry->_redeemBtn.Get())) return true;
    Close("Redemption", entry->_closeBtn.Get());
    return true;
  }
  if (panel && OnScreen(panel->node())) {
    if (Settling(panel->node())) return true;
    // The visit's limit counts attempts, not adverts shown, so a press that fails or finds no
    // advert uses one up and the panel is closed in the end.
    if (keys.StateValue() != Velnora::CashOutItemKeys::kRedeemed && _redeemAdverts < _habits.redeemAdverts &&
        OnScreen(panel->_adBtn.Get())) {
      ++_redeemAdverts;
      DrawFill();
      if (Press("Redemption", panel->_adBtn.Get())) return true;
    }
    Close("Redemption", panel->_closeBtn.Get());
    return true;
  }
  if (list && OnScreen(list->node())) {
    if (Settling(list->node())) return true;
    if (!_redeemCardPressed && keys.StateValue() != Velnora::CashOutItemKeys::kRedeemed && list->_list) {
      _redeemCardPressed = true;
      // The cards are children named by their item index, so item 2 is found as "2". The flag
      // allows one try per visit; afterwards the list is closed.
      if (Press("Redemption", list->_list->FindChild(std::to_string(_screens->redeemItem)))) return true;
    }
    Close("Redemption", list->_closeBtn.Get());
    return true;
  }
  return true;
}

// False means a popup is open or the board is busy. True means the board is ready, even when the
// tap pause or the wait for a hint leaves it untouched.
bool PlayerModel::HandleBoard() {
  const GameScreen& game = GameScreen::Current();
  for (const platform::Node* popup : {game.setView, game.loseView, game.buyView})
    if (popup && popup->ActiveSelf()) return false;
  if (!(TouchEvent::CanClick && GameManager::GameStart && GameControl::instance &&
        GameControl::instance->IsIdle()))
    return false;
  if (Now() - _lastTap < _habits.tapSeconds) return true;
  const std::optional<CellPos> cell = NextCell();
  if (!cell) return true;
  const platform::Vec3 board = game.board->WorldPosition();
  // Cells lie one world unit apart from the board's position: with the board at (-2, -2), cell (2,
  // 3) is tapped at (0, 1).
  const platform::Vec3 at{board.x + static_cast<float>(cell->x), board.y + static_cast<float>(cell->y), 0};
  // What covers the spot and the turn count are both noted before the press, because the press
  // itself may change them.
  _tapTakenBy = TakenBy(platform::HeadlessBackend::WorldToScreen(at));
  _turnsAtTap = _turnsStarted;
  _tapPending = true;
  ++_tapsTried;
  _backend.PressWorld(at.x, at.y);
  _clock.Publish();
  _lastTap = Now();
  return true;
}

// Returns the merging cell, nothing while a hint is being waited for, or a random cell of the 5 by
// 5 board. With a tap pause of 1 second and a hint that never shows, the random tap comes 5
// seconds after the last one. If no merge exists there is no waiting.
std::optional<CellPos> PlayerModel::NextCell() {
  const CellPos hint = BoardRules::FindTips();
  const platform::Node* shown = GameView::instance ? GameView::instance->Tips : nullptr;
  const auto* sprite = shown ? shown->GetComponent<platform::SpriteRenderer>() : nullptr;
  const bool onScreen = OnScreen(shown) && sprite && sprite->sprite;
  if (hint != kNoTips && (!_habits.hintOnScreen || onScreen)) return hint;
  if (_habits.hintOnScreen && hint != kNoTips && Now() - _lastTap < _habits.tapSeconds + kHintWaitSeconds)
    return std::nullopt;
  // Braces evaluate from left to right, so x is drawn before y and a seeded run picks the same
  // cells.
  return CellPos{std::uniform_int_distribution<int>(0, 4)(_random),
                 std::uniform_int_distribution<int>(0, 4)(_random)};
}

std::string PlayerModel::TakenBy(platform::Vec2 screen) {
  const platform::Node* top = platform::UiHitTest::Raycast(screen);
  return top ? top->Name() : "";
}

void PlayerModel::SettleTap() {
  // Half a look is enough for the click event to arrive and shorter than the gap between looks, so
  // even with a tap pause of 0 each tap is settled before the next.
  if (!_tapPending || Now() - _lastTap < kLookSeconds * 0.5) return;
  _tapPending = false;
  if (_turnsStarted > _turnsAtTap)
    ++_result.taps;
  else
    ++_result.missedTaps[_tapTakenBy.empty() ? "board not taking taps" : _tapTakenBy];
}

}  // namespace economysim
