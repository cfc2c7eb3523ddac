// The receipt screen driven as the player meets it: a reward request, the offer, presses, adverts
// from the scripted bridge, the coins landing on the virtual clock.
#include "rewards/recvie_view.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "cashout/cash_out_instance.h"
#include "platform/engine/button.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "redeem/jex_ledger.h"
#include "rewards/reward_world_fixture.h"
#include "services/ads/c_ad.h"

namespace {

using Outcome = platform::ScriptedAdBridge::RewardedOutcome;
// The margin over the 1.83 s is small, so a finish that came noticeably late would still fail the
// tests that wait this long.
constexpr double kCoinFlight = 1.9;  // the last of the 22 coins lands after 1.83 s

// Keeps the opener's two callbacks apart from the finish messages counted by RewardWorldTest,
// because the end of a showing has to be reported through both. Of the helpers here only Open,
// Advert and Run move the virtual clock.
class RecvieViewTest : public RewardWorldTest {
 protected:
  // Asks for a receipt the way the game does; counts which of the opener's actions ran.
  void Open(const char* currency, const char* event) {
    Velnora::CashOutInstance::Instance().OpenRecvieView(
        currency, event, [this] { ++succeeded; }, [this] { ++declined; });
    // The tests look at the screen straight after Open, so this one frame has to settle the
    // request, whether it is shown, credited silently or refused.
    backend->Step();
  }
  Velnora::RecvieView* View() const { return rewards.recvieView; }
  bool Showing() const { return View()->node()->ActiveInHierarchy(); }
  static bool Shown(const platform::NodeRef& node) { return node.Get() && node->ActiveInHierarchy(); }
  // Shown is asked first, so an empty reference gives false and is not dereferenced. A node passed
  // here must carry a Button, because the component is used without a null check.
  static bool Pressable(const platform::NodeRef& node) {
    return Shown(node) && node->GetComponent<platform::Button>()->interactable;
  }
  static std::string TextOf(const platform::WeakRef<platform::Text>& label) { return label->text; }
  // The badge is the first child of the label's node. Its own flag is read, not the hierarchy's,
  // so a badge counts as shown even while a parent is hidden.
  static bool BadgeShown(const platform::WeakRef<platform::Text>& label) {
    return label->node()->Child(0)->ActiveSelf();
  }
  size_t RewardedShows() const { return bridge->RewardedShows().size(); }
  // The advert that the last press asked for ends with `outcome`; the next one is loaded.
  void Advert(Outcome outcome) {
    // The running advert ends before the next one is marked as loaded. A test that needs a press
    // without an advert therefore has to unload it again after calling this.
    bridge->FinishRewarded(outcome);
    bridge->SetRewardedLoaded(true);
    backend->Step();
  }
  void Run(double seconds) { backend->Advance(seconds); }

