#pragma once
// The item list of a currency screen: one button per redemption item, 470 units apart in a scroll
// area, archived items left out (button names keep the item's index). After each rewarded advert
// it has every item of its currency re-checked, whether or not the screen was opened in this run.
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/vec3.h"
#include "redeem/jex_item.h"
#include "util/message_center.h"

namespace Velnora {

class CurrencyBtn;
class CurrencyView;
class CurrencyCountDown;

class CurrencyTypeView : public platform::Behaviour {
 public:
  static constexpr const char* TAG = "<Velnora>  Currency1  ";
  static constexpr float kButtonSpacing = 470.0f;
  static constexpr int kArchiveDays = 30;

  platform::NodeRef _closeBtn;
  platform::WeakRef<CurrencyBtn> _currencyBtn;  // the template, first child of the list
  platform::Vec3 _currencyPos;                  // where the last button went
  std::vector<JexNS::JexItem> _jexitemList;
  std::string _currencyType;
  platform::WeakRef<CurrencyView> _currencyView;
  platform::WeakRef<CurrencyCountDown> _currencyCountDown;
  platform::NodeRef _list;     // the scroll content holding the buttons
  platform::NodeRef _viewbox;  // what scales in and out

  void SetJexitemList(const std::string& T);
  // After a rewarded advert: every item of the currency is re-checked.
  void CurrencyIsUnlocking();
  void OnClickCloseBtn();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnSendReviewByItem(const ToolUtil::MessageEntity* entity);
  void OnIsTimeType(const ToolUtil::MessageEntity* entity);
  void Handlers(bool add);
  CurrencyView* Owner();
  // The currency's items, loaded when the screen has not been shown yet.
  const std::vector<JexNS::JexItem>& Items();
  void ArchiveOldPayouts();
  void PlaceButtons();
};

}  // namespace Velnora
