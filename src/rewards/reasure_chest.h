#pragma once
// One chest of the chest game: when shown it asks the redeem rules for its own reward and shows the
// amount; tapped while face down it asks for a rewarded advert, then reveals and credits that same
// decision. A tap disables the chest until the advert has ended, so one decision is credited once.
#include <array>
#include <string>

#include "cashout/currency_state.h"
#include "cashout/currency_type.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/vec3.h"
#include "redeem/can_show_result.h"

namespace platform {
class Button;
class Text;
struct Sprite;
}  // namespace platform

namespace Velnora {

class ReasureChestMrg;

class ReasureChest : public platform::Behaviour {
 public:
  std::array<platform::NodeRef, 2> MovePos;       // coin targets: [0] cash balance, [1] gift-card balance
  std::array<const platform::Sprite*, 2> Coin{};  // coin pictures: [0] cash, [1] gift card
  static constexpr const char* TAG = "<Velnora>  ReasureChest";
  CurrencyType _type = CurrencyType::USD;
  std::string _currencyType;
  CurrencyState _state = CurrencyState::BoxPP1;
  std::string _currencyState;  // the event the chest asks the rules for
  JexNS::CanShowResult _canShowResult;
  platform::WeakRef<platform::Text> _moneyText;
  platform::WeakRef<platform::Button> _reasureChestBtn;
  platform::Vec3 _selfPos{0, 0, 0};
  platform::NodeRef _reasureChestImg;  // the closed lid, shown while face down

  // Face down (lid shown, amount hidden) or open.
  void SetFaceDown(bool down);
  void SetTappable(bool tappable);
  void OnClickChest();

  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  void GetRedeem();
  void Reveal();
  static void Missed(const platform::WeakRef<ReasureChest>& self, const char* toast);
};

}  // namespace Velnora
