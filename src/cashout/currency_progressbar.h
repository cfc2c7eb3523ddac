#pragma once
// One requirement of a redemption item as a bar: its caption group, "now/target" and the fill.
// Its parts are found by name below its own object, so a copy of the template bar finds its own:
//   Fill (image)  Value (text)  Type0/Money  Type0/Level  Type1/Text  Type2/Text
// Each Set... clears the bar, shows its group and answers whether the requirement is met.
#include <array>
#include <memory>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"

namespace platform {
class Text;
class Image;
}  // namespace platform

namespace Velnora {

class CurrencyProgressbar : public platform::Behaviour {
 public:
  static constexpr const char* TAG = "<Velnora>  CurrencyProgressbar";
  static constexpr float kFillSeconds = 0.5f;

  bool SetCurrencyMoney(const std::string& T, float value);  // balance of T reaches value
  bool SetActiveDay(int value);                              // days active
  bool SetShowAdNumber(int value);                           // every rewarded advert ever
  bool SetShowAdNumber(int showAd, int value);               // adverts counted by the caller
  bool SetLevel(int value);                                  // the player level shown ("QuorrinLevel")
  // Fill 0 and every caption group hidden.
  void SetAllText();

  std::unique_ptr<platform::Component> Clone() const override {
    return std::make_unique<CurrencyProgressbar>();
  }

 private:
  void Bind();
  bool Show(int group, platform::Text* caption, const std::string& captionText, const std::string& nowText,
            const std::string& targetText, float now, float target);
  bool Count(int group, platform::Text* caption, int now, int target);

  platform::WeakRef<platform::Text> _progressbarText;
  std::array<platform::NodeRef, 3> _textType;
  platform::WeakRef<platform::Text> _currencyMoneyText;
  platform::WeakRef<platform::Text> _activeDayText;
  platform::WeakRef<platform::Text> _parShowAdNumbeText;
  platform::WeakRef<platform::Text> _iphone12Text;
  platform::WeakRef<platform::Image> _rogressbarImg;
};

}  // namespace Velnora
