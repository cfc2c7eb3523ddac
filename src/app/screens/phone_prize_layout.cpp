/*
 * Builds the phone-piece prize: an entry button that slides in along the top band, the panel with
 * its check-in, spin and tasks, a pop-up for gained pieces and a window for the completed order.
 * The helpers create nodes and store them in the fields of one Iphone12Panel, so that component
 * has to exist before they run. The buttons made here get empty handlers; they are only handed
 * over to the components that hold them. BuildPhonePrize hides the finished screen and then links
 * the panel with the entry and the account view.
 */
#include <cmath>
#include <string>

#include "app/screens/bonus_screens_layout.h"
#include "app/screens/cash_out_layout.h"
#include "app/screens/currency_screen_layout.h"
#include "app/screens/game_band.h"
#include "app/screens/widgets.h"
#include "cashout/cash_out_form_count.h"
#include "cashout/cash_out_view.h"
#include "cashout/currency_cash_view.h"
#include "content/screen_palette.h"
#include "platform/engine/button.h"
#include "platform/engine/edge_anchor.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/scroll_area.h"
#include "platform/engine/text.h"
#include "rewards/iphone12_panel.h"
#include "rewards/iphone12_view.h"
#include "rewards/lucky_spin.h"
#include "rewards/phone_order_done_view.h"
#include "util/localization/language_mgr.h"
#include "util/localization/language_tool.h"

using platform::Color;
using platform::Node;
using namespace screens;

