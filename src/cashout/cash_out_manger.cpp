/*
 * Turns named messages into screens shown, flags set and game events raised. Awake makes the first
 * instance the live one, registers the handlers and reads the redeem client's status. That status
 * sets CashOutBool, which the sign-in, gift-card, cash and receipt handlers check before they show
 * a screen. The clock is filled by an asynchronous request and gives device time until the answer
 * arrives. A receipt runs from OpenRecvieView to RecvieViewFinish, and both share _isRecvieView,
 * so a second one is refused in between. Form messages are counted apart from this and drive the
 * pause and start events.
 */
#include "cashout/cash_out_manger.h"

#include <utility>

#include "cashout/cash_out_dates.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_payload.h"
#include "cashout/preference_keys.h"
#include "cashout/server_clock.h"
#include "platform/core/static_state.h"
#include "platform/engine/node.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "util/event_dispatcher.h"
#include "util/log_utility.h"

namespace Velnora {

// These outlive a manager. A changed initial value or a new static needs the same change in the
// reset function registered below.
bool CashOutManger::CashOutBool = false;
bool CashOutManger::CashOutMangerBool = false;
std::string CashOutManger::CurrencyType;
std::string CashOutManger::CurrencyState;
int CashOutManger::FormCount = 0;
platform::WeakRef<CashOutManger> CashOutManger::instance;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register("CashOutManger", [] {
  CashOutManger::CashOutBool = false;
  CashOutManger::CashOutMangerBool = false;
  CashOutManger::CurrencyType.clear();
  CashOutManger::CurrencyState.clear();
  CashOutManger::FormCount = 0;
  CashOutManger::instance = {};
});
}  // namespace

namespace {

constexpr const char* kPaypalViewKey = "CashOutPaypalView";
using ToolUtil::MessageCenter;
using ToolUtil::MessageEntity;

void Log(const std::string& text) { LogUtility::instance.Log(std::string(CashOutManger::TAG) + " " + text); }

void Show(const platform::NodeRef& view, bool visible, const char* what) {
  if (platform::Node* node = view.Get())
    node->SetActive(visible);
  else
    Log(std::string("no ") + what + " in the scene");
}

void RaiseGameEvent(::ToolUtil::EventEnum evt) { ::ToolUtil::EventDispatcher::Global().DispatchEvent(evt); }

}  // namespace

// Defined here, like the destructor, because the header merely declares ServerClock and unique_ptr
// needs the full type to create and delete it.
CashOutManger::CashOutManger() : _clock(std::make_unique<ServerClock>()) {}
CashOutManger::~CashOutManger() = default;

void CashOutManger::Handlers(bool add) {
  using Handler = ToolUtil::DelMessageDelivery;
  const std::pair<const char*, void (CashOutManger::*)(const MessageEntity*)> table[] = {
      {CashOutInfo::OpenCashOutView, &CashOutManger::OpenCashOutView},
      {CashOutInfo::OpenAmazonView, &CashOutManger::OpenAmazonView},
      {CashOutInfo::OpenPaypalView, &CashOutManger::OpenPaypalView},
      {CashOutInfo::OpenSignView, &CashOutManger::OpenSignView},
      {CashOutInfo::OpenRecvieView, &CashOutManger::OpenRecvieView},
      {CashOutInfo::RecvieViewFinish, &CashOutManger::RecvieViewFinish},
      {CashOutInfo::ReasureChestsAnim, &CashOutManger::ReasureChestsAnim},
      {CashOutInfo::CashOutFormCount, &CashOutManger::OnCashOutFormCount},
  };
  for (const auto& [name, method] : table) {
    if (add)
      MessageCenter::AddMsgListener(name, Handler::Of(this, method));
    else
      MessageCenter::RemoveMsgListener(name, Handler::Of(this, method));
  }
}

void CashOutManger::Awake() {
  platform::Prefs().SetInt(kPaypalViewKey, 1);
  // A duplicate leaves before _registered is set, so its later OnDestroy returns at once and
  // doesn't clear the live manager's instance, flag or form count.
  if (instance && instance.Get() != this) {
    Log("a manager exists already; this one goes");
    platform::Node::Destroy(node());
    return;
  }
  CashOutMangerBool = true;
  instance = this;
  platform::Node::DontDestroyOnLoad(node());
  Handlers(true);
  _registered = true;
  Log("CashShowADKeys: " + platform::Prefs().GetString("CashShowADKeys"));
  if (!CashOutBool) OpenCashOutView(nullptr);
}

