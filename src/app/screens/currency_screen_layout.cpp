/*
 * Builds the node trees of the currency screens and the phone order form, and hands their labels,
 * images and buttons to the cash-out views through fields. BuildCurrencyScreen picks the texts,
 * colour and currency type, then builds the item list, the conditions form and the account form as
 * siblings under one screen node. The order counts: the list yields the balance label and the
 * conditions form the countdown, and both are then shared between views. Buttons get empty
 * callbacks here, so giving a tap its effect is left to the receiving side. The finished trees are
 * returned inactive.
 */
#include "app/screens/currency_screen_layout.h"

#include "app/screens/widgets.h"
#include "cashout/cash_out_form_count.h"
#include "cashout/currency_btn.h"
#include "cashout/currency_cash_view.h"
#include "cashout/currency_condition_view.h"
#include "cashout/currency_count_down.h"
#include "cashout/currency_order_request.h"
#include "cashout/currency_progressbar.h"
#include "cashout/currency_type_view.h"
#include "cashout/currency_view.h"
#include "content/screen_palette.h"
#include "platform/engine/button.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/scroll_area.h"
#include "platform/engine/text.h"
#include "platform/engine/text_input.h"
#include "util/localization/language_tool.h"

using platform::Color;
using platform::Node;
using namespace screens;