  int succeeded = 0;
  int declined = 0;
};

TEST_F(RecvieViewTest, DirectClaimCreditsAtOnceAndFinishesWhenTheCoinsLand) {
  Start();
  Open("PayPal", "FreePP");
  ASSERT_TRUE(Showing());
  EXPECT_TRUE(Shown(View()->_payPalRecvie));
  EXPECT_FALSE(Shown(View()->_AmazonRecvie));
  EXPECT_TRUE(Shown(View()->_redeemBtn[0]));
  EXPECT_FALSE(Shown(View()->_redeemBtn[2]));
  EXPECT_EQ(TextOf(View()->_money[0]), "+0.50");
  EXPECT_FALSE(BadgeShown(View()->_money[0]));
  EXPECT_EQ(TextOf(View()->_usdText), "$0");

  Tap(View()->_redeemBtn[0].Get());
  EXPECT_FLOAT_EQ(Cash("PayPal"), 0.5f) << "credited as soon as the claim succeeds";
  // The balance changes at the press, but the refresh and finish messages wait for the coins. Both
  // counters are therefore still 0 here and 1 after the flight.
  EXPECT_EQ(Refreshes(), 0);
  EXPECT_EQ(Finishes(true), 0);
  EXPECT_EQ(RewardedShows(), 0u);
  Run(kCoinFlight);
  EXPECT_EQ(Refreshes(), 1);
  EXPECT_EQ(Finishes(true), 1);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(declined, 0);
  // Five idle seconds would bring out a second credit or a late finish. Adding both finish
  // counters catches a repeated true as well as a stray false.
  Run(5);
  EXPECT_FLOAT_EQ(Cash("PayPal"), 0.5f);
  EXPECT_EQ(Finishes(true) + Finishes(false), 1);
}

TEST_F(RecvieViewTest, HiddenFromOutsideTheShowingStillEndsOnce) {
  Start();
  Open("PayPal", "FreePP");
  // Switching the node off bypasses every button, and the view still has to report the end as
  // declined. Otherwise the opener would wait for an answer and the next request would be blocked.
  View()->node()->SetActive(false);
  EXPECT_EQ(Finishes(false), 1);
  EXPECT_EQ(declined, 1);
  Open("PayPal", "FreePP");  // the guard is free again
  EXPECT_TRUE(Showing());
  Tap(View()->_redeemBtn[0].Get());
  Run(kCoinFlight);
  EXPECT_EQ(Finishes(true), 1);
  // The second showing ends in success and then hides the screen too, so the count must stay at
  // the 1 left by the first showing: hiding after a success is no second end.
  EXPECT_EQ(Finishes(false), 1);
}

TEST_F(RecvieViewTest, CloseButtonsComeBackAfterThreeSeconds) {
  Start();
  Open("Amazon", "FreeAM");
  EXPECT_TRUE(Shown(View()->_AmazonRecvie));
  EXPECT_EQ(TextOf(View()->_money[1]), "+2.00");
  // The clock is checked at 2.9 s and at 3.05 s, just before and just after the three-second
  // delay.
  Run(2.9);
  for (const auto& button : View()->_colseBtn) EXPECT_FALSE(Shown(button));
  Run(0.15);
  EXPECT_TRUE(Shown(View()->_colseBtn[1])) << "the gift-card panel's close button";

  Tap(View()->_colseBtn[1].Get());
  Tap(View()->_colseBtn[1].Get());  // during the closing motion
  // The advert object carries the currency as its scene and the event as its position, which ties
  // the interstitial to the receipt being closed.
  EXPECT_EQ(Velnora::Ad::CAd::instance().ad->interstitialAdScenes, "Amazon");
  EXPECT_EQ(Velnora::Ad::CAd::instance().ad->interstitialAdPosition, "FreeAM");
  // Long enough for the closing motion to finish. The two presses together must give one finish
  // message and one declined callback.
  Run(0.4);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(Finishes(false), 1);
  EXPECT_EQ(Finishes(true), 0);
  EXPECT_EQ(declined, 1);
  EXPECT_FLOAT_EQ(Cash("Amazon"), 0.0f);
}

TEST_F(RecvieViewTest, AdvertClaimWaitsForItsAdvertAndComesBackAfterSkipOrNoAdvert) {
  Start();
  Open("PayPal", "MergePP");
  // An "ad" rule offers a different button from a direct one: index 0 stays hidden and index 2
  // appears.
  EXPECT_FALSE(Shown(View()->_redeemBtn[0]));
  ASSERT_TRUE(Shown(View()->_redeemBtn[2]));
  bridge->SetRewardedLoaded(true);
  Tap(View()->_redeemBtn[2].Get());
  EXPECT_EQ(RewardedShows(), 1u);
  Tap(View()->_redeemBtn[2].Get());  // ignored while the advert runs
  EXPECT_EQ(RewardedShows(), 1u);
  Advert(Outcome::Skipped);
  EXPECT_EQ(ToastsShown("Skip ads, lose rewards."), 1);
  // A skipped advert ends neither the claim nor the showing: nothing is credited and the button
  // can be pressed again.
  EXPECT_FLOAT_EQ(Cash("PayPal"), 0.0f);
  EXPECT_TRUE(Pressable(View()->_redeemBtn[2]));
  EXPECT_TRUE(Showing());

  // Advert has just loaded the next advert, so it has to be taken away again to reach the branch
  // for no advert.
  bridge->SetRewardedLoaded(false);
  Tap(View()->_redeemBtn[2].Get());
  Run(5.1);  // the facade's retry finds no advert either
  EXPECT_EQ(ToastsShown("Ad is not ready yet, please try again later."), 1);
  EXPECT_TRUE(Pressable(View()->_redeemBtn[2]));

  bridge->SetRewardedLoaded(true);
  Tap(View()->_redeemBtn[3].Get());
  Advert(Outcome::Watched);
  // The credit is there as soon as the watched advert ends, before any coin has landed.
  EXPECT_FLOAT_EQ(Cash("PayPal"), 0.25f);
  // Once claimed, closing does nothing.
  View()->OnClickColseBtn();
  Run(kCoinFlight);
  EXPECT_EQ(Finishes(true), 1);
  EXPECT_EQ(Finishes(false), 0);
  EXPECT_EQ(succeeded, 1);
}

// The rule's amount is 1.0. The label shows half of it, "+0.50", with the badge, and the claim
// pays 0.5 x 2 = 1.0 once the advert has been watched.
TEST_F(RecvieViewTest, DoubleRuleShowsTheHalfWithABadgeAndPaysTheWhole) {
  Start();
  Open("PayPal", "SignPP");
  EXPECT_EQ(TextOf(View()->_money[0]), "+0.50");
  EXPECT_TRUE(BadgeShown(View()->_money[0]));
  ASSERT_TRUE(Shown(View()->_redeemBtn[2]));
  bridge->SetRewardedLoaded(true);
  Tap(View()->_redeemBtn[2].Get());
  Advert(Outcome::Watched);
  Run(kCoinFlight);
  EXPECT_FLOAT_EQ(Cash("PayPal"), 1.0f);
  // Multiplying the stored value in place would make a later reading pay or display a doubled
  // amount, so the factor may apply only to the credit.
  EXPECT_EQ(View()->_canShowResult.value, 0.5f) << "the stored decision is not multiplied";
  EXPECT_EQ(Finishes(true), 1);
}

TEST_F(RecvieViewTest, NopopCreditsSilently) {
  Start();
  Open("PayPal", "FlyPP");
  EXPECT_FALSE(Shown(View()->_payPalRecvie));
  EXPECT_FALSE(Shown(View()->_light));
  EXPECT_EQ(RewardedShows(), 0u);
  // The amount is credited during Open, with no press and no advert. Only the finish and refresh
  // messages wait for the flight, as after an ordinary claim.
  EXPECT_FLOAT_EQ(Cash("PayPal"), 0.3f);
  Run(kCoinFlight);
  EXPECT_EQ(Finishes(true), 1);
  EXPECT_EQ(Refreshes(), 1);
  EXPECT_EQ(succeeded, 1);
}

TEST_F(RecvieViewTest, ARefusedRewardOrAnotherCurrencyFinishesAtOnceWithFalse) {
  Start();
  // Two ways to be refused: Puzzle1 has a rule with a chance of 0 percent, and no rule in the map
  // names iPhone12.
  const std::pair<const char*, const char*> requests[] = {{"PayPal", "Puzzle1"}, {"iPhone12", "iP1"}};
  for (const auto& [currency, event] : requests) {
    SCOPED_TRACE(currency);
    // The opener has to hear of each refusal, so the counter is compared with its value before
    // this request.
    const int before = declined;
    Open(currency, event);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(declined, before + 1);
  }
  EXPECT_EQ(Finishes(false), 2);
  EXPECT_EQ(Finishes(true), 0);
  EXPECT_FLOAT_EQ(Cash("PayPal"), 0.0f);
  // The guard is free again: the next reward opens.
  Open("PayPal", "FreePP");
  EXPECT_TRUE(Showing());
}

// The second-currency offer: from a cash reward it asks for ("Amazon", "DoubleAM"), from a gift-card
// reward for ("PayPal", "DoubleAM"); both rewards are credited, each with its own multiplier.
TEST_F(RecvieViewTest, SecondCurrencyOfferBothWays) {
  // Has to be set before Start, which writes the rules into the served document. The offer then
  // shows 0.75 with a badge and pays 1.5, in place of the plain 0.75 behind an advert.
  rules[{"Amazon", "DoubleAM"}] = {"double", 100, 1.5f};
  Start();
  bridge->SetRewardedLoaded(true);

  Open("PayPal", "SignPP");  // main: doubled after an advert
  // This first advert only unlocks the second offer. Claiming both rewards takes another one,
  // because the second rule is a doubled one.
  Tap(View()->_allBtn[0].Get());
  Advert(Outcome::Watched);
  ASSERT_TRUE(Shown(View()->_allUI));
  EXPECT_FALSE(Shown(View()->_payPalRecvie));
  EXPECT_EQ(TextOf(View()->_allPPText[1]), "+0.75");
  EXPECT_TRUE(BadgeShown(View()->_allPPText[1]));
  ASSERT_TRUE(Shown(View()->_allRedeemBtn[1]));
  Tap(View()->_allRedeemBtn[1].Get());
  Advert(Outcome::Watched);
  // One claim credits both currencies: 0.5 x 2 for PayPal and 0.75 x 2 for Amazon.
  EXPECT_FLOAT_EQ(Cash("PayPal"), 1.0f);
  EXPECT_FLOAT_EQ(Cash("Amazon"), 1.5f);
  Run(kCoinFlight);
  // Two credited currencies give two refreshes, but the showing still finishes once.
  EXPECT_EQ(Refreshes(), 2);
  EXPECT_EQ(Finishes(true), 1);

  Open("Amazon", "FreeAM");  // main: direct; second: PayPal direct
  Tap(View()->_allBtn[1].Get());
  Advert(Outcome::Watched);
  EXPECT_EQ(TextOf(View()->_allPPText[0]), "+0.20");
  EXPECT_FALSE(BadgeShown(View()->_allPPText[0]));
  ASSERT_TRUE(Shown(View()->_allRedeemBtn[0]));
  Tap(View()->_allRedeemBtn[0].Get());
  Run(kCoinFlight);
  // The balances carry over from the first round: 1.5 + 2.0 for Amazon and 1.0 + 0.2 for PayPal.
  // Both rules are direct, so this claim needs no further advert.
  EXPECT_FLOAT_EQ(Cash("Amazon"), 3.5f);
  EXPECT_FLOAT_EQ(Cash("PayPal"), 1.2f);
  EXPECT_EQ(Finishes(true), 2);
  EXPECT_EQ(succeeded, 2);
}

TEST_F(RecvieViewTest, MainDoubledAndSecondByAdvertPayEachTheirOwn) {
  Start();
  bridge->SetRewardedLoaded(true);
  Open("PayPal", "SignPP");
  Tap(View()->_allBtn[0].Get());
  Advert(Outcome::Watched);
  Tap(View()->_allRedeemBtn[1].Get());
  // A skip at this point must not lose either reward's state: the next watched advert still pays
  // PayPal 0.5 x 2 and Amazon a plain 0.75.
  Advert(Outcome::Skipped);  // the second claim comes back
  EXPECT_TRUE(Pressable(View()->_allRedeemBtn[1]));
  EXPECT_FLOAT_EQ(Cash("Amazon"), 0.0f);
  Tap(View()->_allRedeemBtn[1].Get());
  Advert(Outcome::Watched);
  Run(kCoinFlight);
  EXPECT_FLOAT_EQ(Cash("PayPal"), 1.0f) << "the main reward keeps its doubling";
  EXPECT_FLOAT_EQ(Cash("Amazon"), 0.75f) << "the second reward is not doubled";
}

// The second-currency reward is decided before its advert: "Bonus Reward" is offered exactly when
// it will be paid, so a watched advert always leads to the second offer.
TEST_F(RecvieViewTest, BonusRewardIsOfferedOnlyWhenItWillBePaid) {
  rules[{"Amazon", "DoubleAM"}] = {"ad", 50, 0.75f};
  Start();
  bridge->SetRewardedLoaded(true);
  int offered = 0, withheld = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    Open("PayPal", "FreePP");
    ASSERT_TRUE(Showing());
    if (Shown(View()->_allBtn[0])) {
      ++offered;
      Tap(View()->_allBtn[0].Get());
      Advert(Outcome::Watched);
      ASSERT_TRUE(Shown(View()->_allUI)) << "a watched advert led to nothing";
      Tap(View()->_allRedeemBtn[1].Get());
      Advert(Outcome::Watched);
    } else {
      ++withheld;
      Tap(View()->_redeemBtn[0].Get());
    }
    Run(kCoinFlight);
    ASSERT_FALSE(Showing());
  }
  EXPECT_GT(offered, 0);
  EXPECT_GT(withheld, 0);
  EXPECT_EQ(ToastsShown(Velnora::RecvieView::kSecondRefused), 0);
  EXPECT_FLOAT_EQ(Cash("Amazon"), 0.75f * static_cast<float>(offered));
  EXPECT_FLOAT_EQ(Cash("PayPal"), 0.5f * 12);
}