void CashOutManger::OnDestroy() {
  if (!_registered) return;
  Handlers(false);
  _registered = false;
  CashOutMangerBool = false;
  instance.Reset();
  // A manager made again later starts with no forms counted.
  FormCount = 0;
}

Util::DateTime CashOutManger::getDataTimeNetwork() const {
  if (_clock->Started()) return Util::DateTimeUtil::LongTimeStampToDateTime(_clock->NowMilliseconds());
  return Util::DateTimeUtil::Now();
}

int64_t CashOutManger::getTimestampNetwork() const {
  const int64_t ms = _clock->NowMilliseconds();
  // Whole seconds, rounded down: 1999 ms gives 1. A result of 0 means not known yet to
  // RequestServerTime.
  return ms > 0 ? ms / 1000 : 0;
}

void CashOutManger::OpenCashOutView(const MessageEntity*) {
  // The status is read afresh on each call, so a repeated message can switch the module on or off.
  // INITING keeps it off but already asks for the server time, so the answer may be there when a
  // later call finds JEX_OPEN.
  switch (JexNS::JexApi::GetJexStatus()) {
    case JexNS::JexStatus::NOT_INIT:
      Log("SDK 还没初始化");
      CashOutBool = false;
      break;
    case JexNS::JexStatus::INITING:
      Log("SDK 正在初始化");
      CashOutBool = false;
      RequestServerTime();
      break;
    case JexNS::JexStatus::JEX_OPEN:
      Log("SDK 返现开启");
      CashOutBool = true;
      RequestServerTime();
      break;
    case JexNS::JexStatus::JEX_CLOSE:
      Log("SDK 被风控了");
      CashOutBool = false;
      break;
  }
  const platform::Node* screen = _cashOutView.Get();
  // The cash-out screen stands for all four views: if it already has the wanted state, none is
  // touched. When it is absent, the others are set on each call.
  if (!screen || screen->ActiveSelf() != CashOutBool) {
    Show(_flyCash, CashOutBool, "flying cash");
    Show(_cashOutView, CashOutBool, "cash-out screen");
    Show(_Iphone12View, CashOutBool, "phone-prize entry");
    Show(_onlineOften, CashOutBool, "online-time reward");
  }
  if (CashOutBool) OpenSignViewOncePerDay();
  SaveTimeleftStamp();
}

void CashOutManger::RequestServerTime() {
  // Returns if the time is known or a request is under way, so repeated status checks don't send a
  // second one. Both callbacks clear _timeRequested; a path that left it set would block further
  // requests from this manager.
  if (getTimestampNetwork() > 0 || _timeRequested) return;
  _timeRequested = true;
  JexNS::JexApi::GetTimestampFromNetwork(
      [this](int seconds) {
        _timeRequested = false;
        OnServerTime(seconds);
      },
      [this](int64_t code, const std::string& message) {
        // The device clock stays; the next "OpenCashOutView" asks again.
        _timeRequested = false;
        Log("GetTimestampFromNetwork code:" + std::to_string(code) + " errorMsg:" + message);
      },
      Life());
}

void CashOutManger::OnServerTime(int64_t seconds) {
  // The first valid answer wins. Zero, negative and later values are dropped, so a running clock
  // isn't set again.
  if (seconds <= 0 || _clock->Started()) return;
  _clock->Start(Util::DateTimeUtil::DateTimeToLongTimeStamp(Util::DateTimeUtil::GetTime(seconds)), Life());
  Log("GetTimestampFromNetwork timeStr:" + Util::DateTimeUtil::Format(getDataTimeNetwork()));
  // OpenCashOutView may have saved a stamp before the answer came; this call runs once the clock
  // has started.
  SaveTimeleftStamp();
}

void CashOutManger::SaveTimeleftStamp() {
  if (_timeleftSaveStamp) _timeleftSaveStamp();
}

void CashOutManger::OpenSignViewOncePerDay() {
  const Util::DateTime now = getDataTimeNetwork();
  // With no stored date the screen opens. A day count below 1 keeps it shut, and that covers a
  // negative count too.
  if (auto last = CashOutDates::Read(PreferenceKeys::CashOutSignViewDay);
      last && CashOutDates::CalendarDays(*last, now) < 1)
    return;
  CashOutDates::Write(PreferenceKeys::CashOutSignViewDay, now);
  Show(_signView, true, "sign-in screen");
}

void CashOutManger::OpenAmazonView(const MessageEntity*) {
  if (CashOutBool) Show(_amazonView, true, "gift-card screen");
}