namespace {

using content::screen_palette::kCashGreen;
using content::screen_palette::kGold;
using content::screen_palette::kInk;
using content::screen_palette::kLockShade;
using content::screen_palette::kSoftInk;
constexpr float kPanelWidth = 640;
constexpr float kViewWidth = 600;
// Fits between the balance card and the panel's lower edge: centred at -100 the view runs from 340
// down to -540, while the card ends at 360 and the panel at -575.
constexpr float kViewHeight = 880;
constexpr float kButtonHeight = 380;

// What differs between the two screens. The title serves both as the text shown and as its
// language key.
struct Kind {
  const char* name;
  const char* title;
  const char* icon;
  Color amount;
  Velnora::CurrencyView::CurrencyType type;
};

Kind KindOf(CurrencyScreenKind kind) {
  if (kind == CurrencyScreenKind::GiftCard)
    return {"AmazonView", "Gift Card", "gift_card", kGold,
            Velnora::CurrencyView::CurrencyType::Currency_Amazon};
  // Cash is the fallback: a kind added to the enum later lands here until it gets a branch of its
  // own.
  return {"PaypalView", "Cash", "cash", kCashGreen, Velnora::CurrencyView::CurrencyType::Currency_USD};
}

// A pop-up form of the module: a dimming layer, the content that scales, a panel and a title.
Node* Form(const char* name, Node* parent, const char* titleKey, platform::Vec2 size, Node*& viewbox) {
  Node* form = Node::Create(name, parent);
  DimLayer(form);
  // Handed back through the reference so that callers hang their content on it. The dimming layer
  // stays outside and keeps its size when the viewbox scales.
  viewbox = Node::Create("viewbox", form);
  Picture("panel", viewbox, "panel", {0, 0}, size)->GetComponent<platform::Image>()->raycastTarget = true;
  // The ribbon follows the panel's size: for 600 x 880 it is centred at y = 430, just inside the
  // top edge, and is 480 wide.
  Ribbon(viewbox, titleKey, {0, size.y / 2 - 10}, size.x * 0.8f, 34);
  form->AddComponent<Velnora::ToolUtil::LanguageTool>();
  form->AddComponent<Velnora::CashOutFormCount>();
  // Hidden before it is returned, so callers add their view component to a form that is already
  // inactive.
  form->SetActive(false);
  return form;
}

// Sits on the top right corner: for 600 x 880 its centre is (260, 430), so it ends 2 units inside
// the right edge and rises 28 above the top. The callers keep the returned node in their view's
// _closeBtn.
Node* CloseButton(Node* viewbox, platform::Vec2 size) {
  return ButtonNode("CloseBtn", viewbox, "close_button", {size.x / 2 - 40, size.y / 2 - 10}, {76, 76}, "",
                    [] {});
}

// A padlock drawn from plain shapes: the shackle is a ring, the body a rounded block.
void Padlock(Node* parent, platform::Vec2 at, Color color, Color hole) {
  // The order of the pictures makes the shape: the hole turns the disc into a ring 16 wide ((84 -
  // 52) / 2), and the body then covers the ring's lower part. The hole's colour has to be close to
  // the surface behind, or it shows as a disc.
  Picture("shackle", parent, "circle", {at.x, at.y + 34}, {84, 84})->GetComponent<platform::Image>()->color =
      color;
  Picture("hole", parent, "circle", {at.x, at.y + 34}, {52, 52})->GetComponent<platform::Image>()->color =
      hole;
  Picture("body", parent, "rounded", {at.x, at.y - 18}, {118, 92})->GetComponent<platform::Image>()->color =
      color;
  Picture("keyhole", parent, "circle", {at.x, at.y - 12}, {22, 22})->GetComponent<platform::Image>()->color =
      hole;
}

// The card's picture is the localized item background (a "$" badge on the reading side).
Velnora::CurrencyBtn* ItemTemplate(Node* content) {
  // The content's origin is its top edge, so y = -380 / 2 - 40 = -230 leaves 40 units free above
  // the card.
  Node* button = ButtonNode("0", content, "card", {0, -kButtonHeight / 2 - 40}, {560, kButtonHeight}, "",
                            [] {});
  // The sign and the amount meet in the card's middle, each in a box of its own: laid out mirrored
  // (the right-to-left cards carry the badge on the right) they swap sides without overlapping.
  Label("currency", button, "$", {-33, 58}, 64, Color::White(), {60, 90})->alignment =
      platform::TextAlign::MiddleRight;
  // The sign's box spans -63 to -3 and this one 2 to 252; mirrored they become 3 to 63 and -252 to
  // -2, so a gap of 5 remains either way.
  Label("Money", button, "0", {127, 50}, 104, Color::White(), {250, 120})->alignment =
      platform::TextAlign::MiddleLeft;
  // A picture, not a button: the whole card takes the tap.
  Node* band = Picture("redeem", button, "button_orange", {0, -150}, {280, 72});
  Label(Keyed("Text", "Redeem"), band, "Redeem", {0, 2}, 32, Color::White(), {280, 72});
  // A paid item keeps its amount in view: the mark covers only the redeem band, a padlock and "Paid".
  Node* lock = Picture("Lock", button, "rounded", {0, -150}, {532, 96});
  // Fully opaque, so that the redeem band and its text do not show through.
  lock->GetComponent<platform::Image>()->color = Color{0.22f, 0.19f, 0.32f, 1};
  Node* padlock = Node::Create("padlock", lock);
  padlock->localPosition = {-150, -8, 0};
  // The padlock is drawn 140 high and scaled to 63, which fits the 96 high mark. Its right edge is
  // then near -123, clear of the "Paid" box that starts at -120.
  padlock->localScale = {0.45f, 0.45f, 1};
  Padlock(padlock, {0, 0}, Color{0.98f, 0.82f, 0.3f, 1}, Color{0.28f, 0.24f, 0.38f, 1});
  Label(Keyed("Text", "Paid"), lock, "Paid", {30, 2}, 40, Color::White(), {300, 70});
  lock->SetActive(false);
  // No fields are set on this component, unlike on the views, so the card's parts are marked only
  // by node names such as "Money" and "Lock". Check CurrencyBtn before renaming them.
  return button->AddComponent<Velnora::CurrencyBtn>();
}

// Besides the list it returns the balance label through the last parameter, which the caller goes
// on to share with the conditions form.
Velnora::CurrencyTypeView* BuildList(Node* screen, const Kind& kind,
                                     platform::WeakRef<platform::Text>& balance) {
  Node* holder = Node::Create("Currency1", screen);
  auto* list = holder->AddComponent<Velnora::CurrencyTypeView>();
  Node* viewbox = Node::Create("viewbox", holder);
  const platform::Vec2 size{kPanelWidth, 1110};
  Picture("panel", viewbox, "panel", {0, -20}, size)->GetComponent<platform::Image>()->raycastTarget = true;
  Ribbon(viewbox, kind.title, {0, 525}, size.x * 0.8f, 42);
  Picture("balance_bg", viewbox, "card", {0, 415}, {560, 110});
  Label(Keyed("caption", "Balance"), viewbox, "Balance", {-170, 415}, 30, kSoftInk, {180, 50});
  balance = Label("MyCash", viewbox, "0", {70, 412}, 54, kind.amount, {340, 90});
  Node* view = Node::Create("Scroll", viewbox);
  view->localPosition = {0, -100, 0};
  view->AddComponent<platform::RectSize>(kViewWidth, kViewHeight);
  auto* scroll = view->AddComponent<platform::ScrollArea>();
  Node* content = Node::Create("Content", view);
  auto* area = content->AddComponent<platform::RectSize>(kViewWidth, kViewHeight);
  // With the pivot at the top middle, a change of the content's height moves its lower edge and
  // leaves the first card in place.
  area->pivot = {0.5f, 1.0f};
  // Puts the content's top edge on the view's top edge, 880 / 2 = 440 above the view's centre.
  content->localPosition = {0, kViewHeight / 2, 0};
  scroll->SetContent(content);
  list->_currencyBtn = ItemTemplate(content);
  list->_list = content;
  list->_viewbox = viewbox;
  // The extra 40 puts the button at y = 1150 / 2 - 10 = 565, 40 above the ribbon's centre.
  list->_closeBtn = CloseButton(viewbox, {size.x, size.y + 40});
  return list;
}

Node* Bar(Node* parent, const char* name, platform::Vec2 at, float width) {
  Node* bar = Node::Create(name, parent);
  bar->localPosition = {at.x, at.y, 0};
  Picture("bar_bg", bar, "bar_bg", {0, 0}, {width, 36});
  // Same size as the background; the visible part is set by fillAmount, which starts at 0 (empty).
  // BuildCondition finds this node by the name "Fill", so the two must change together.
  Node* fill = Picture("Fill", bar, "bar_fill", {0, 0}, {width, 36});
  auto* image = fill->GetComponent<platform::Image>();
  image->fillMethod = platform::FillMethod::Horizontal;
  image->fillAmount = 0;
  return bar;
}

// One of several captions stacked at the same place above a bar. Each starts hidden, and showing
// two at once would draw them over each other.
void CaptionGroup(Node* bar, const char* name, const char* key, bool withValue) {
  Node* group = Node::Create(name, bar);
  if (key)
    Label(Keyed("caption", key), group, key, {-130, 48}, 28, kSoftInk, {260, 44})->alignment =
        platform::TextAlign::MiddleLeft;
  if (withValue)
    Label("Text", group, "0", {190, 48}, 28, kInk, {120, 44})->alignment = platform::TextAlign::MiddleRight;
  group->SetActive(false);
}

Velnora::CurrencyProgressbar* ProgressTemplate(Node* parent) {
  Node* bars = Node::Create("Bars", parent);
  Node* bar = Bar(bars, "Progressbar", {0, 150}, 500);
  // Built by hand because it has two values, "Money" and "Level". They share one box, so only one
  // of them can be readable at a time.
  Node* money = Node::Create("Type0", bar);
  Label(Keyed("caption", "Balance"), money, "Balance", {-130, 48}, 28, kSoftInk, {260, 44})->alignment =
      platform::TextAlign::MiddleLeft;
  Label("Money", money, "$0", {190, 48}, 28, kInk, {120, 44})->alignment = platform::TextAlign::MiddleRight;
  Label("Level", money, "0", {190, 48}, 28, kInk, {120, 44})->alignment = platform::TextAlign::MiddleRight;
  money->SetActive(false);
  CaptionGroup(bar, "Type1", "Active days", true);
  CaptionGroup(bar, "Type2", "Watch ads", true);
  // Belongs to the bar and not to a group, so it stays whichever caption is shown.
  Label("Value", bar, "0/0", {0, 0}, 24, Color::White(), {300, 36});
  return bar->AddComponent<Velnora::CurrencyProgressbar>();
}

Velnora::CurrencyConditionView* BuildCondition(Node* screen, const Kind& kind) {
  Node* viewbox = nullptr;
  const platform::Vec2 size{600, 880};
  Node* form = Form("Currency2", screen, "Redemption conditions", size, viewbox);
  auto* view = form->AddComponent<Velnora::CurrencyConditionView>();
  view->_viewbox = viewbox;
  Picture("icon", viewbox, kind.icon, {-150, 300}, {110, 110});
  view->_currencyMoney = Label("Price", viewbox, "$0", {60, 300}, 72, kind.amount, {300, 100});
  view->_progressbar = ProgressTemplate(viewbox);

  // The countdown and the order queue below are centred on the same spot and both start hidden:
  // they are alternatives, not neighbours.
  Node* countDown = Node::Create("CountDown", viewbox);
  countDown->localPosition = {0, 10, 0};
  Picture("bg", countDown, "card", {0, 0}, {500, 130});
  Label(Keyed("caption", "Time left"), countDown, "Time left", {0, 30}, 28, kSoftInk, {400, 44});
  auto* timer = countDown->AddComponent<Velnora::CurrencyCountDown>();
  timer->_nowTime = Label("Time", countDown, "", {0, -20}, 48, Color{0.9f, 0.45f, 0.1f, 1}, {440, 64});
  // The whole form, not the countdown's own node.
  timer->_panel = form;
  countDown->SetActive(false);
  view->_currencyCountDown = timer;

  Node* order = Node::Create("OrderRequest", viewbox);
  order->localPosition = {0, 10, 0};
  Picture("bg", order, "card", {0, 0}, {540, 250});
  Label(Keyed("caption", "Order queue"), order, "Order queue", {0, 95}, 30, kInk, {400, 44});
  auto* queue = order->AddComponent<Velnora::CurrencyOrderRequest>();
  queue->_orderText = Label("Text", order, "", {0, 20}, 22, kSoftInk, {500, 100});
  Node* adBar = Bar(order, "AdBar", {0, -75}, 460);
  queue->_adBar = adBar->FindChild("Fill")->GetComponent<platform::Image>();
  queue->_adText = Label("Count", adBar, "0/50", {0, 0}, 24, Color::White(), {200, 36});
  queue->_panel = form;
  order->SetActive(false);
  view->_orderRequest = queue;

  // The button's own text stays empty because the label must clear the icon: the icon ends at -163
  // and the label's box starts at -155.
  view->_adBtn = ButtonNode("AdBtn", viewbox, "button_purple", {0, -200}, {500, 110}, "", [] {});
  Picture("icon", view->_adBtn.Get(), "icon_ad", {-195, 2}, {64, 64});
  view->_lookADText = Label("Text", view->_adBtn.Get(), "", {40, 2}, 24, Color::White(), {390, 96});
  view->_redeemBtn = ButtonNode("RedeemBtn", viewbox, "button_green", {0, -340}, {320, 100}, "Redeem", [] {});
  view->_closeBtn = CloseButton(viewbox, size);
  return view;
}

// One entry: a text input on a card (the card turns pink while the entry is at fault), the key's
// text in the player's language as its placeholder.
platform::TextInput* Entry(Node* parent, const char* name, const char* key, float y,
                           platform::WeakRef<platform::Image>& background) {
  Node* card = Picture(name, parent, "card", {0, y}, {500, 84});
  background = card->GetComponent<platform::Image>();
  // A long entry is cut at the card's edge, never drawn over the panel.
  Node* clip = Node::Create("clip", card);
  // 15 units narrower than the card on each side.
  clip->AddComponent<platform::RectSize>(470.0f, 84.0f);
  auto* area = clip->AddComponent<platform::ScrollArea>();
  area->vertical = false;
  Node* field = Node::Create(Keyed("input", key), clip);
  // The field itself has to take the tap, as it covers the card's middle.
  field->AddComponent<platform::RectSize>(470.0f, 84.0f)->raycastTarget = true;
  auto* input = field->AddComponent<platform::TextInput>();
  input->placeholder = key;
  auto* style = field->AddComponent<platform::Text>();
  style->fontSize = 30;
  style->color = kInk;
  // Keeps the entry on one line, so that a long one runs sideways into the clip instead of down
  // over the next row.
  style->wrap = false;
  return input;
}

Velnora::CurrencyCashView* BuildAccountEntry(Node* screen, const Kind& kind) {
  Node* viewbox = nullptr;
  const platform::Vec2 size{600, 640};
  Node* form = Form("CurrencyLogin", screen, "Cash Out", size, viewbox);
  auto* view = form->AddComponent<Velnora::CurrencyCashView>();
  view->_all = viewbox;
  Picture("icon", viewbox, kind.icon, {-160, 180}, {90, 90});
  Label(Keyed("caption", kind.title), viewbox, kind.title, {50, 180}, 40, kind.amount, {300, 70});
  view->_accountEMail1 = Entry(viewbox, "Email1", "Enter your email", 60, view->_accountEMail1Img);
  // Despite the field's name this entry asks for an account, not for the email a second time.
  view->_accountEMail2 = Entry(viewbox, "Email2", "Enter your account", -60, view->_accountEMail2Img);
  view->_redeemBtn = ButtonNode("RedeemBtn", viewbox, "button_green", {0, -205}, {320, 100}, "Submit", [] {});
  view->_closeBtn = CloseButton(viewbox, size);
  return view;
}

// An entry under a caption that names it, so a filled form still says what each value is. (A key
// holds no "-": the node name splits there.)
platform::TextInput* CaptionedEntry(Node* parent, const char* name, const char* caption, const char* key,
                                    float y, platform::WeakRef<platform::Image>& background) {
  // The caption's box starts 3 units above the card (62 - 17 - 42). With rows 140 apart it also
  // stays 19 below the card of the row above.
  Label(Keyed("caption", caption), parent, caption, {0, y + 62}, 24, kSoftInk, {500, 34})->alignment =
      platform::TextAlign::MiddleLeft;
  return Entry(parent, name, key, y, background);
}

}  // namespace

