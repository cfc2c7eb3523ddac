#pragma once
// The buy screen: one prop for 30 coins, or for a rewarded advert.
#include "platform/engine/behaviour.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

class BuyView : public platform::Behaviour {
 public:
  static constexpr int CoinCost = 30;
  static constexpr int HammerDefult = 1;
  static constexpr int Dec1Defult = 1;
  static constexpr int Add2Defult = 1;

  platform::Image* BuySprite = nullptr;
  platform::Text* Count = nullptr;
  platform::Text* BuyCostNum = nullptr;

  void UpdateBuyView();
  void OnClickBuyBtn();
  void OnClickAdBtn();
  void OnClickClose();
  void CloseBuyView();
  bool AdInProgress() const { return _adInProgress; }

  void OnEnable() override;

 private:
  static bool KnownProp();
  void GiveProp();
  bool _adInProgress = false;
  // A purchase has been made; the screen is on its way out.
  bool _done = false;
};
