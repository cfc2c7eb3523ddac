#include "app/screens/cash_out_layout.h"

#include "app/screens/currency_screen_layout.h"
#include "app/screens/game_band.h"
#include "app/screens/widgets.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_manger.h"
#include "cashout/cash_out_ribbon.h"
#include "cashout/cash_out_view.h"
#include "cashout/currency_view.h"
#include "platform/engine/canvas.h"
#include "platform/engine/edge_anchor.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "util/localization/language_tool.h"
#include "util/localization/rtl_mirror.h"

using platform::Node;
using namespace screens;

namespace {

// Above the game screen, below the toasts and the advert overlays.
constexpr int kCanvasOrder = 100;
constexpr platform::Color kBalanceText{0.2f, 0.35f, 0.1f, 1};
constexpr platform::Color kGiftText{0.45f, 0.2f, 0.05f, 1};

Node* Slot(const char* name, Node* parent) {
  Node* slot = Node::Create(name, parent);
  slot->SetActive(false);
  return slot;
}

// A balance pill: an icon, a caption and the amount; the whole pill is the button.
Node* BalanceButton(const char* name, Node* strip, float x, const char* icon, const char* caption,
                    platform::Color textColor, platform::WeakRef<platform::Text>& amount) {
  // Starts below its place; the screen moves it up when it starts.
  Node* button = ButtonNode(name, strip, "card", {x, -30}, {250, 84}, "", [] {});
  Picture("icon", button, icon, {-88, 0}, {64, 64});
  Label(Keyed("caption", caption), button, caption, {30, 22}, 20, {0.45f, 0.45f, 0.55f, 1}, {170, 28});
  amount = Label("amount", button, "0", {30, -8}, 36, textColor, {170, 46});
  return button;
}

Velnora::CashOutView* BuildStrip(Node* root) {
  Node* strip = Node::Create(Velnora::CashOutInstance::kCashOutViewName, root);
  strip->localPosition = {0, band::kStripY, 0};
  strip->AddComponent<Velnora::ToolUtil::LanguageTool>();
  auto* view = strip->AddComponent<Velnora::CashOutView>();
  view->_paypalBtn = BalanceButton("PaypalBtn", strip, -215, "cash", "Cash", kBalanceText, view->_usdText);
  view->_amazonBtn = BalanceButton("AmazonBtn", strip, 55, "gift_card", "Gift Card", kGiftText,
                                   view->_amazonText);
  view->paypalVec3 = {-215, 0, 0};
  view->amazonVec3 = {55, 0, 0};
  // The sign-in button with a turning glow behind it.
  Node* sign = ButtonNode("SignBtn", strip, nullptr, {265, -30}, {100, 100}, "", [] {});
  Node* glow = Picture("ribbon", sign, "glow", {0, 0}, {130, 130});
  glow->AddComponent<Velnora::CashOutRibbon>();
  Picture("icon", sign, "chest", {0, 4}, {76, 76});
  view->_signBtn = sign;
  view->signVec3 = {265, 0, 0};
  strip->SetActive(false);  // shown when the module switches on
  return view;
}

}  // namespace

CashOutScreens CashOutScreens::Build() {
  CashOutScreens screens;
  Node* root = Node::Create("CashOutCanvas");
  root->AddComponent<platform::Canvas>();
  root->sortingOrder = kCanvasOrder;
  // Every screen of the module, the strip and the entries beside it, mirrored together in Arabic.
  root->AddComponent<Velnora::ToolUtil::RtlMirror>();
  root->AddComponent<Velnora::CashOutInstance>();
  screens.root = root;
  // In drawing order: the strip, the flying cash, the phone prize (its entry beside the strip and its
  // panel), then the currency screens, then the reward screens over everything.
  // The strip and the flying cash keep to the top bar on a tall screen; their own moves are inside.
  Node* top = EdgeArea("TopArea", root, platform::EdgeAnchor::Edge::Top);
  screens.cashOutView = BuildStrip(top);
  screens.currencyFlySlot = Slot(Velnora::CashOutInstance::kCurrencyFlyName, top);
  screens.iphone12Slot = Slot(Velnora::CashOutInstance::kIphone12Name, root);
  screens.paypalView = BuildCurrencyScreen(root, CurrencyScreenKind::Cash);
  screens.amazonView = BuildCurrencyScreen(root, CurrencyScreenKind::GiftCard);
  screens.rewardsSlot = Slot("Rewards", root);

  Node* holder = Node::Create(Velnora::CashOutInstance::kManagerName, root);
  holder->SetActive(false);  // wakes once its screens are set
  auto* manager = holder->AddComponent<Velnora::CashOutManger>();
  manager->_cashOutView = screens.cashOutView->node();
  manager->_paypalView = screens.paypalView->node();
  manager->_amazonView = screens.amazonView->node();
  manager->_Iphone12View = screens.iphone12Slot;
  manager->_flyCash = screens.currencyFlySlot;
  holder->SetActive(true);
  screens.manager = manager;
  return screens;
}