Velnora::CurrencyCashView* BuildPhoneAccountEntry(Node* parent) {
  // An order, not a payout: where the phone goes and how the courier reaches the player.
  Node* viewbox = nullptr;
  // Tall enough for four rows, at 270, 130, -10 and -150, with the order button below them at
  // -320.
  const platform::Vec2 size{600, 920};
  Node* form = Form("PhoneOrder", parent, "Phone order", size, viewbox);
  auto* view = form->AddComponent<Velnora::CurrencyCashView>();
  view->_all = viewbox;
  // The placeholder keys are the view's own constants, so form and view share one string. The rule
  // against "-" in a key holds for them too.
  view->_deliveryName = CaptionedEntry(viewbox, "Name", "Full name", Velnora::CurrencyCashView::kNoName, 270,
                                       view->_deliveryNameImg);
  view->_deliveryAddress = CaptionedEntry(viewbox, "Address", "Delivery address",
                                          Velnora::CurrencyCashView::kNoAddress, 130,
                                          view->_deliveryAddressImg);
  view->_deliveryPhone = CaptionedEntry(viewbox, "Phone", "Phone number", Velnora::CurrencyCashView::kNoPhone,
                                        -10, view->_deliveryPhoneImg);
  // The email reuses the account form's first entry. _accountEMail2 is not set here, so code
  // shared by both forms must allow for it being empty.
  view->_accountEMail1 = CaptionedEntry(viewbox, "Email", "Email", Velnora::CurrencyCashView::kNoEmail, -150,
                                        view->_accountEMail1Img);
  view->_redeemBtn = ButtonNode("RedeemBtn", viewbox, "button_green", {0, -320}, {320, 100}, "Order now",
                                [] {});
  view->_closeBtn = CloseButton(viewbox, size);
  return view;
}

Velnora::CurrencyView* BuildCurrencyScreen(Node* parent, CurrencyScreenKind which) {
  const Kind kind = KindOf(which);
  Node* screen = Node::Create(kind.name, parent);
  DimLayer(screen);
  screen->AddComponent<Velnora::ToolUtil::LanguageTool>();
  screen->AddComponent<Velnora::CashOutFormCount>();
  auto* view = screen->AddComponent<Velnora::CurrencyView>();
  view->_cashOutCurrency = kind.type;
  // Has to come first: it fills _myCashText, which the conditions form copies below. The other way
  // round that form would get an empty reference.
  view->_currency1 = BuildList(screen, kind, view->_myCashText);
  auto* condition = BuildCondition(screen, kind);
  condition->_myCashText = view->_myCashText;
  view->_currency2 = condition;
  view->_currencyLogin = BuildAccountEntry(screen, kind);
  // The list uses the countdown that sits inside the conditions form, so there is one timer for
  // both, and that form must exist by now.
  view->_currency1->_currencyCountDown = condition->_currencyCountDown;
  // The two forms were hidden on their own and the list was not, so activating the screen brings
  // up the list alone.
  screen->SetActive(false);
  return view;
}
