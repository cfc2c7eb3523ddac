#include <string>

#include "app/screens/bonus_screens_layout.h"
#include "app/screens/cash_out_layout.h"
#include "app/screens/widgets.h"
#include "cashout/cash_out_form_count.h"
#include "cashout/cash_out_view.h"
#include "content/screen_palette.h"
#include "platform/engine/button.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "rewards/sign_view.h"

using platform::Color;
using platform::Node;
using namespace screens;

namespace {

constexpr platform::Vec2 kPanel{660, 1080};
using content::screen_palette::kInk;
constexpr platform::Vec2 kDay{138, 170};

void DayButton(Velnora::SignView* view, Node* grid, int index, platform::Vec2 at, platform::Vec2 size) {
  Node* day = ButtonNode("Day" + std::to_string(index + 1), grid, "card", at, size, "", [] {});
  // Keyed, so that the screen's LanguageTool writes it again whenever the language changes.
  const std::string number = std::to_string(index + 1);
  Label(Keyed("title", "Day *=" + number), day, "Day " + number, {0, size.y / 2 - 28}, 26, kInk,
        {size.x - 10, 40});
  // The amount under the title, the picture below it, clear of the done mark in the lower corner.
  view->_dayAmounts[static_cast<size_t>(index)] = Label("amount", day, "", {0, 22}, 24, kInk,
                                                        {size.x - 16, 30});
  const float icon = index == 6 ? 80.0f : 56.0f;
  Picture("icon", day, index == 6 ? "chest" : "cash", {0, -26}, {icon, icon});
  day->GetComponent<platform::Button>()->interactable = false;
  view->_signBtns[static_cast<size_t>(index)] = day->GetComponent<platform::Button>();
  // Over the button, not inside it: a claimed day's pictures are greyed, its mark stays green.
  view->_locks[static_cast<size_t>(index)] = DoneMark(grid, {at.x + size.x / 2 - 26, at.y - size.y / 2 + 26},
                                                      54);
}

// The advert mark in a button's upper corner; the screen shows it when the button's receipt will ask
// for an advert.
Node* AdvertMark(Node* button, platform::Vec2 size) {
  Node* mark = Picture("ad", button, "icon_ad", {-size.x / 2 + 22, size.y / 2 - 14}, {48, 48});
  mark->SetActive(false);
  return mark;
}

void OnlineRow(Velnora::SignView* view, Node* box) {
  Label(Keyed("online", "Online Rewards"), box, "Online Rewards", {0, -170}, 34, kInk, {500, 50});
  const float xs[] = {-225, -75, 75, 225};
  const char* minutes[] = {"5m", "10m", "15m", "20m"};
  for (size_t c = 0; c < 4; ++c) {
    Node* icon = Picture("Gift" + std::to_string(c), box, "gift_card", {xs[c], -260}, {92, 92});
    Label("minutes", icon, minutes[c], {0, -62}, 22, kInk, {100, 30});
    view->_amImg[c] = icon;
  }
  Picture("BarBg", box, "bar_bg", {0, -365}, {560, 34});
  Node* fill = Picture("BarFill", box, "bar_fill", {0, -365}, {560, 34});
  auto* image = fill->GetComponent<platform::Image>();
  image->fillMethod = platform::FillMethod::Horizontal;
  image->fillAmount = 0;
  view->_barImg = image;
  view->_orderText = Label("Time", box, "5m0s", {0, -365}, 24, Color::White(), {300, 34});
  Node* claim = ButtonNode("AMClaimBtn", box, "button_orange", {0, -460}, {280, 92}, "Claim", [] {});
  view->_amClaimAdMark = AdvertMark(claim, {280, 92});
  claim->SetActive(false);
  view->_amClaimBtn = claim->GetComponent<platform::Button>();
}

}  // namespace

Velnora::SignView* BuildSignView(Node* parent, CashOutScreens& screens) {
  Node* popup = Popup("SignView", parent, "Daily Check In", kPanel);
  popup->AddComponent<Velnora::CashOutFormCount>();
  Node* box = popup->FindChild("viewbox");
  auto* view = popup->AddComponent<Velnora::SignView>();
  view->_all = box;
  view->_colseBtn =
      ButtonNode("CloseBtn", box, "close_button", {kPanel.x / 2 - 40, kPanel.y / 2 - 10}, {76, 76}, "", [] {
      })->GetComponent<platform::Button>();
  Label(Keyed("hint", "Check in every day for bigger rewards!"), box,
        "Check in every day for bigger rewards!", {0, 410}, 26, kInk, {560, 60});
  Node* grid = Node::Create("Days", box);
  const float top = 280, bottom = 90, step = 150;
  for (int i = 0; i < 4; ++i) DayButton(view, grid, i, {-225 + step * static_cast<float>(i), top}, kDay);
  for (int i = 4; i < 6; ++i)
    DayButton(view, grid, i, {-225 + step * static_cast<float>(i - 4), bottom}, kDay);
  DayButton(view, grid, 6, {150, bottom}, {288, kDay.y});
  view->_signImgs = {Art("button_orange"), Art("button_gray")};
  // One claim: the day's amount is the redeem rules' (its receipt asks for an advert when they want
  // one), so a second button promising three times as much after an advert is left out.
  Node* claim = ButtonNode("ClaimBtn", box, "button_green", {0, -62}, {320, 96}, "Claim", [] {});
  view->_claimAdMark = AdvertMark(claim, {320, 96});
  view->_claimBtn = claim->GetComponent<platform::Button>();
  platform::Text* next = Label("NextClaim", box, "", {0, -62}, 30, kInk, {560, 60});
  next->node()->SetActive(false);
  view->_nextClaimText = next;
  OnlineRow(view, box);
  if (screens.cashOutView) view->_signBtn = screens.cashOutView->_signBtn;
  return view;
}