void CashOutManger::OpenSignView(const MessageEntity*) {
  if (CashOutBool) Show(_signView, true, "sign-in screen");
}

void CashOutManger::OpenPaypalView(const MessageEntity*) {
  if (!CashOutBool) return;
  auto& prefs = platform::Prefs();
  if (prefs.GetInt(kPaypalViewKey, 0) == 0) {
    if (_timeleftIsOpen && !_timeleftIsOpen()) {
      Show(_timeleftView, true, "time-left screen");
      return;
    }
    prefs.SetInt(kPaypalViewKey, 1);
  }
  Show(_paypalView, true, "cash screen");
}

void CashOutManger::OpenRecvieView(const MessageEntity* entity) {
  auto& state = CashOutInstance::Instance();
  // A request of the cash-out state that is not shown is answered as not credited, so its caller
  // goes on and the next receipt can open.
  auto refuse = [&state](const std::string& why) {
    Log("OpenRecvieView dropped: " + why);
    if (state.IsRecvieViewPending() && !state.IsRecvieViewShown()) state.RecvieViewFinish(false);
  };
  if (!CashOutBool) return refuse("the module is off");
  auto currency = CashOutPayload::Text(entity, 0);
  auto eventName = CashOutPayload::Text(entity, 1);
  if (!currency || !eventName) return refuse("no currency or event in the message");
  _isNextLevel = CashOutPayload::Bool(entity, 2).value_or(false);
  if (_isRecvieView) return refuse("a receipt is showing (" + *currency + " " + *eventName + ")");
  if (!_RecvieView) return refuse("no receipt screen in the scene");
  _isRecvieView = true;
  // Set before the screen is activated, so the receipt can read them as it appears.
  CurrencyType = *currency;
  CurrencyState = *eventName;
  // Notes whether this receipt answers the request waiting in the cash-out state. If so,
  // RecvieViewFinish passes the result on to it; otherwise that handler just frees the way for the
  // next receipt.
  _receiptOfInstance = state.IsRecvieViewPending() && !state.IsRecvieViewShown();
  if (_receiptOfInstance) state.MarkRecvieViewShown();
  _RecvieView->SetActive(true);
}

void CashOutManger::RecvieViewFinish(const MessageEntity* entity) {
  // Handled even after the module switched off: a dropped finish would keep every receipt shut.
  if (!_isRecvieView) {
    Log("RecvieViewFinish ignored: no receipt is showing");
    return;
  }
  const bool credited = CashOutPayload::Bool(entity, 0).value_or(false);
  // Both flags are cleared before the cash-out state is told. If its reaction opens the next
  // receipt at once, OpenRecvieView doesn't refuse it.
  _isRecvieView = false;
  const bool ofInstance = std::exchange(_receiptOfInstance, false);
  Log("-----------------CanShowResult Start---------------------");
  if (ofInstance) CashOutInstance::Instance().RecvieViewFinish(credited);
  Log("-----------------CanShowResult End---------------------");
}

void CashOutManger::ReasureChestsAnim(const MessageEntity*) {
  Show(_cash, true, "treasure-chest panel");
  if (_reasureChestsAnim) _reasureChestsAnim(node());
}

void CashOutManger::OnCashOutFormCount(const MessageEntity* entity) {
  const auto opened = CashOutPayload::Bool(entity, 0);
  if (!opened) {
    Log("CashOutFormCount without its flag");
    return;
  }
  bool changed = false;
  if (auto form = CashOutPayload::Id(entity, 1)) {
    // Forms with an id are kept in a set, so a repeated open or close changes nothing. Forms
    // without one are merely counted, and their close at zero is ignored. Example: form 7 opens
    // (1), opens again (no change), a form without id opens (2), 7 closes (1), the other closes
    // (0).
    changed = *opened ? _openForms.insert(*form).second : _openForms.erase(*form) > 0;
  } else if (*opened || _anonymousForms > 0) {
    _anonymousForms += *opened ? 1 : -1;
    changed = true;
  }
  if (!changed) return;
  FormCount = static_cast<int>(_openForms.size()) + _anonymousForms;
  Log("***********" + std::to_string(FormCount));
  // Raised on each change, even on the last close. There GameStart follows, so it has to stay
  // second for the game to end up running.
  RaiseGameEvent(::ToolUtil::EventEnum::GamePause);
  if (FormCount == 0) RaiseGameEvent(::ToolUtil::EventEnum::GameStart);
}

}  // namespace Velnora