namespace {

// The panel keeps its top where the ribbon fits below the screen's edge and ends above the advert
// banner on the design's phone (1334 high, the banner 100): its picture is shorter than its frame
// and sits higher in it.
constexpr platform::Vec2 kPanel{680, 1260};
// The picture loses twice this in height and moves up by it once: 1260 - 2 * 55 = 1150 high,
// centred 55 up. Its top therefore stays at 630, while its bottom rises from -630 to -520.
constexpr float kPanelLift = 55;
using content::screen_palette::kCashGreen;
using content::screen_palette::kDim;
using content::screen_palette::kInk;
// With kViewY as its centre the scroll window spans 210 down to -500. That keeps it below the
// order window, which ends at 265, and above the picture's bottom edge at -520; a change to either
// number has to keep both gaps.
constexpr float kViewHeight = 710;
constexpr float kViewY = -145;
// Has to hold the three sections that BuildPhonePrize stacks from the top. The task rows come
// last: a sixth would end at -765, just inside the lower edge at -780, and a seventh would need a
// taller content.
constexpr float kContentHeight = 1560;

// A bar of the panel's full width (730 units, as the panel measures it) drawn at `scale`: the
// background, the fill growing from the left, and a text on top. Answers the fill.
platform::RectSize* Bar(Node* parent, const char* name, platform::Vec2 at, float scale,
                        platform::Text** text) {
  Node* holder = Picture(name, parent, "bar_bg", at, {Velnora::Iphone12Panel::kBarWidth, 62});
  // The whole bar is scaled, so the fill can be sized in kBarWidth units at any scale. At 0.5 a
  // bar of 730 units covers 365 in its parent, and the text of size 40 looks like 20.
  holder->localScale = {scale, scale, 1};
  Node* fill = Picture("fill", holder, "bar_fill", {-Velnora::Iphone12Panel::kBarWidth / 2, 0}, {0, 62});
  auto* rect = fill->GetComponent<platform::RectSize>();
  // With the pivot on the fill's left edge, and that edge at the bar's left end, a larger width
  // grows to the right only. The width starts at 0, an empty bar.
  rect->pivot = {0, 0.5f};
  *text = Label("text", holder, "", {0, 0}, 40, Color::White(), {Velnora::Iphone12Panel::kBarWidth, 62});
  return rect;
}

// Fills the part above the scroll window, which stays in place while the sections below it move.
// Positions count from the centre of the box.
void Header(Velnora::Iphone12Panel* panel, Node* box) {
  Picture("Phone", box, "phone", {-240, 450}, {120, 150});
  Node* piece = Picture("Piece", box, "phone_piece", {-70, 480}, {56, 56});
  panel->MovePos = piece;
  panel->Img = Art("phone_piece");
  panel->_puzzleAmountText = Label("Pieces", box, "0", {40, 480}, 40, kInk, {160, 56});
  // Bar gives its text out through a plain pointer, so a local receives it before the panel's
  // field does.
  platform::Text* fillText = nullptr;
  panel->_fillImg = Bar(box, "PieceBar", {40, 410}, 0.5f, &fillText);
  panel->_fillText = fillText;
  Node* order = ButtonNode("AcquireBtn", box, "button_green", {225, 470}, {200, 66}, "Order now", [] {});
  panel->_acquireBtn = order->GetComponent<platform::Button>();
  // The order window: its countdown and the adverts watched towards the target.
  Node* window = Picture("OrderDeliveryTime", box, "card", {0, 320}, {620, 110});
  Label(Keyed("queue", "Order queue"), window, "Order queue", {-200, 22}, 26, kInk, {200, 36});
  panel->_orderText = Label("Time", window, "", {-200, -20}, 26, kCashGreen, {200, 36});
  platform::Text* adText = nullptr;
  panel->_orderTask = Bar(window, "AdBar", {90, 10}, 0.45f, &adText);
  panel->_adText = adText;
  Picture("ad", window, "icon_ad", {-20, -28}, {36, 36});
  panel->_targetADText = Label("Target", window, "", {90, -30}, 22, kInk, {200, 30});
  // Starts hidden. The panel gets the node itself, so the countdown and the advert bar are
  // switched together.
  window->SetActive(false);
  panel->_orderDeliveryTime = window;
}

// Takes y as the height of the heading and hangs the ring 275 below it. The disc of 480 then ends
// 515 below the heading, which leaves 65 before the tasks heading, 580 below.
void SpinRing(Velnora::Iphone12Panel* panel, Node* content, float y) {
  Label(Keyed("spin", "Lucky Spin"), content, "Lucky Spin", {0, y}, 34, kInk, {400, 50});
  Node* ring = Node::Create("Ring", content);
  ring->localPosition = {0, y - 275, 0};
  Picture("disc", ring, "card", {0, 0}, {480, 480})->GetComponent<platform::Image>()->color = Color{
      0.95f, 0.9f, 1, 1};
  // Ring position p (clockwise from the top) shows segment image m(p), so the light walks around.
  for (int p = 0; p < Velnora::LuckySpin::kSegments; ++p) {
    const int segment = Velnora::LuckySpin::Segment(p);
    // Each position is 45 degrees on from the last, and sine for x with cosine for y runs
    // clockwise: p = 0 lands at (0, 170), p = 2 at (170, 0). Eight positions close the circle, so
    // another kSegments would need another step.
    const float angle = 3.14159265f / 4 * static_cast<float>(p);
    Node* item = Picture("Segment" + std::to_string(segment), ring, "card",
                         {170 * std::sin(angle), 170 * std::cos(angle)}, {112, 112});
    // The segment's number decides the prize shown, not its place on the ring: 0 to 3 show cash,
    // higher numbers a phone piece.
    const bool cash = segment < 4;
    Picture("icon", item, cash ? "cash" : "phone_piece", {0, 10}, {56, 56});
    Label("what", item, cash ? "$" : "+1", {0, -34}, 22, cash ? kCashGreen : kInk, {100, 30});
    // Stored by segment number, not by ring position, so whoever knows the segment finds its
    // picture without going through Segment again.
    panel->spinItems[static_cast<size_t>(segment)] = item->GetComponent<platform::Image>();
  }
  Node* spin = ButtonNode("SpinBtn", ring, "button_orange", {0, 0}, {170, 170}, "", [] {});
  // The text and the advert icon share the button's centre and are both built active. Which of
  // them shows is decided through the two fields below, not here.
  Node* free = Label(Keyed("free", "Free"), spin, "Free", {0, 0}, 40, Color::White(), {160, 60})->node();
  Node* ad = Picture("ad", spin, "icon_ad", {0, 0}, {80, 80});
  panel->spinBtn = spin->GetComponent<platform::Button>();
  panel->spinTextObj = free;
  panel->adObj = ad;
}

// Steps start at -258 and lie 86 apart, so seven of them end at 258 and the row is centred, with
// gaps of 6 between cards of 80. The marks come hidden from DoneMark and are stored from index 0,
// while the cards count from 1.
void PhoneSignIn(Velnora::Iphone12Panel* panel, Node* content, float y) {
  Label(Keyed("signin", "Daily Check In"), content, "Daily Check In", {0, y}, 34, kInk, {400, 50});
  for (int i = 0; i < Velnora::Iphone12Panel::kSignSteps; ++i) {
    Node* step = Picture("Step" + std::to_string(i + 1), content, "card",
                         {-258 + 86 * static_cast<float>(i), y - 90}, {80, 100});
    Picture("icon", step, "phone_piece", {0, 8}, {44, 44});
    Label("day", step, std::to_string(i + 1), {0, -32}, 20, kInk, {70, 26});
    // A tick that reads as done, beside the day's number rather than over it.
    panel->iphoneSignItems[static_cast<size_t>(i)] = DoneMark(step, {24, -30}, 34);
  }
  Node* get = ButtonNode("SignBtn", content, "button_green", {0, y - 200}, {240, 84}, "", [] {});
  panel->_signBtn = get->GetComponent<platform::Button>();
  // ButtonNode got an empty label key and added no text, so this one is made by hand. Its name
  // carries no key, unlike the captions LanguageTool rewrites. The box follows ButtonNode's rule:
  // 240 - 0.5 * 84 = 198 wide, 0.72 * 84 high.
  panel->_getText = Label("Text", get, "GET", {0, 2}, 34, Color::White(), {240 - 42, 84 * 0.72f});
}

void Tasks(Velnora::Iphone12Panel* panel, Node* content, float y) {
  Label(Keyed("tasks", "Tasks"), content, "Tasks", {0, y}, 34, kInk, {400, 50});
  for (int i = 0; i < Velnora::Iphone12Panel::kTasks; ++i) {
    // The first row is centred 80 below the heading and the others follow every 100, which leaves
    // 10 between rows of 90.
    const float rowY = y - 80 - 100 * static_cast<float>(i);
    Node* row = Picture("Task" + std::to_string(i + 1), content, "card", {0, rowY}, {620, 90});
    Picture("icon", row, "phone_piece", {-270, 0}, {50, 50});
    platform::Text* text = nullptr;
    panel->iphoneTasks[static_cast<size_t>(i)] = Bar(row, "Bar", {-60, -14}, 0.45f, &text);
    // Groups a caption with its button, so that the one can be found from the other. The caption's
    // offset undoes the holder's: 215 - 275 = -60, the centre of the bar below it.
    Node* holder = Node::Create("Claim", row);
    holder->localPosition = {215, 0, 0};
    // The task's caption comes first: the panel writes the first text below the button's parent.
    Label("reach", holder, "", {-275, 28}, 22, kInk, {330, 30});
    Node* claim = ButtonNode("Btn", holder, "button_green", {0, -10}, {150, 56}, "Claim", [] {});
    panel->iphoneTasksBtns[static_cast<size_t>(i)] = claim->GetComponent<platform::Button>();
  }
}

// Hangs under the screen and not under the box, so it is hidden with the screen but keeps its own
// dim layer and card.
void PiecePopup(Velnora::Iphone12Panel* panel, Node* parent) {
  Node* popup = Node::Create("Iphone12AdObj", parent);
  Node* dim = Node::Create("dim", popup);
  // Far larger than the design's screen and open to touches, so a press beside the card does not
  // reach the panel behind.
  dim->AddComponent<platform::RectSize>(4000.0f, 4000.0f)->raycastTarget = true;
  dim->AddComponent<platform::Image>()->color = kDim.WithAlpha(0.7f);
  Node* light = Picture("FlashLight", popup, "glow", {0, 120}, {520, 520});
  Node* card = Node::Create("Iphone12Trans", popup);
  Picture("panel", card, "panel", {0, 0}, {540, 600})->GetComponent<platform::Image>()->raycastTarget = true;
  Ribbon(card, "Congratulations!", {0, 290}, 430, 36);
  Picture("icon", card, "phone_piece", {0, 120}, {150, 150});
  panel->increaseText = Label("Increase", card, "", {0, 10}, 48, kCashGreen, {300, 70});
  Label(Keyed("pieces", "Phone pieces"), card, "Phone pieces", {-60, -60}, 26, kInk, {260, 40});
  panel->puzzleCountText = Label("Count", card, "", {110, -60}, 26, kInk, {120, 40});
  Node* badge = Picture("Multiple", card, "button_red", {150, 150}, {90, 60});
  Label("x2", badge, "x2", {0, 2}, 32, Color::White(), {90, 60});
  panel->multipleObj = badge;
  panel->noADBtn = ButtonNode("NoADBtn", card, "button_green", {0, -170}, {300, 96}, "Collect", [] {
                   })->GetComponent<platform::Button>();
  // Lies exactly where the collect button does, and both are built active; the panel holds the two
  // buttons and the choice between them.
  Node* watch = ButtonNode("WatchAdBtn", card, "button_orange", {0, -170}, {300, 96}, "Watch ads", [] {});
  Picture("ad", watch, "icon_ad", {-118, 30}, {48, 48});
  panel->watchAdBtn = watch->GetComponent<platform::Button>();
  panel->closeBtn = ButtonNode("CloseBtn", card, "close_button", {230, 270}, {70, 70}, "", [] {
                    })->GetComponent<platform::Button>();
  popup->AddComponent<Velnora::ToolUtil::LanguageTool>();
  panel->iphone12AdObj = popup;
  panel->flashLight = light;
  panel->iphone12Trans = card;
  popup->SetActive(false);
}

// Told once the order is complete: a screen of its own, above the receipt an advert was watched from.
Velnora::PhoneOrderDoneView* OrderDone(Node* parent) {
  const platform::Vec2 size{600, 720};
  // Popup answers a node that is already hidden and has its LanguageTool, so the view added below
  // receives its parts before it is first shown.
  Node* popup = Popup("PhoneOrderDone", parent, Velnora::PhoneOrderDoneView::kTitle, size);
  popup->AddComponent<Velnora::CashOutFormCount>();
  auto* view = popup->AddComponent<Velnora::PhoneOrderDoneView>();
  // Found by name: this relies on Popup calling its inner node "viewbox".
  Node* box = popup->FindChild("viewbox");
  view->_all = box;
  Picture("glow", box, "glow", {0, 150}, {320, 320});
  Picture("Phone", box, "phone", {0, 150}, {160, 200});
  Label(Keyed("Text", Velnora::Iphone12Panel::kDone), box, Velnora::Iphone12Panel::kDone, {0, -70}, 34, kInk,
        {500, 150});
  view->_okBtn = ButtonNode("OkBtn", box, "button_green", {0, -250}, {280, 100},
                            Velnora::PhoneOrderDoneView::kOk, [] {});
  return view;
}

// Answers the sliding holder, not the button inside it, so the caller moves or hides the glow and
// the button as one.
Node* Entry(Node* view, Velnora::Iphone12View* entry) {
  // With the strip at the top on a tall screen; the entry's slide is inside.
  Node* top = EdgeArea("EntryArea", view, platform::EdgeAnchor::Edge::Top);
  Node* holder = Node::Create("Entry", top);
  // Slides in from beyond the right edge to its place at the band's right end.
  holder->localPosition = {430, band::kY, 0};
  Picture("glow", holder, "glow", {0, 0}, {130, 130});
  Node* button = ButtonNode("IphoneBtn", holder, "phone", {0, 0}, {74, 92}, "", [] {});
  entry->_iphoneBtn = button->GetComponent<platform::Button>();
  // The end of the slide. Its height equals the start's, so the entry moves sideways only.
  entry->_iphone12Vec3 = {band::kPhoneX, band::kY, 0};
  return holder;
}

}  // namespace

