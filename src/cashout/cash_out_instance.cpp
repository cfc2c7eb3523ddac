/*
 * Ties the cash-out module's scene object to three jobs: carrying one reward receipt from request
 * to end, keeping reward decisions until they are taken, and turning amounts into display text. A
 * receipt starts in OpenRecvieView, which stores the caller's actions and sends a message, and
 * ends in RecvieViewFinish, which clears that state and runs one of them. Amounts pass from
 * ShowCashText through GeneralFormat to NumFormat, which either rounds them or shortens them with
 * a suffix. Child objects are looked up on demand through references that are searched again once
 * empty.
 */
#include "cashout/cash_out_instance.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "cashout/cash_out_info.h"
#include "cashout/cash_out_manger.h"
#include "cashout/cash_out_view.h"
#include "platform/core/decimal_text.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/tween.h"
#include "redeem/jex_api.h"
#include "util/log_utility.h"
#include "util/message_center.h"

namespace Velnora {
namespace {

constexpr const char* kTag = "<Velnora>  CashOutInstance ";

void Log(const std::string& text) { LogUtility::instance.Log(kTag + text); }

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Rounds the positional decimal text `digits` (no sign) to `decimals` places, halves away from zero.
std::string RoundHalfAway(const std::string& digits, int decimals) {
  // Works on characters, so no binary fraction disturbs the halves. "9.995" at 2 places: the first
  // dropped digit is 5, the kept digits "999" carry to "000", a leading 1 makes "1000", and the
  // point goes back in for "10.00".
  size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
  if (whole.empty()) whole = "0";
  bool roundUp = static_cast<int>(fraction.size()) > decimals && fraction[decimals] >= '5';
  fraction.resize(decimals, '0');
  std::string all = whole + fraction;
  if (roundUp) {
    int i = static_cast<int>(all.size()) - 1;
    for (; i >= 0; --i) {
      if (all[i] == '9') {
        all[i] = '0';
      } else {
        ++all[i];
        break;
      }
    }
    // The carry ran off the front, so every digit was a 9 and is now 0; the number grows by one
    // digit.
    if (i < 0) all.insert(all.begin(), '1');
  }
  std::string out = all.substr(0, all.size() - decimals);
  if (decimals > 0) out += "." + all.substr(all.size() - decimals);
  return out;
}

// "#.##" / "#.#" of value / divisor for a whole value: trailing zeros of the fraction dropped.
std::string ShortFraction(int value, int divisor) {
  std::string text = std::to_string(value / divisor);
  std::string fraction = std::to_string(value % divisor);
  // The remainder loses its leading zeros as a number, so they are put back before the trailing
  // ones go: 105 / 100 gives "5", then "05", then "1.05", while 120 / 100 gives "1.2". A remainder
  // below the divisor is never wider than the padding.
  fraction.insert(fraction.begin(), (divisor == 100 ? 2 : 1) - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return fraction.empty() ? text : text + "." + fraction;
}

}  // namespace

CashOutInstance& CashOutInstance::Instance() {
  static platform::WeakRef<CashOutInstance> known;
  // An object already being destroyed can still be reached through the reference, so it is treated
  // as gone and a search follows.
  if (CashOutInstance* live = known.Get(); live && !live->IsDestroying()) return *live;
  CashOutInstance* found = platform::Engine::Instance().SceneRoot()->GetComponentInChildren<CashOutInstance>(
      true);
  if (!found) found = platform::Node::Create("CashOutInstance")->AddComponent<CashOutInstance>();
  known = found;
  return *found;
}

CashOutManger* CashOutInstance::CashOutMrg() {
  if (!_cashOutMrg)
    if (platform::Node* child = node()->FindDeep(kManagerName))
      _cashOutMrg = child->GetComponent<CashOutManger>();
  return _cashOutMrg.Get();
}

CashOutView* CashOutInstance::CashOut() {
  if (!_cashOutView)
    if (platform::Node* child = node()->FindDeep(kCashOutViewName))
      _cashOutView = child->GetComponent<CashOutView>();
  return _cashOutView.Get();
}

platform::Node* CashOutInstance::ChildNamed(platform::NodeRef& cache, const char* name) {
  // A child that is not found leaves the cache empty, so the deep search runs again on the next
  // call and finds a child added later.
  if (!cache) cache = node()->FindDeep(name);
  return cache.Get();
}

platform::Node* CashOutInstance::Iphone12() { return ChildNamed(_iphone12View, kIphone12Name); }
platform::Node* CashOutInstance::CurrencyFly() { return ChildNamed(_currencyFlyCash, kCurrencyFlyName); }

void CashOutInstance::SetIcon(float y) {
  for (const auto& icon : Icons)
    if (platform::Node* target = icon.Get()) platform::Tweens::LocalMoveY(target, y, 0.5f);
}

void CashOutInstance::SetNextLevel() {
  if (CashOutManger* manager = CashOutMrg()) manager->SetNextLevel();
}

void CashOutInstance::CloseCashOutView() {
  if (!CashOutManger::CashOutBool) return;
  if (CashOutView* view = CashOut()) view->node()->SetActive(false);
  if (platform::Node* phone = Iphone12()) phone->SetActive(false);
  if (platform::Node* fly = CurrencyFly()) fly->SetActive(false);
}

void CashOutInstance::OpenRecvieView(const std::string& currency, const std::string& eventName,
                                     Action succeCall, Action noAdCall, Action record) {
  // Checked before anything is stored; otherwise a second request would replace the actions of the
  // receipt still running.
  if (_isRecvieView) {
    Log("OpenRecvieView ignored, a receipt is pending: " + currency + " " + eventName);
    return;
  }
  if (!CashOutManger::CashOutBool) {
    Log("OpenRecvieView ignored, cash-out is off: " + currency + " " + eventName);
    return;
  }
  _succeCall = std::move(succeCall);
  _noAdCall = std::move(noAdCall);
  _record = std::move(record);
  // Set before the message goes out, so a handler that runs during the dispatch already finds the
  // receipt pending and its actions in place.
  _isRecvieView = true;
  _isShown = false;
  ToolUtil::MessageCenter::DispatchMessage(CashOutInfo::OpenRecvieView,
                                           ToolUtil::MessageEntity(std::nullopt, currency, eventName, false));
}

JexNS::CanShowResult CashOutInstance::UpcomingDecision(const std::string& currency,
                                                       const std::string& eventName) {
  // Nothing to keep before the rules are there.
  if (JexNS::JexApi::GetJexStatus() != JexNS::JexStatus::JEX_OPEN)
    return JexNS::JexApi::ShowCollectWithEvent(currency, eventName);
  const float balance = JexNS::JexApi::GetCash(currency);
  const auto key = std::make_pair(currency, eventName);
  if (auto kept = _decisions.find(key); kept != _decisions.end()) {
    // Exact comparison is intended: both values come from GetCash, and any change at all makes the
    // decision stale. One drawn at a balance of 10 is reused at 10 and dropped at 12.
    if (kept->second.balance == balance) return kept->second.decision;
    _decisions.erase(kept);
  }
  JexNS::CanShowResult decision = JexNS::JexApi::ShowCollectWithEvent(currency, eventName);
  Log("decision for " + currency + " " + eventName + ": " + decision.ToString());
  // A refusal is not kept: the next chance is decided anew.
  if (decision.canShow) _decisions[key] = {decision, balance};
  return decision;
}

JexNS::CanShowResult CashOutInstance::TakeDecision(const std::string& currency,
                                                   const std::string& eventName) {
  // Going through UpcomingDecision hands the receipt the same decision a button has shown, as long
  // as the balance is unchanged. The result is a copy, so erasing the entry does not touch it.
  JexNS::CanShowResult decision = UpcomingDecision(currency, eventName);
  _decisions.erase(std::make_pair(currency, eventName));
  return decision;
}

void CashOutInstance::RecvieViewFinish(bool isSucce) {
  // Everything of this receipt is taken first, so an action that opens the next receipt keeps its own.
  Action succeCall = std::exchange(_succeCall, nullptr);
  Action noAdCall = std::exchange(_noAdCall, nullptr);
  // A record that TakeCreditRecord has not collected by now is dropped without running.
  _record = nullptr;
  // Cleared before the action runs, or an OpenRecvieView call made from inside it would be ignored
  // as a second request.
  _isRecvieView = false;
  _isShown = false;
  Action& chosen = isSucce ? succeCall : noAdCall;
  if (chosen) chosen();
}

std::string CashOutInstance::GeneralFormat(float value) {
  if (!std::isfinite(value)) return "0";
  char buffer[48];
  // One digit plus six decimals gives the 7 significant digits. 12.5 prints as "1.250000e+01": the
  // mantissa becomes "1250000", the exponent 1, and the point goes after two digits for
  // "12.50000", later trimmed to "12.5".
  std::snprintf(buffer, sizeof(buffer), "%.6e", static_cast<double>(std::fabs(value)));
  // buffer: d.dddddde±XX
  std::string mantissa;
  mantissa += buffer[0];
  mantissa.append(buffer + 2, 6);
  int exponent = std::atoi(buffer + 9);
  std::string text;
  if (exponent >= 0) {
    // All seven digits lie before the point, so zeros fill the rest: 12345678 has mantissa
    // "1234568" and exponent 7, giving "12345680".
    if (exponent + 1 >= static_cast<int>(mantissa.size())) {
      text = mantissa + std::string(exponent + 1 - mantissa.size(), '0');
    } else {
      text = mantissa.substr(0, exponent + 1) + "." + mantissa.substr(exponent + 1);
    }
  } else {
    text = "0." + std::string(-exponent - 1, '0') + mantissa;
  }
  // Only a fraction may lose its zeros; without this test "12345680" would shrink to "1234568".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (value < 0 && text != "0") text.insert(text.begin(), '-');
  return text;
}

std::string CashOutInstance::ShowCashText(float cash, int decimals) {
  // Written as a negated test so that NaN also ends as "0". This path leaves the text behind
  // LastCashText as it was.
  if (!(cash > 0.0f)) return "0";
  _cash = GeneralFormat(cash);
  return NumFormat(_cash, decimals);
}

float CashOutInstance::ShownCash(float cash, int decimals) {
  const std::string text = ShowCashText(cash, decimals);
  float shown = 0.0f;
  // A suffix letter means the text is a shortened amount that cannot be read back, as with "123K"
  // for 123456, so the full amount is returned.
  if (text.find_first_not_of("0123456789.") != std::string::npos) return cash;
  if (!platform::DecimalText::ToFloat(text, shown)) return cash;
  return shown;
}

std::string CashOutInstance::NumFormat(const std::string& num, int decimals) {
  bool negative = !num.empty() && num[0] == '-';
  std::string magnitude = negative ? num.substr(1) : num;
  std::string whole = magnitude.substr(0, magnitude.find('.'));
  if (decimals < 0) decimals = 0;
  if (whole.size() <= 5) {
    float value = 0.0f;
    if (!platform::DecimalText::ToFloat(magnitude, value) || !std::isfinite(value)) {
      Log("NumFormat: not a number: " + num);
      return "0";
    }
    std::string text = RoundHalfAway(GeneralFormat(value), decimals);
    // Rounding can leave nothing but zeros, and then the sign is dropped: "-0.4" at 0 decimals
    // shows "0", not "-0".
    bool zero = text.find_first_not_of("0.") == std::string::npos;
    return negative && !zero ? "-" + text : text;
  }
  if (!AllDigits(whole)) {
    Log("NumFormat: not a number: " + num);
    return "0";
  }
  const int length = static_cast<int>(whole.size());
  const int q = length / 3;
  const int r = length % 3;
  // At least 6 digits arrive here, so the index starts at 0. 6 digits give q 2, r 0 and "K"; 7
  // give q 2, r 1 and "M"; 9 give q 3, r 0 and again "M".
  const int symbolIndex = r == 0 ? q - 2 : q - 1;
  // With 11 suffixes this is reached from 37 whole digits on, and the digits are then shown in
  // full.
  if (symbolIndex >= static_cast<int>(symbol.size())) {
    Log("NumFormat: beyond the last suffix: " + num);
    return negative ? "-" + whole : whole;
  }
  // The digits after the third are cut, not rounded, and `decimals` plays no part: 1999999 becomes
  // "1.99M".
  const int v = std::stoi(whole.substr(0, 3));
  std::string text = r == 0 ? std::to_string(v) : (r == 1 ? ShortFraction(v, 100) : ShortFraction(v, 10));
  text += symbol[symbolIndex];
  return negative ? "-" + text : text;
}

void CashOutInstance::CurrencyIsUnlocking() {
  auto views = _currencyTypeViews;  // a view may register another while it re-checks
  for (const auto& view : views) view();
}

}  // namespace Velnora
