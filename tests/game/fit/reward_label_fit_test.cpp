// Every text of the reward features and the cash-out module, in every language, on the screens a
// player reaches them on (the whole game against the reference redeem server): each fits its box,
// a ribbon's title keeps to the ribbon's face and no text runs under a button beside it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cashout/cash_out_dates.h"
#include "cashout/cash_out_info.h"
#include "cashout/currency_cash_view.h"
#include "cashout/currency_condition_view.h"
#include "cashout/currency_count_down.h"
#include "cashout/currency_order_request.h"
#include "cashout/currency_view.h"
#include "game/fit/label_check.h"
#include "platform/engine/button.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/text.h"
#include "platform/store/preference_store.h"
#include "rewards/iphone12_panel.h"
#include "rewards/iphone12_view.h"
#include "rewards/phone_order_done_view.h"
#include "rewards/recvie_view.h"
#include "rewards/reward_tips.h"
#include "rewards/sign_view.h"
#include "support/flow/flow_fixture.h"
#include "util/localization/language_manager.h"
#include "util/message_center.h"
#include "util/tips/tips_view.h"

namespace {

using platform::Node;
using ToolUtil::LanguageManager;
using ToolUtil::LanguageType;
using Velnora::CashOutInfo;
using Velnora::ToolUtil::MessageCenter;

class RewardLabelFitTest : public FlowTest {
 protected:
  // The same list is walked again for each language, so close has to undo what open did or the
  // next screen starts from the wrong state.
  struct Screen {
    std::string name;
    std::function<Node*()> open;  // shows the screen, answers its top object
    std::function<void()> close;
  };

  // Takes null quietly, as Hide does, so a panel or button that is absent is passed over.
  static void Show(Node* node) {
    if (node) node->SetActive(true);
  }
  static void Hide(Node* node) {
    if (node) node->SetActive(false);
  }

  // The receipt screen with one of its panels and its claim button (`advert`: the one after an
  // advert) as an offer shows them; the screen's own behaviour rests, so no rule decides it away.
  static Screen Receipt(const std::string& name, bool cash, bool advert, bool secondOffer = false) {
    return {name,
            [cash, advert, secondOffer] {
              Velnora::RecvieView* view = FlowTest::Receipt();
              // Switched off before the node is shown, so the behaviour is already resting when
              // the screen appears; close hides the node first and only then switches it on again.
              view->SetEnabled(false);
              Show(view->node());
              // The second offer has a panel of its own, so `cash` has no effect once
              // `secondOffer` is set.
              Node* panel = secondOffer ? view->_allUI.Get()
                                        : (cash ? view->_payPalRecvie : view->_AmazonRecvie).Get();
              Show(panel);
              // All the buttons are hidden first, since an earlier receipt may have left another
              // one showing; exactly one is then shown again.
              for (auto& button : view->_redeemBtn) Hide(button.Get());
              for (auto& button : view->_allRedeemBtn) Hide(button.Get());
              if (secondOffer) {
                Show(view->_allRedeemBtn[advert ? 1 : 0].Get());
              } else {
                // Cash is 0 and gift card 1, and the buttons after an advert follow two places
                // later: a gift card after an advert is 2 + 1 = 3.
                Show(view->_redeemBtn[(advert ? 2 : 0) + (cash ? 0 : 1)].Get());
              }
              // A fixed amount gives every language and every run the same text to measure.
              for (auto& money : view->_money) money->text = "+0.52";
              for (auto& money : view->_allPPText) money->text = "+0.52";
              return view->node();
            },
            [] {
              Velnora::RecvieView* view = FlowTest::Receipt();
              // Hides all three panels, whichever was opened, so that one close serves every
              // variant.
              for (Node* panel : {view->_payPalRecvie.Get(), view->_AmazonRecvie.Get(), view->_allUI.Get()})
                Hide(panel);
              Hide(view->node());
              view->SetEnabled(true);
            }};
  }

  // The cash screen closed with every form on it, so that the next showing starts from its list.
  static void CloseCash() {
    // Both forms inside the condition panel are hidden by name as well: hiding only the panel
    // would leave them active in themselves, and they would come back with it.
    Hide(ConditionPanel()->_currencyCountDown->node());
    Hide(ConditionPanel()->_orderRequest->node());
    Hide(ConditionPanel()->node());
    Hide(AccountEntry()->node());
    Hide(CashScreen()->node());
  }

