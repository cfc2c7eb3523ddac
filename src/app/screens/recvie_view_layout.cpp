/*
 * Builds the receipt screen: one panel for cash, one for gift cards, a third offering both, and
 * the two balances above them. The parts are stored in a single RecvieView, whose arrays and lists
 * are told apart by position, cash before gift card. BuildRecvieView therefore has to make the
 * panels in a fixed order, as each one appends to the same lists. Panels, claim buttons and "x2"
 * badges start hidden, and the buttons get no action here.
 */
#include "app/screens/recvie_view_layout.h"

#include <string>

#include "app/screens/game_band.h"
#include "app/screens/widgets.h"
#include "content/screen_palette.h"
#include "platform/engine/button.h"
#include "platform/engine/edge_anchor.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/resources.h"
#include "platform/engine/text.h"
#include "rewards/recvie_view.h"
#include "util/localization/language_tool.h"

using platform::Color;
using platform::Node;
using namespace screens;

namespace {

using content::screen_palette::kBadgeRed;
using content::screen_palette::kCashGreen;
using content::screen_palette::kGold;
constexpr platform::Vec2 kPanel{600, 660};

// How one currency looks. The name becomes a node's name or the end of one, and the icon is a
// sprite's name; both are plain pointers, here always to string literals.
struct Theme {
  const char* name;
  const char* icon;
  Color amount;
};

// "+0.50" with the "x2" badge as its first child.
platform::WeakRef<platform::Text> Amount(Node* parent, platform::Vec2 at, Color color, int size) {
  platform::Text* label = Label("money", parent, "+0", at, size, color, {420, 110});
  // Has to stay the label's first child: SecondOffer reaches it as Child(0) to move it.
  Node* badge = Picture("double", label->node(), "button_red", {175, 40}, {96, 60});
  Label("x2", badge, "x2", {0, 2}, 32, Color::White(), {96, 60});
  badge->SetActive(false);
  return label;
}

// A claim button; `advert` marks it with the advert tag.
Node* Claim(const char* name, Node* parent, platform::Vec2 at, bool advert) {
  Node* button = ButtonNode(name, parent, advert ? "button_orange" : "button_green", at, {340, 96}, "Claim",
                            [] {});
  if (advert) {
    Node* tag = Picture("ad", button, "rounded", {-166, 40}, {70, 40});
    tag->GetComponent<platform::Image>()->color = kBadgeRed;
    Label("AD", tag, "AD", {0, 1}, 24, Color::White(), {70, 40});
  }
  // Both claim buttons of a panel are put in the same place, so each starts hidden until one is
  // chosen.
  button->SetActive(false);
  return button;
}

// Made by hand since ButtonNode would add a picture, and this button is words alone. The callers
// pass -330 - 60 = -390, which places it below the panel's lower edge.
Node* NoThanks(Node* parent, float y) {
  Node* button = Node::Create("CloseBtn", parent);
  button->localPosition = {0, y, 0};
  button->AddComponent<platform::RectSize>(300.0f, 60.0f);
  button->AddComponent<platform::Button>();
  Label(Keyed("Text", "No, thanks"), button, "No, thanks", {0, 0}, 30, Color{0.9f, 0.9f, 1, 0.85f},
        {300, 60});
  return button;
}

// One receipt panel: the title, the currency's picture, the amount, the claim pair and the way to the
// second-currency offer.
Node* ReceiptPanel(Node* screen, const Theme& theme, Velnora::RecvieView* view, int direct, int advert) {
  // The two indices say where the claim buttons go in _redeemBtn: cash uses 0 and 2, gift card 1
  // and 3, so the advert button lies two after the direct one.
  Node* panel = Node::Create(theme.name, screen);
  Picture("panel", panel, "panel", {0, 0}, kPanel)->GetComponent<platform::Image>()->raycastTarget = true;
  Ribbon(panel, "Congratulations!", {0, kPanel.y / 2 - 10}, kPanel.x * 0.8f, 38);
  Picture("icon", panel, theme.icon, {0, 120}, {200, 200});
  // Appended, like the bonus and close buttons below, so the entry's index is the order of the
  // calls: the cash panel has to be built before the gift-card one.
  view->_money.push_back(Amount(panel, {0, -40}, theme.amount, 84));
  view->_redeemBtn[direct] = Claim("ClaimBtn", panel, {0, -160}, false);
  view->_redeemBtn[advert] = Claim("ClaimAdBtn", panel, {0, -160}, true);
  Node* bonus = ButtonNode("AllBtn", panel, "button_purple", {0, -265}, {340, 76}, "Bonus Reward", [] {});
  Node* tag = Picture("ad", bonus, "rounded", {-168, 30}, {62, 34});
  tag->GetComponent<platform::Image>()->color = kBadgeRed;
  Label("AD", tag, "AD", {0, 1}, 20, Color::White(), {62, 34});
  view->_allBtn.push_back(bonus);
  view->_colseBtn.push_back(NoThanks(panel, -kPanel.y / 2 - 60));
  panel->SetActive(false);
  return panel;
}

// The second-currency offer: both amounts side by side, the one of the other currency filled in.
Node* SecondOffer(Node* screen, Velnora::RecvieView* view) {
  Node* panel = Node::Create("AllUI", screen);
  Picture("panel", panel, "panel", {0, 0}, kPanel)->GetComponent<platform::Image>()->raycastTarget = true;
  Ribbon(panel, "Bonus Reward", {0, kPanel.y / 2 - 10}, kPanel.x * 0.8f, 38);
  const Theme themes[] = {{"cash", "cash", kCashGreen}, {"gift", "gift_card", kGold}};
  for (int i = 0; i < 2; ++i) {
    // Cards of 250 centred at 140 to either side leave 30 between them and 35 to the panel's
    // edges.
    const float x = i == 0 ? -140.0f : 140.0f;
    Picture(std::string("card") + themes[i].name, panel, "card", {x, 40}, {250, 330});
    Picture(std::string("icon") + themes[i].name, panel, themes[i].icon, {x, 110}, {150, 150});
    platform::WeakRef<platform::Text> amount = Amount(panel, {x, -40}, themes[i].amount, 56);
    // Amount makes its label 420 wide for a panel with a single sum; here it would run into the
    // other card, so it is cut to fit the card's 250.
    amount->node()->GetComponent<platform::RectSize>()->width = 240;
    // At its usual 175 the badge would begin 127 from the card's centre, outside the half width of
    // 125. At 80 it covers 32 to 128 and sits on the card's corner.
    amount->node()->Child(0)->localPosition = {80, 50, 0};
    view->_allPPText[i] = amount;
  }
  view->_allRedeemBtn[0] = Claim("ClaimBtn", panel, {0, -210}, false);
  view->_allRedeemBtn[1] = Claim("ClaimAdBtn", panel, {0, -210}, true);
  // The third close button in the list, after those of the two receipt panels.
  view->_colseBtn.push_back(NoThanks(panel, -kPanel.y / 2 - 60));
  panel->SetActive(false);
  return panel;
}

// The two balances above the panels; their icons are where the coins fly. They lie over the game's
// level bar and cover it to its ends, so that no part of it peeks out beside them; on a tall screen
// they follow it to the top edge.
void Balances(Node* screen, Velnora::RecvieView* view) {
  Node* row = EdgeArea("Balances", screen, platform::EdgeAnchor::Edge::Top);
  const Theme themes[] = {{"cash", "cash", kCashGreen}, {"gift", "gift_card", kGold}};
  for (int i = 0; i < 2; ++i) {
    const float x = i == 0 ? -160.0f : 160.0f;
    // Pills of 300 centred at 160 to either side reach from -310 to 310, with 20 between them.
    // Their height is the level bar's own constant, so they move along with it.
    Node* pill = Picture(std::string("Balance") + themes[i].name, row, "card", {x, band::kLevelBarY},
                         {300, 96});
    view->MovePos[i] = Picture("icon", pill, themes[i].icon, {-100, 0}, {64, 64});
    platform::Text* text = Label("amount", pill, "$0", {35, 0}, 38, themes[i].amount, {200, 60});
    (i == 0 ? view->_usdText : view->_amazonText) = text;
  }
}

}  // namespace

// Answers the view on a node that is still inactive; the caller decides when to show it.
Velnora::RecvieView* BuildRecvieView(Node* parent) {
  Node* screen = Node::Create("RecvieView", parent);
  screen->SetActive(false);  // wakes when first shown, with its parts set
  DimLayer(screen, 0.7f);
  auto* view = screen->AddComponent<Velnora::RecvieView>();
  view->_light = Picture("light", screen, "glow", {0, 60}, {900, 900});
  Balances(screen, view);
  view->_payPalRecvie = ReceiptPanel(screen, {"PayPalRecvie", "cash", kCashGreen}, view, 0, 2);
  view->_AmazonRecvie = ReceiptPanel(screen, {"AmazonRecvie", "gift_card", kGold}, view, 1, 3);
  // Has to come after both receipt panels, since it appends to the close buttons they began.
  view->_allUI = SecondOffer(screen, view);
  // A picture that is not among the resources is left out, so the list may hold fewer than three,
  // even none, and an index does not stand for a fixed picture.
  for (const char* name : {"star", "particle", "coin"})
    if (platform::Resources::HasSprite(name)) view->Ribbons.push_back(platform::Resources::Sprite(name));
  screen->AddComponent<Velnora::ToolUtil::LanguageTool>();
  return view;
}
