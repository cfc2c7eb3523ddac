/*
 * Builds the waiting screen with its countdown, message, balance, redeem button and close button,
 * and stores the changing parts in a TimeleftView. The screen is made inactive and handed back
 * that way; the texts set here are only what stands there until others are written.
 */
#include "app/screens/timeleft_view_layout.h"

#include "app/screens/widgets.h"
#include "cashout/cash_out_form_count.h"
#include "content/screen_palette.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/text.h"
#include "rewards/timeleft_view.h"
#include "util/localization/language_tool.h"

using platform::Color;
using platform::Node;
using namespace screens;

namespace {
using content::screen_palette::kCashGreen;
using content::screen_palette::kInk;
constexpr platform::Vec2 kPanel{620, 760};
}  // namespace

Velnora::TimeleftView* BuildTimeleftView(Node* parent) {
  Node* screen = Node::Create("TimeleftView", parent);
  screen->SetActive(false);  // wakes when first shown, with its parts set
  DimLayer(screen);
  auto* view = screen->AddComponent<Velnora::TimeleftView>();

  // Holds everything but the dim layer, so the view can move or scale the window while the dimming
  // stays put.
  Node* all = Node::Create("all", screen);
  view->_all = all;
  Picture("panel", all, "panel", {0, 0}, kPanel)->GetComponent<platform::Image>()->raycastTarget = true;
  Ribbon(all, "Time left", {0, kPanel.y / 2 - 10}, kPanel.x * 0.8f, 40);
  Picture("icon", all, "cash", {0, 190}, {170, 170});
  Picture("clock_bg", all, "card", {0, 40}, {460, 110});
  // Has no key in its name, unlike the caption "Balance", because its text is a running value and
  // not a phrase to translate.
  view->_nowTime = Label("NowTime", all, "00h00m00s", {0, 40}, 60, Color{0.85f, 0.3f, 0.2f, 1}, {440, 90});
  view->_moneyText = Label("MoneyText", all, "", {0, -80}, 30, kInk, {540, 100});
  Label(Keyed("caption", "Balance"), all, "Balance", {-120, -170}, 30, kInk, {200, 50});
  view->_myCashText = Label("MyCash", all, "$0.00", {90, -170}, 44, kCashGreen, {220, 60});
  view->_exchangeBtn = ButtonNode("ExchangeBtn", all, "button_green", {0, -280}, {340, 96}, "Redeem", [] {});
  // Centred at (270, 370), 40 in from the panel's right edge and 10 below its top, level with the
  // ribbon.
  view->_closeBtn = ButtonNode("CloseBtn", all, "close_button", {kPanel.x / 2 - 40, kPanel.y / 2 - 10},
                               {76, 76}, "", [] {});
  screen->AddComponent<Velnora::ToolUtil::LanguageTool>();
  screen->AddComponent<Velnora::CashOutFormCount>();
  return view;
}
