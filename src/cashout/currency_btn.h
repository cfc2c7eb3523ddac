#pragma once
// One redemption item on a currency screen's list: its price, and the lock once it is paid out.
// The list copies the template button for every item; a copy finds its own parts by name:
//   Money (the price text)  Lock (shown when paid out)  and a Button on the object itself.
#include <memory>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "util/message_center.h"

namespace platform {
class Text;
class Button;
}  // namespace platform

namespace Velnora {

class CurrencyBtn : public platform::Behaviour {
 public:
  platform::WeakRef<platform::Text> _moneyText;
  platform::WeakRef<platform::Button> _currencyBtn;
  std::string _currencyType;
  float _money = 0.0f;
  bool _isOnClick = false;
  bool _isOnClick2 = false;  // tapping allowed
  int _moneyIndex = -1;
  platform::NodeRef _Lock;

  void SetMoneyText(const std::string& T, float money, int index);
  // Locked when the item is paid out; otherwise tappable.
  void IsOnClick();
  void OnClick();

  void Awake() override;
  void OnDestroy() override;
  std::unique_ptr<platform::Component> Clone() const override { return std::make_unique<CurrencyBtn>(); }

 private:
  void OnIsCurrencyBtnOnClick(const ToolUtil::MessageEntity* entity);
  void OnLanguage(const ToolUtil::MessageEntity* entity);
  void Handlers(bool add);
  void Bind();
  bool _bound = false;
};

}  // namespace Velnora
