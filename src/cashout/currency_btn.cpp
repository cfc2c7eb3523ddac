/*
 * Runs one amount button of a redemption list. SetMoneyText fills it for a currency, amount and
 * item index, then IsOnClick reads the item's saved state and either locks the button or lets it
 * be clicked. A click goes out as a message carrying the node's name. Messages from elsewhere make
 * it read the state again or change its picture.
 */
#include "cashout/currency_btn.h"

#include "cashout/cash_out_info.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_item_keys.h"
#include "cashout/cash_out_sounds.h"
#include "platform/engine/button.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "util/localization/language_mgr.h"

namespace Velnora {
namespace {
constexpr const char* kLanguageChanged = "AmendInitLanguageTool";
}  // namespace

void CurrencyBtn::Handlers(bool add) {
  using ToolUtil::DelMessageDelivery;
  using ToolUtil::MessageCenter;
  const auto click = DelMessageDelivery::Of(this, &CurrencyBtn::OnIsCurrencyBtnOnClick);
  const auto language = DelMessageDelivery::Of(this, &CurrencyBtn::OnLanguage);
  if (add) {
    MessageCenter::AddMsgListener(CashOutInfo::IsCurrencyBtnOnClick, click);
    MessageCenter::AddMsgListener(kLanguageChanged, language);
  } else {
    MessageCenter::RemoveMsgListener(CashOutInfo::IsCurrencyBtnOnClick, click);
    MessageCenter::RemoveMsgListener(kLanguageChanged, language);
  }
}

void CurrencyBtn::Awake() { Bind(); }

// Also before it wakes: a copy made while its list is still being shown wakes only after it is set.
void CurrencyBtn::Bind() {
  // SetMoneyText and Awake both come here, in either order; without this guard the click and
  // message handlers would be added twice.
  if (_bound) return;
  _bound = true;
  if (platform::Node* money = node()->FindChild("Money")) _moneyText = money->GetComponent<platform::Text>();
  _Lock = node()->FindChild("Lock");
  _currencyBtn = node()->GetComponent<platform::Button>();
  if (auto* button = _currencyBtn.Get()) button->AddListener([this] { OnClick(); }, Life());
  Handlers(true);
}

void CurrencyBtn::OnDestroy() {
  if (_bound) Handlers(false);
}

void CurrencyBtn::SetMoneyText(const std::string& T, float money, int index) {
  Bind();
  // Cleared so that the IsOnClick call below can enable the button again. The currency and index
  // must also be set before that call, as they form the item's key.
  _isOnClick = false;
  _currencyType = T;
  _money = money;
  _moneyIndex = index;
  if (auto* text = _moneyText.Get()) text->text = CashOutInstance::Instance().ShowCashText(money, 0);
  if (auto* button = _currencyBtn.Get()) button->interactable = true;
  if (platform::Node* lock = _Lock.Get()) lock->SetActive(false);
  // The picture depends on the currency just set, so the language handler is called directly; it
  // does not read its message.
  OnLanguage(nullptr);
  IsOnClick();
  ToolUtil::MessageCenter::DispatchMessage(CashOutInfo::CurrencyIsUnlocking,
                                           ToolUtil::MessageEntity(std::nullopt, node()->Name()));
}

void CurrencyBtn::IsOnClick() {
  // A redeemed item shows the lock and takes no clicks. The lock is hidden again only by
  // SetMoneyText, not by a later state change.
  if (CashOutItemKeys(_currencyType, _moneyIndex).StateValue() == CashOutItemKeys::kRedeemed) {
    if (platform::Node* lock = _Lock.Get()) lock->SetActive(true);
    if (auto* button = _currencyBtn.Get()) button->interactable = false;
    _isOnClick2 = false;
    return;
  }
  // Clicks are enabled once per SetMoneyText; further calls leave the flags as they are.
  if (!_isOnClick) {
    _isOnClick = true;
    _isOnClick2 = true;
  }
}

void CurrencyBtn::OnClick() {
  CashOutSounds::Click();
  if (_isOnClick2)
    ToolUtil::MessageCenter::DispatchMessage(CashOutInfo::OnClickCurrencyBtn,
                                             ToolUtil::MessageEntity(std::nullopt, node()->Name()));
}

void CurrencyBtn::OnIsCurrencyBtnOnClick(const ToolUtil::MessageEntity*) {
  // A hidden button keeps its old state until the next such message or SetMoneyText.
  if (node()->ActiveInHierarchy()) IsOnClick();
}

void CurrencyBtn::OnLanguage(const ToolUtil::MessageEntity*) {
  auto* image = node()->GetComponent<platform::Image>();
  // A currency other than "Amazon" gets the P1 picture. If the picture is not found, the present
  // one stays.
  const auto* picture = ToolUtil::LanguageMgr::Instance()->GetImg(_currencyType == "Amazon" ? "P2/Bg_001"
                                                                                            : "P1/Bg_001");
  if (image && picture) image->sprite = picture;
}

}  // namespace Velnora
