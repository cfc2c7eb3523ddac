/*
 * Builds the scrolling list of redemption items for one currency and keeps their stored task state
 * moving. SetJexitemList reloads the items, places a button for each one not archived and has the
 * owning CurrencyView recheck them all. Message handlers and the check registered with
 * CashOutInstance walk the same items through Items(), which loads them on demand. Item state
 * lives in the preference keys addressed by currency and index, so an index must keep meaning the
 * same item.
 */
#include "cashout/currency_type_view.h"

#include "cashout/cash_out_dates.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_item_keys.h"
#include "cashout/cash_out_pop.h"
#include "cashout/cash_out_sounds.h"
#include "cashout/currency_btn.h"
#include "cashout/currency_count_down.h"
#include "cashout/currency_view.h"
#include "platform/engine/button.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/scroll_area.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"

namespace Velnora {

void CurrencyTypeView::Handlers(bool add) {
  using ToolUtil::DelMessageDelivery;
  using ToolUtil::MessageCenter;
  // Removal rebuilds these delegates from the same object and method and relies on them comparing
  // equal to the ones registered, so both branches must use the same pairs.
  const auto review = DelMessageDelivery::Of(this, &CurrencyTypeView::OnSendReviewByItem);
  const auto time = DelMessageDelivery::Of(this, &CurrencyTypeView::OnIsTimeType);
  auto& views = CashOutInstance::Instance()._currencyTypeViews;
  const auto check = CashOutInstance::CurrencyCheck::Of(this, &CurrencyTypeView::CurrencyIsUnlocking);
  if (add) {
    MessageCenter::AddMsgListener(CashOutInfo::SendReviewByItem, review);
    MessageCenter::AddMsgListener(CashOutInfo::IsTimeType, time);
    views.push_back(check);
  } else {
    MessageCenter::RemoveMsgListener(CashOutInfo::SendReviewByItem, review);
    MessageCenter::RemoveMsgListener(CashOutInfo::IsTimeType, time);
    std::erase(views, check);
  }
}

void CurrencyTypeView::Awake() { Handlers(true); }
void CurrencyTypeView::OnDestroy() { Handlers(false); }

void CurrencyTypeView::Start() {
  if (platform::Node* close = _closeBtn.Get())
    if (auto* button = close->GetComponent<platform::Button>())
      button->AddListener([this] { OnClickCloseBtn(); }, Life());
}

void CurrencyTypeView::OnEnable() { CashOutPop::In(_viewbox.Get(), 0.5f, 0.5f); }

CurrencyView* CurrencyTypeView::Owner() {
  if (!_currencyView) _currencyView = node()->GetComponentInParent<CurrencyView>();
  return _currencyView.Get();
}

// Loads lazily, taking the currency from the owner if none is set. A failed load leaves the list
// empty, so the next call tries again.
const std::vector<JexNS::JexItem>& CurrencyTypeView::Items() {
  if (_jexitemList.empty()) {
    if (_currencyType.empty())
      if (CurrencyView* owner = Owner()) _currencyType = owner->CurrencyId();
    if (auto items = JexNS::JexApi::GetAllItems(_currencyType)) _jexitemList = std::move(*items);
  }
  return _jexitemList;
}

void CurrencyTypeView::ArchiveOldPayouts() {
  const auto now = CashOutDates::Now();
  for (int i = 0; i < static_cast<int>(_jexitemList.size()); ++i) {
    const CashOutItemKeys keys(_currencyType, i);
    if (keys.TaskText() != CashOutItemKeys::kPaidOut) continue;
    auto stamped = CashOutDates::Read(keys.ReviewTime());
    // The comparison is strict: an item stamped exactly 30 days ago stays listed. An item without
    // a readable stamp is left as it is.
    if (stamped && now > *stamped + std::chrono::days(kArchiveDays)) keys.SetTask(CashOutItemKeys::kArchived);
  }
}

void CurrencyTypeView::SetJexitemList(const std::string& T) {
  ArchiveOldPayouts();
  CurrencyBtn* templ = _currencyBtn.Get();
  platform::Node* list = _list.Get();
  if (!templ || !list) return;
  // Removes the old copies from the last child down to index 1, so the remaining indices stay
  // valid. Child 0 is the template and must survive, because the new buttons are cloned from it.
  for (size_t k = list->ChildCount(); k > 1; --k) platform::Node::Destroy(list->Child(k - 1));
  _currencyType = T;
  // Cleared before loading, so a failed load shows an empty list and not the items of the previous
  // currency.
  _jexitemList.clear();
  if (auto items = JexNS::JexApi::GetAllItems(T)) _jexitemList = std::move(*items);
  PlaceButtons();
  if (CurrencyView* owner = Owner())
    for (int i = 0; i < static_cast<int>(_jexitemList.size()); ++i) owner->RecheckItem(i);
}

// Expects the template and the list to exist, which SetJexitemList has checked. If item 1 of four
// is archived, the shown indices are 0, 2 and 3: the content becomes 1410 high and the buttons sit
// 0, 470 and 940 below the template's position, named "0", "2" and "3".
void CurrencyTypeView::PlaceButtons() {
  CurrencyBtn* templ = _currencyBtn.Get();
  platform::Node* list = _list.Get();
  platform::Node* first = templ->node();
  std::vector<int> shown;
  for (int i = 0; i < static_cast<int>(_jexitemList.size()); ++i)
    if (CashOutItemKeys(_currencyType, i).TaskText() != CashOutItemKeys::kArchived) shown.push_back(i);
  // Nothing to list, or everything archived: not even the template shows.
  first->SetActive(!shown.empty());
  if (auto* size = list->GetComponent<platform::RectSize>())
    size->height = kButtonSpacing * static_cast<float>(shown.size());
  if (shown.empty()) return;
  const platform::Vec3 top = first->localPosition;
  for (size_t k = 0; k < shown.size(); ++k) {
    const int index = shown[k];
    // The template itself serves as the first button, so only the second and later ones are
    // cloned.
    platform::Node* button = k == 0 ? first : platform::Node::Instantiate(first, list);
    button->SetName(std::to_string(index));
    button->localPosition = {top.x, top.y - kButtonSpacing * static_cast<float>(k), top.z};
    _currencyPos = button->localPosition;
    button->GetComponent<CurrencyBtn>()->SetMoneyText(_currencyType, _jexitemList[index].value, index);
  }
  if (auto* scroll = list->Parent() ? list->Parent()->GetComponent<platform::ScrollArea>() : nullptr)
    scroll->SetScroll({0, 0});
}

void CurrencyTypeView::CurrencyIsUnlocking() {
  CurrencyView* owner = Owner();
  if (!owner) return;
  const int count = static_cast<int>(Items().size());
  for (int i = 0; i < count; ++i) owner->CurrencyIsUnlocking(i);
}

void CurrencyTypeView::OnSendReviewByItem(const ToolUtil::MessageEntity*) {
  const auto now = CashOutDates::Now();
  const int count = static_cast<int>(Items().size());
  for (int i = 0; i < count; ++i) {
    const CashOutItemKeys keys(_currencyType, i);
    // Each such message writes the stamp afresh, so the 30 days before archiving count from the
    // latest one.
    if (keys.TaskText() == CashOutItemKeys::kPaidOut) CashOutDates::Write(keys.ReviewTime(), now);
  }
}

void CurrencyTypeView::OnIsTimeType(const ToolUtil::MessageEntity*) {
  if (!_currencyCountDown) return;
  const int count = static_cast<int>(Items().size());
  for (int i = 0; i < count; ++i) {
    const CashOutItemKeys keys(_currencyType, i);
    // The task text must be a date before its stamp is handed to the countdown; when SetTime
    // answers true, the item goes back to open.
    if (CashOutItemKeys::IsDate(keys.TaskText()) && CurrencyCountDown::SetTime(keys.Stamp()))
      keys.ResetToOpen();
  }
}

void CurrencyTypeView::OnClickCloseBtn() {
  CashOutSounds::Click();
  // The parent is what gets hidden, or this node when it has none. Hiding happens in the callback,
  // leaving the box active for its closing animation.
  platform::Node* screen = node()->Parent() ? node()->Parent() : node();
  CashOutPop::Out(
      _viewbox.Get(), [screen] { screen->SetActive(false); }, Life());
}

}  // namespace Velnora