// Needs iphone12Slot to be set, since the entry component goes onto it at once; cashOutView may be
// null, and the panel's link to it is then left alone. entryButton is an output and receives the
// holder that Entry answers.
Velnora::Iphone12Panel* BuildPhonePrize(CashOutScreens& screens, Node*& entryButton) {
  Node* view = screens.iphone12Slot;
  auto* entry = view->AddComponent<Velnora::Iphone12View>();
  entryButton = Entry(view, entry);

  Node* screen = Node::Create("Iphone12Panel", view);
  Node* dim = Node::Create("dim", screen);
  dim->AddComponent<platform::RectSize>(4000.0f, 4000.0f)->raycastTarget = true;
  dim->AddComponent<platform::Image>()->color = kDim.WithAlpha(0.6f);
  Node* box = Node::Create("viewbox", screen);
  Picture("panel", box, "panel", {0, kPanelLift}, {kPanel.x, kPanel.y - 2 * kPanelLift})
      ->GetComponent<platform::Image>()
      ->raycastTarget = true;
  Ribbon(box, "Phone pieces", {0, kPanel.y / 2 - 10}, kPanel.x * 0.8f, 38);
  screen->AddComponent<Velnora::ToolUtil::LanguageTool>();
  screen->AddComponent<Velnora::CashOutFormCount>();
  auto* panel = screen->AddComponent<Velnora::Iphone12Panel>();
  panel->backBtn =
      ButtonNode("BackBtn", box, "close_button", {kPanel.x / 2 - 40, kPanel.y / 2 - 10}, {76, 76}, "", [] {
      })->GetComponent<platform::Button>();
  if (screens.cashOutView) panel->_cashOutView = screens.cashOutView->node();
  Header(panel, box);

  Node* area = Node::Create("Scroll", box);
  area->localPosition = {0, kViewY, 0};
  area->AddComponent<platform::RectSize>(kPanel.x - 40, kViewHeight);
  auto* scroll = area->AddComponent<platform::ScrollArea>();
  Node* content = Node::Create("Content", area);
  content->AddComponent<platform::RectSize>(kPanel.x - 40, kContentHeight);
  // Lines up the top edges of content and window: 355 - 780 = -425 for the centre, so the panel
  // opens at the beginning of its sections.
  content->localPosition = {0, kViewHeight / 2 - kContentHeight / 2, 0};
  scroll->SetContent(content);
  panel->scrollRect = scroll;
  // The first heading's height, 740, which is 40 below the content's upper edge. The offsets below
  // count down from it, so a taller section has to push the later ones further.
  const float top = kContentHeight / 2 - 40;
  // The check-in first: its button is on show with the spin's when the panel opens.
  PhoneSignIn(panel, content, top);
  SpinRing(panel, content, top - 300);
  Tasks(panel, content, top - 880);
  PiecePopup(panel, screen);
  // Outside the phone view, which goes when the order completes.
  panel->_orderDoneView = OrderDone(screens.rewardsSlot);
  screen->SetActive(false);
  entry->_iphoneView = panel;

  auto* shopping = BuildPhoneAccountEntry(view);
  shopping->_iphone12Panel = screen;
  // Holds the panel weakly, because the account view may call this after the panel has gone; the
  // call then does nothing.
  shopping->_orderDelivery = [target = platform::WeakRef<Velnora::Iphone12Panel>(panel)] {
    if (Velnora::Iphone12Panel* p = target.Get()) p->OrderDelivery();
  };
  entry->_shoppingView = shopping;
  return panel;
}
