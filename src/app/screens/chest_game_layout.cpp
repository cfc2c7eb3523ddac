/*
 * Builds the node tree of the chest game: a popup with a row of chests, and a separate trigger
 * that sits on the cash-out strip. BuildChestGame creates the popup first, fills it from a small
 * table of chest kinds, and hands the chests, start point and close button to the game component.
 * Each chest also gets the balance icons of the strip, so the strip should be built before this
 * runs. The game component is returned, while the trigger node comes back through the reference
 * parameter.
 */
#include <string>

#include "app/screens/bonus_screens_layout.h"
#include "app/screens/cash_out_layout.h"
#include "app/screens/game_band.h"
#include "app/screens/widgets.h"
#include "cashout/cash_out_form_count.h"
#include "cashout/cash_out_view.h"
#include "content/screen_palette.h"
#include "platform/engine/button.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "rewards/reasure_chest.h"
#include "rewards/reasure_chest_btn.h"
#include "rewards/reasure_chest_mrg.h"

using platform::Color;
using platform::Node;
using namespace screens;

namespace {

using content::screen_palette::kCashGreen;
using content::screen_palette::kGold;
using content::screen_palette::kInk;

constexpr platform::Vec2 kPanel{680, 620};
// Chests stand 160 apart, so a width of 146 leaves gaps of 14, and four of them reach from -313 to
// 313, inside the panel's 340 on either side.
constexpr platform::Vec2 kChest{146, 184};
constexpr float kRowY = 10;

// Looks the icon up by the child name "icon" that the strip's balance buttons use; renaming it
// there breaks this lookup. Gives null when there is no strip or no button.
platform::Node* BalanceIcon(CashOutScreens& screens, bool cash) {
  if (!screens.cashOutView) return nullptr;
  platform::Node* button = (cash ? screens.cashOutView->_paypalBtn : screens.cashOutView->_amazonBtn).Get();
  return button ? button->FindChild("icon") : nullptr;
}

struct ChestKind {
  Velnora::CurrencyType type;
  Velnora::CurrencyState state;
  const char* event;
};

// The currency type picks the amount's colour and the picture; state and event are only passed on
// to the view.
Velnora::ReasureChest* Chest(Node* row, int index, const ChestKind& kind, CashOutScreens& screens) {
  const bool cash = kind.type == Velnora::CurrencyType::USD;
  Node* chest = ButtonNode("Chest" + std::to_string(index), row, "card",
                           {-240 + 160 * static_cast<float>(index), 0}, kChest, "", [] {});
  auto* amount = Label("Money", chest, "0.00", {0, -50}, 34, cash ? kCashGreen : kGold, {140, 50});
  // The picture of what the chest holds goes with the amount (both hidden while face down).
  Picture("icon", amount->node(), cash ? "cash" : "gift_card", {0, 80}, {84, 84});
  // A square of 156, wider than the card but not as tall. It starts inactive, so a newly built
  // chest shows its amount.
  Node* lid = Picture("Lid", chest, "chest", {0, 0}, {kChest.x + 10, kChest.x + 10});
  lid->SetActive(false);
  auto* view = chest->AddComponent<Velnora::ReasureChest>();
  view->_type = kind.type;
  view->_state = kind.state;
  view->_currencyState = kind.event;
  view->_moneyText = amount;
  view->_reasureChestImg = lid;
  // Coin and MovePos share one order, cash first and gift card second. A MovePos entry is null
  // when BalanceIcon finds nothing.
  view->Coin = {Art("cash"), Art("gift_card")};
  view->MovePos = {BalanceIcon(screens, true), BalanceIcon(screens, false)};
  return view;
}

// The trigger on the cash-out strip, at the band's right end beside the phone-prize entry: a chest
// with a glow while a game can start, the wait over its foot otherwise (clear of the combo panel).
Node* Trigger(CashOutScreens& screens) {
  Node* strip = screens.cashOutView ? screens.cashOutView->node() : screens.root;
  Node* holder = Node::Create("ReasureChestBtn", strip);
  // The strip itself sits at band::kStripY, so subtracting that places the holder at height
  // band::kY in the strip's parent.
  holder->localPosition = {band::kChestX, band::kY - band::kStripY, 0};
  Node* glow = Picture("ready", holder, "glow", {0, 0}, {130, 130});
  Node* button = ButtonNode("Btn", holder, "chest", {0, 0}, {92, 92}, "", [] {});
  // Dark ink: it stands on the light game background.
  auto* wait = Label("Wait", holder, "", {0, -40}, 20, kInk, {100, 28});
  auto* trigger = holder->AddComponent<Velnora::ReasureChestBtn>();
  trigger->_chestBtn = button->GetComponent<platform::Button>();
  trigger->_timeText = wait;
  trigger->_readyMark = glow;
  return holder;
}

}  // namespace

Velnora::ReasureChestMrg* BuildChestGame(Node* parent, CashOutScreens& screens, Node*& trigger) {
  Node* popup = Popup("ReasureChestMrg", parent, "Lucky Chests", kPanel);
  popup->AddComponent<Velnora::CashOutFormCount>();
  // Popup must supply a child with this name: the chest row, the start point, the close button and
  // the hint are parented to it.
  Node* box = popup->FindChild("viewbox");
  Node* row = Node::Create("Chests", box);
  row->localPosition = {0, kRowY, 0};
  Node* start = Node::Create("StartPos", box);
  // At y = -310 - 120 = -430, which is 120 beyond the panel's lower edge.
  start->localPosition = {0, -kPanel.y / 2 - 120, 0};
  // Order is left to right on screen, cash and gift card alternating. The loop below indexes this
  // table up to kChests, so it needs at least that many entries.
  const ChestKind kinds[] = {{Velnora::CurrencyType::USD, Velnora::CurrencyState::BoxPP1, "BoxPP1"},
                             {Velnora::CurrencyType::Amazon, Velnora::CurrencyState::BoxAM1, "BoxAM1"},
                             {Velnora::CurrencyType::USD, Velnora::CurrencyState::BoxPP2, "BoxPP2"},
                             {Velnora::CurrencyType::Amazon, Velnora::CurrencyState::BoxAM2, "BoxAM2"}};
  auto* game = popup->AddComponent<Velnora::ReasureChestMrg>();
  for (int i = 0; i < Velnora::ReasureChestMrg::kChests; ++i)
    game->_reasureChests.emplace_back(Chest(row, i, kinds[i], screens));
  game->_startpos = start;
  game->_hopY = 220;
  Node* close = ButtonNode("CloseBtn", box, "close_button", {kPanel.x / 2 - 40, kPanel.y / 2 - 10}, {76, 76},
                           "", [] {});
  game->_closeBtn = close->GetComponent<platform::Button>();
  // What the row asks of the player: each chest opens after a rewarded advert.
  Node* hint = Node::Create("hint", box);
  // The icon spans -200 to -140 and the text box -130 to 210, so the pair is roughly centred under
  // the chests.
  hint->localPosition = {0, -kPanel.y / 2 + 70, 0};
  Picture("ad", hint, "icon_ad", {-170, 0}, {60, 60});
  Label(Keyed("text", "Pick a chest"), hint, "Pick a chest", {40, 0}, 32, kInk, {340, 56});
  // Hangs on the strip rather than in the popup, so hiding the popup does not hide it.
  trigger = Trigger(screens);
  return game;
}
