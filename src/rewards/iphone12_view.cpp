/*
 * Runs the entry button of the phone prize and turns four messages into actions on the shopping
 * form, the order's advert count and the button itself. Start wires the click and registers the
 * handlers, which stay until OnDestroy, so messages are handled even while the node is inactive.
 * The other views are held weakly and looked up at each use.
 */
#include "rewards/iphone12_view.h"

#include <utility>

#include "cashout/cash_out_info.h"
#include "cashout/cash_out_payload.h"
#include "cashout/cash_out_sounds.h"
#include "cashout/currency_cash_view.h"
#include "platform/core/random.h"
#include "platform/engine/button.h"
#include "platform/engine/node.h"
#include "platform/engine/tween.h"
#include "platform/store/preference_store.h"
#include "rewards/iphone12_panel.h"
#include "util/log_utility.h"
#include "util/message_center.h"

namespace Velnora {

namespace {
constexpr const char* kRetiredKey = "IPhone12JexItem";
constexpr const char* kOrderAdKey = "OrderDeliveryShowAD";
}  // namespace

// One table serves adding and removing, so each name is removed with the same method it was added
// with. `_registered` lets OnDestroy skip the removal if Start never ran.
void Iphone12View::Handlers(bool add) {
  using ToolUtil::MessageCenter;
  using Handler = ToolUtil::DelMessageDelivery;
  const std::pair<const char*, void (Iphone12View::*)(const ToolUtil::MessageEntity*)> table[] = {
      {CashOutInfo::OpenShoppingView, &Iphone12View::OpenShoppingView},
      {CashOutInfo::OnClickRedeemBtn, &Iphone12View::OnClickRedeemBtn},
      {CashOutInfo::AddOrderDeliveryShowAD, &Iphone12View::AddOrderDeliveryShowAD},
      {CashOutInfo::SetIphone12View, &Iphone12View::SetIphone12View},
  };
  for (const auto& [name, method] : table) {
    if (add)
      MessageCenter::AddMsgListener(name, Handler::Of(this, method));
    else
      MessageCenter::RemoveMsgListener(name, Handler::Of(this, method));
  }
  _registered = add;
}

void Iphone12View::Start() {
  _rotation = {0, 0, 10};
  if (platform::Button* button = _iphoneBtn.Get()) {
    StartCoroutine(Wiggle());
    if (platform::Node* holder = button->node()->Parent())
      platform::Tweens::LocalMove(holder, _iphone12Vec3, 0.5f)->SetEase(platform::Ease::OutBack);
    button->AddListener(
        [this] {
          CashOutSounds::Click();
          if (Iphone12Panel* panel = _iphoneView.Get()) panel->node()->SetActive(true);
        },
        Life());
  }
  Handlers(true);
}

void Iphone12View::OnEnable() {
  // The mark is read at each enabling, so a node switched on again after retirement switches
  // itself straight off.
  if (platform::Prefs().GetInt(kRetiredKey, 0) != 0) node()->SetActive(false);
}

void Iphone12View::OnDestroy() {
  if (_registered) Handlers(false);
}

platform::Routine Iphone12View::Wiggle() {
  while (true) {
    // The loop has no end of its own. The button is looked up afresh each round, so a lost one
    // only skips the punch.
    if (platform::Button* button = _iphoneBtn.Get())
      platform::Tweens::PunchRotation(button->node(), _rotation, 0.5f, 10, 1.0f);
    co_await platform::Wait(platform::Random::Range(2, 4));
  }
}

void Iphone12View::OpenShoppingView(const ToolUtil::MessageEntity*) {
  CurrencyCashView* shopping = _shoppingView.Get();
  if (!shopping) return;
  if (Iphone12Panel::OrderPlaced()) {
    LogUtility::instance.Log("<Velnora>  Iphone12View a phone order is already placed; no second one");
    return;
  }
  // In phone mode before it shows, so it fills itself from the phone order's stored entries.
  shopping->SetIPhone12JexItem();
  shopping->node()->SetActive(true);
}

// Passes the message on only while the panel is visible; otherwise it is ignored here.
void Iphone12View::OnClickRedeemBtn(const ToolUtil::MessageEntity* entity) {
  if (Iphone12Panel* panel = _iphoneView.Get(); panel && panel->node()->ActiveInHierarchy())
    OpenShoppingView(entity);
}

void Iphone12View::AddOrderDeliveryShowAD(const ToolUtil::MessageEntity*) {
  auto& prefs = platform::Prefs();
  // A completed order counts no more (its congratulation shows once).
  if (!prefs.HasKey(kOrderAdKey) || prefs.GetInt(kRetiredKey, 0) != 0) return;
  // The key's presence marks a running order, not its value: a stored 0 becomes 1, while a missing
  // key is never created here. The new count is stored before the panel redraws from it.
  prefs.SetInt(kOrderAdKey, prefs.GetInt(kOrderAdKey, 0) + 1);
  if (Iphone12Panel* panel = _iphoneView.Get()) panel->SetOrderDeliveryShowAD();
}

void Iphone12View::SetIphone12View(const ToolUtil::MessageEntity* entity) {
  // The outer test asks whether the payload holds a bool at all: false hides the button, an absent
  // value changes nothing.
  if (auto visible = CashOutPayload::Bool(entity, 0))
    if (platform::Button* button = _iphoneBtn.Get()) button->node()->SetActive(*visible);
}

}  // namespace Velnora