// What a receipt shows is what it pays: the amount is rounded as shown, then multiplied ("+4.86" with
// the "x2" badge pays 9.72), on the main offer and on the second offer alike.
TEST_F(RecvieViewTest, TheAmountShownIsTheAmountPaid) {
  const struct {
    const char* pick;
    float drawn;  // the rules' amount; a doubled rule hands out half of it
    const char* shown;
    const char* paid;
  } cases[] = {
      {"double", 9.71f, "+4.86", "9.72"}, {"double", 8.41f, "+4.21", "8.42"},
      {"double", 0.01f, "+0.01", "0.02"}, {"direct", 0.125f, "+0.13", "0.13"},
      {"ad", 1.004f, "+1.00", "1"},       {"direct", 2.5f, "+2.50", "2.5"},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    rules[{"PayPal", "Amount" + std::to_string(i)}] = {cases[i].pick, 100, cases[i].drawn};
  rules[{"Amazon", "DoubleAM"}] = {"direct", 100, 0.125f};
  Start();
  bridge->SetRewardedLoaded(true);
  auto& state = Velnora::CashOutInstance::Instance();
  float before = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].shown);
    const std::string event = "Amount" + std::to_string(i);
    Open("PayPal", event.c_str());
    ASSERT_TRUE(Showing());
    EXPECT_EQ(TextOf(View()->_money[0]), cases[i].shown);
    const bool advert = std::string(cases[i].pick) != "direct";
    Tap(View()->_redeemBtn[advert ? 2 : 0].Get());
    if (advert) Advert(Outcome::Watched);
    Run(kCoinFlight);
    const float paid = JexNS::JexLedger::Entries().back().amount;
    EXPECT_EQ(state.GeneralFormat(paid), cases[i].paid);
    EXPECT_NEAR(Cash("PayPal") - before, paid, 1e-5);
    before = Cash("PayPal");
  }
  // The second offer: "+0.13" on its gift-card side pays 0.13.
  Open("PayPal", "Amount3");
  Tap(View()->_allBtn[0].Get());
  Advert(Outcome::Watched);
  EXPECT_EQ(TextOf(View()->_allPPText[1]), "+0.13");
  Tap(View()->_allRedeemBtn[0].Get());
  Run(kCoinFlight);
  EXPECT_EQ(state.GeneralFormat(Cash("Amazon")), "0.13");
}

}  // namespace
