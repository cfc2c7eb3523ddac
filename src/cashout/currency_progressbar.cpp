/*
 * Shows one requirement as a caption, a "now/target" text and an animated fill, and reports
 * whether it is met. Each public setter binds the widgets, reads its current value unless the
 * caller passes it, and goes through Show, the integer ones by way of Count. Show resets the bar
 * first, so one bar can be reused for a different requirement.
 */
#include "cashout/currency_progressbar.h"

#include "cashout/cash_out_instance.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"

namespace Velnora {
namespace {

platform::Text* TextAt(platform::Node* root, const char* path) {
  platform::Node* node = root->Find(path);
  return node ? node->GetComponent<platform::Text>() : nullptr;
}

}  // namespace

void CurrencyProgressbar::Bind() {
  // The fill image stands for the whole set of lookups: once it is found, later calls return here.
  // Without a "Fill" node the lookups run again on each call.
  if (_rogressbarImg) return;
  platform::Node* root = node();
  if (platform::Node* fill = root->Find("Fill")) _rogressbarImg = fill->GetComponent<platform::Image>();
  _progressbarText = TextAt(root, "Value");
  for (int group = 0; group < 3; ++group) _textType[group] = root->Find("Type" + std::to_string(group));
  _currencyMoneyText = TextAt(root, "Type0/Money");
  _iphone12Text = TextAt(root, "Type0/Level");
  _activeDayText = TextAt(root, "Type1/Text");
  _parShowAdNumbeText = TextAt(root, "Type2/Text");
}

void CurrencyProgressbar::SetAllText() {
  Bind();
  if (auto* fill = _rogressbarImg.Get()) {
    // A fill tween still running from the previous requirement would overwrite the zero set below.
    platform::Tweens::Kill(fill, false);
    fill->fillAmount = 0;
  }
  for (auto& group : _textType)
    if (platform::Node* node = group.Get()) node->SetActive(false);
}

bool CurrencyProgressbar::Show(int group, platform::Text* caption, const std::string& captionText,
                               const std::string& nowText, const std::string& targetText, float now,
                               float target) {
  SetAllText();
  if (platform::Node* node = _textType[group].Get()) node->SetActive(true);
  // Group 0 holds both the money and the level caption; only the one in use shows.
  for (auto* label : {_currencyMoneyText.Get(), _iphone12Text.Get()})
    if (label && group == 0) label->node()->SetActive(label == caption);
  if (caption) caption->text = captionText;
  if (auto* value = _progressbarText.Get()) value->text = nowText + "/" + targetText;
  // A target of 0 or less counts as a full bar, which also avoids dividing by zero. For example,
  // 30 of 50 animates to 0.6.
  if (auto* fill = _rogressbarImg.Get())
    platform::Tweens::Fill(fill, target > 0 ? now / target : 1.0f, kFillSeconds);
  return now >= target;
}

// Uses the bare target as the caption: now 30 and target 50 give "50", the value "30/50" and the
// result false.
bool CurrencyProgressbar::Count(int group, platform::Text* caption, int now, int target) {
  const std::string targetText = std::to_string(target);
  return Show(group, caption, targetText, std::to_string(now), targetText, static_cast<float>(now),
              static_cast<float>(target));
}

bool CurrencyProgressbar::SetCurrencyMoney(const std::string& T, float value) {
  // Bind has to come before the call to Show, because the caption pointer is read while the
  // arguments are built.
  Bind();
  const float balance = JexNS::JexApi::GetCash(T);
  auto& state = CashOutInstance::Instance();
  const std::string price = state.ShowCashText(value, 0);
  // The raw amounts decide the result and the fill; the formatted texts are only for display.
  return Show(0, _currencyMoneyText.Get(), "$" + price, state.ShowCashText(balance, 2), price, balance,
              value);
}

bool CurrencyProgressbar::SetActiveDay(int value) {
  Bind();
  const int now = JexNS::JexApi::GetDayActive();
  return Count(1, _activeDayText.Get(), now, value);
}

bool CurrencyProgressbar::SetShowAdNumber(int value) {
  return SetShowAdNumber(JexNS::JexApi::GetShowAdNumber(), value);
}

bool CurrencyProgressbar::SetShowAdNumber(int showAd, int value) {
  Bind();
  return Count(2, _parShowAdNumbeText.Get(), showAd, value);
}

bool CurrencyProgressbar::SetLevel(int value) {
  Bind();
  const int now = platform::Prefs().GetInt("QuorrinLevel", 0);
  return Count(0, _iphone12Text.Get(), now, value);
}

}  // namespace Velnora