  // Call only once the module is open, because the phone view and its panel are looked up right
  // here and dereferenced. The closures keep those raw pointers, so the list is good only while
  // these nodes live; the other screens are looked up when they open.
  static std::vector<Screen> Screens() {
    auto* phone = Find("Iphone12View")->GetComponent<Velnora::Iphone12View>();
    auto* panel = phone->_iphoneView.Get();
    return {
        {"cash-out strip", [] { return Find("CashOutView"); }, [] {}},
        {"sign-in",
         [] {
           // Opened by the module's own message rather than by activating the node, so the view's
           // normal opening code fills it in.
           MessageCenter::DispatchMessage(CashOutInfo::OpenSignView);
           return Find("SignView");
         },
         [] { Hide(Find("SignView")); }},
        {"sign-in, claimed today",
         [] {
           // Both preferences are written before the message, so that the view finds today's claim
           // when it opens.
           platform::Prefs().SetInt(Velnora::SignView::kDayIndexKey, 1);
           Velnora::CashOutDates::Write(Velnora::SignView::kDayKey, Velnora::CashOutDates::Now());
           MessageCenter::DispatchMessage(CashOutInfo::OpenSignView);
           return Find("SignView");
         },
         [] {
           Hide(Find("SignView"));
           // Without this the plain sign-in of the next language would open as already claimed.
           platform::Prefs().DeleteKey(Velnora::SignView::kDayIndexKey);
           platform::Prefs().DeleteKey(Velnora::SignView::kDayKey);
         }},
        Receipt("receipt, cash", true, false),
        Receipt("receipt, cash after an advert", true, true),
        Receipt("receipt, gift card", false, false),
        Receipt("receipt, gift card after an advert", false, true),
        Receipt("receipt, second offer", true, true, true),
        {"chests",
         [] {
           MessageCenter::DispatchMessage(CashOutInfo::ReasureChestsAnim);
           return Find("ReasureChestMrg");
         },
         [] { Hide(Find("ReasureChestMrg")); }},
        {"phone panel",
         [panel] {
           Show(panel->node());
           return panel->node();
         },
         [panel] { Hide(panel->node()); }},
        {"phone piece popup",
         [panel] {
           Show(panel->node());
           // The piece popup is shown over its panel, and it is the popup that is answered, so the
           // ribbon and button rules apply to the popup's texts and buttons alone.
           Show(panel->iphone12AdObj.Get());
           Show(panel->iphone12Trans.Get());
           Hide(panel->noADBtn->node());  // the popup shows one of its two buttons
           Show(panel->watchAdBtn->node());
           return panel->iphone12AdObj.Get();
         },
         [panel] {
           Hide(panel->iphone12AdObj.Get());
           Hide(panel->node());
         }},
        {"phone order form",
         [phone] {
           // The form is shown directly, without the steps a player takes to reach it.
           Show(phone->_shoppingView->node());
           return phone->_shoppingView->node();
         },
         [phone] { Hide(phone->_shoppingView->node()); }},
        {"phone order complete",
         [panel] {
           panel->_orderDoneView->Open();
           return panel->_orderDoneView->node();
         },
         [panel] { Hide(panel->_orderDoneView->node()); }},
        {"cash list",
         [] {
           // The four cash screens all start with this message and share CloseCash, so each opens
           // from the list whatever the one before it showed.
           MessageCenter::DispatchMessage(CashOutInfo::OpenPaypalView);
           return CashScreen()->node();
         },
         [] { CloseCash(); }},
        {"cash item, countdown",
         [] {
           MessageCenter::DispatchMessage(CashOutInfo::OpenPaypalView);
           // The panel is shown as well as the form on it, since a form is only visible when its
           // parents are active.
           Show(ConditionPanel()->node());
           Show(ConditionPanel()->_currencyCountDown->node());
           return ConditionPanel()->node();
         },
         [] { CloseCash(); }},
        {"cash item, order queue",
         [] {
           MessageCenter::DispatchMessage(CashOutInfo::OpenPaypalView);
           Show(ConditionPanel()->node());
           // Countdown and order queue are two states of one panel; the first is hidden so that
           // their texts are not measured together.
           Hide(ConditionPanel()->_currencyCountDown->node());
           Show(ConditionPanel()->_orderRequest->node());
           return ConditionPanel()->node();
         },
         [] { CloseCash(); }},
        {"cash account entry",
         [] {
           MessageCenter::DispatchMessage(CashOutInfo::OpenPaypalView);
           // The entry form is answered as the top object, so buttons of the cash list behind it
           // are not held against its texts.
           Show(AccountEntry()->node());
           return AccountEntry()->node();
         },
         [] { CloseCash(); }},
        {"gift-card list",
         [] {
           MessageCenter::DispatchMessage(CashOutInfo::OpenAmazonView);
           return Find("AmazonView");
         },
         [] { Hide(Find("AmazonView")); }},
        {"time left",
         [] {
           Show(Find("TimeleftView"));
           return Find("TimeleftView");
         },
         [] { Hide(Find("TimeleftView")); }},
    };
  }
};

// Opens every screen in turn for each language and checks one settled frame of it, then does the
// same for the toasts. The check runs on after a text that does not fit, but a screen that fails
// to open ends the test.
TEST_F(RewardLabelFitTest, EveryLabelOfTheRewardAndCashOutScreensFitsInEveryLanguage) {
  StartServer();
  Launch();
  ASSERT_TRUE(OpenModule());
  LabelCheck check;
  ASSERT_TRUE(check.Ready());
  // Built once, after OpenModule has succeeded, and used again for all languages.
  const std::vector<Screen> screens = Screens();
  const char* toasts[] = {Velnora::RewardTips::kNotYet,           Velnora::RewardTips::kSkipped,
                          Velnora::RewardTips::kNoAdvert,         Velnora::CurrencyCashView::kNoEmail,
                          Velnora::CurrencyCashView::kPaypalSent, Velnora::CurrencyCashView::kAmazonSent,
                          Velnora::CurrencyCashView::kNoAddress,  Velnora::CurrencyCashView::kBadPhone};
  // The language values run from 0 to 17; a language added after them is only covered when this
  // bound grows.
  for (int value = 0; value < 18; ++value) {
    const auto language = static_cast<LanguageType>(value);
    // Set before the screens open, so that texts written while opening are already in this
    // language.
    LanguageManager::Instance()->SetLanguage(language);
    for (const Screen& s : screens) {
      Node* top = s.open();
      // Has to come before `top` is used below; a missing screen would otherwise be dereferenced.
      ASSERT_NE(top, nullptr) << s.name;
      backend->Advance(1.5);  // opened, popped in, chests dealt
      ASSERT_TRUE(top->ActiveInHierarchy()) << s.name << " is not on show";
      // Frame answers the boxed texts of the whole frame, including any drawn outside `top`, so
      // the active check above is what shows that this screen is up.
      EXPECT_GE(check.Frame(s.name, language, top).size(), 3u) << s.name;
      s.close();
      // Gives the closing half a second before the next screen opens.
      backend->Advance(0.5);
    }
    for (const char* key : toasts) {
      Velnora::ToolUtil::TipsView::Instance()->OpenTipsView(key);
      backend->Advance(0.6);
      // No top object is passed, so a toast is held only to its own box and to the rule against
      // split words.
      check.Frame(std::string("toast \"") + key + "\"", language);
      // Leaves time between toasts, so that each is measured by itself.
      backend->Advance(2.0);
    }
  }
  // Asked once at the end, because the fonts gather missing characters over all the frames above.
  EXPECT_TRUE(check.AllDrawn()) << "a text has a character no font draws";
}

// The item card's picture carries its "$" badge on the reading side's start (left in English, right
// in the right-to-left pictures): the sign and the amount keep clear of it and of each other.
TEST_F(RewardLabelFitTest, TheItemCardsAmountKeepsClearOfItsBadgeInBothDirections) {
  StartServer();
  Launch();
  ASSERT_TRUE(OpenModule());
  LabelCheck check;
  ASSERT_TRUE(check.Ready());
  // One left-to-right and one right-to-left language are enough here, as the badge has only two
  // places.
  for (LanguageType language : {LanguageType::En, LanguageType::Ar}) {
    SCOPED_TRACE(static_cast<int>(language));
    LanguageManager::Instance()->SetLanguage(language);
    MessageCenter::DispatchMessage(CashOutInfo::OpenPaypalView);
    backend->Advance(1.0);
    Node* card = Card(0);
    ASSERT_NE(card, nullptr);
    const auto* rect = card->GetComponent<platform::RectSize>();
    // The whole card in screen pixels, the same space as the boxes Drawn answers, so they can be
    // compared directly.
    const LabelCheck::Box box = LabelCheck::ScreenBox(card, rect->Min(), rect->Max());
    // The badge is taken as 40 % of the card's width over its full height. A card from x = 100 to
    // 300 has an 80 pixel badge: 100 to 180 in English, 220 to 300 in Arabic.
    const float badgeWidth = 0.4f * (box.x1 - box.x0);
    const LabelCheck::Box badge = language == LanguageType::Ar
                                      ? LabelCheck::Box{box.x1 - badgeWidth, box.y0, box.x1, box.y1}
                                      : LabelCheck::Box{box.x0, box.y0, box.x0 + badgeWidth, box.y1};
    const auto sign = check.Drawn(card->FindChild("currency"));
    const auto amount = check.Drawn(card->FindChild("Money"));
    // With no boxes the loops below would pass without comparing anything. A child that is missing
    // or not drawn ends up here too.
    ASSERT_FALSE(sign.empty());
    ASSERT_FALSE(amount.empty());
    for (const auto& drawn : {sign, amount})
      for (const LabelCheck::Box& glyphs : drawn) EXPECT_FALSE(glyphs.Overlaps(badge)) << "over the badge";
    // Compared piece by piece, because each text may be laid out as several boxes; a shared edge
    // of up to one pixel is let through by Overlaps.
    for (const LabelCheck::Box& a : sign)
      for (const LabelCheck::Box& b : amount) EXPECT_FALSE(a.Overlaps(b)) << "the sign over the amount";
    // Puts the cash screen away, so that the second language opens it afresh.
    CloseCash();
  }
}

}  // namespace
