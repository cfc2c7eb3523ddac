#pragma once
// A currency screen (cash or gift card): the balance, the item list, the item's condition panel and
// the account entry, wired by the module's messages.
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "util/message_center.h"

namespace platform {
class Text;
}

namespace Velnora {

class CurrencyTypeView;
class CurrencyConditionView;
class CurrencyCashView;

class CurrencyView : public platform::Behaviour {
 public:
  enum class CurrencyType { Currency_USD = 0, Currency_Amazon = 1 };
  static constexpr const char* TAG = "<Velnora>  CurrencyView";

  CurrencyType _cashOutCurrency = CurrencyType::Currency_USD;
  platform::WeakRef<CurrencyTypeView> _currency1;
  platform::WeakRef<CurrencyConditionView> _currency2;
  platform::WeakRef<CurrencyCashView> _currencyLogin;
  platform::WeakRef<platform::Text> _myCashText;
  float _myCash = 0.0f;
  std::string _currencyType;  // "" until first shown
  int _moneyIndex = 0;

  // "PayPal" or "Amazon", from `_cashOutCurrency`.
  std::string CurrencyId() const;
  // After a rewarded advert: counts it in the item's order queue, then moves the item on.
  void CurrencyIsUnlocking(int index);
  // Moves a requested item on without counting an advert (when the list is shown).
  void RecheckItem(int index);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnClickCurrencyBtn(const ToolUtil::MessageEntity* entity);
  void OpenCurrencyConditionView(const ToolUtil::MessageEntity* entity);
  void OnClickRedeemBtn(const ToolUtil::MessageEntity* entity);
  void OnCurrencyIsUnlocking(const ToolUtil::MessageEntity* entity);
  void CloseCurrency(const ToolUtil::MessageEntity* entity);
  void OnRefreshCash(const ToolUtil::MessageEntity* entity);
  void Handlers(bool add);
  void ShowBalance();
  bool Visible() const;
  void OpenCondition(int index);
};

}  // namespace Velnora
