// A reward end to end: the first merging turn offers "FreePP", the receipt screen asks for a rewarded
// advert, the coins fly, the balance is credited and shown, and the round goes on.
#include <nlohmann/json.hpp>

#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_manger.h"
#include "cashout/cash_out_view.h"
#include "game/flow/game_manager.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/button.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "rewards/recvie_view.h"
#include "rewards/sign_view.h"
#include "support/flow/flow_fixture.h"
#include "support/sample_redeem_document.h"

namespace {

// The sample document with "FreePP" behind a rewarded advert.
std::string FreeRewardAfterAdvert() {
  auto doc = nlohmann::json::parse(testsupport::SampleRedeemDocument());
  for (auto& currency : doc["data"]["mulit_currency"])
    for (auto& rule : currency["pop_rules"])
      if (rule.value("event", "") == "FreePP") rule["pick_condition"] = "ad";
  return doc.dump();
}

// The sample document with the sign-in's two rewards (the day's and the online row's) picked as `pick`.
std::string SignInRewardPicked(const std::string& pick) {
  auto doc = nlohmann::json::parse(testsupport::SampleRedeemDocument());
  for (auto& currency : doc["data"]["mulit_currency"])
    for (auto& rule : currency["pop_rules"])
      if (rule.value("event", "") == "SignPP" || rule.value("event", "") == "OnlineAM")
        rule["pick_condition"] = pick;
  return doc.dump();
}

}  // namespace

class RewardFlowTest : public FlowTest {
 protected:
  bool ReceiptShown() const { return Receipt() && Receipt()->node()->ActiveInHierarchy(); }
};

TEST_F(RewardFlowTest, TheFirstMergingTurnOffersFreePPBehindAnAdvertAndTheRoundGoesOnCredited) {
  StartServerWith(FreeRewardAfterAdvert());
  Launch();
  ASSERT_TRUE(OpenModule());
  ASSERT_FLOAT_EQ(JexNS::JexApi::GetCash("PayPal"), 0.0f);

  PlayFirstMergingTurn();
  ASSERT_TRUE(RunUntil([this] { return ReceiptShown(); }, 3));
  backend->Advance(1.0);  // the panel has popped in
  // The round waits for the receipt; the offer is the rules' decision, behind an advert.
  EXPECT_FALSE(GameManager::GameStart);
  EXPECT_TRUE(Velnora::CashOutInstance::Instance().IsRecvieViewPending());
  const float offered = Receipt()->_canShowResult.value;
  ASSERT_GT(offered, 0.0f);
  EXPECT_FALSE(Receipt()->_redeemBtn[0]->ActiveSelf());
  ASSERT_TRUE(Receipt()->_redeemBtn[2]->ActiveInHierarchy());
  EXPECT_EQ(TextOf(Receipt()->_money[0].Get()),
            "+" + Velnora::CashOutInstance::Instance().ShowCashText(offered, 2));

  // A skipped advert credits nothing and leaves the offer open.
  Press(Receipt()->_redeemBtn[2].Get());
  ASSERT_EQ(bridge->RewardedShows().size(), 1u);
  bridge->FinishRewarded(platform::ScriptedAdBridge::RewardedOutcome::Skipped);
  bridge->SetRewardedLoaded(true);
  backend->Advance(1.0);
  EXPECT_TRUE(ReceiptShown());
  EXPECT_FLOAT_EQ(JexNS::JexApi::GetCash("PayPal"), 0.0f);

  // Watched: the coins fly, the amount is credited and shown, the receipt closes, the round resumes.
  Press(Receipt()->_redeemBtn[2].Get());
  ASSERT_EQ(bridge->RewardedShows().size(), 2u);
  FinishAdvert();
  ASSERT_TRUE(RunUntil([this] { return !ReceiptShown(); }, 10));
  const float paid = Velnora::CashOutInstance::Instance().ShownCash(offered, 2);  // as its label showed
  EXPECT_FLOAT_EQ(JexNS::JexApi::GetCash("PayPal"), paid);
  EXPECT_EQ(Amount(Strip()->_usdText.Get()), Velnora::CashOutInstance::Instance().ShowCashText(paid, 2));
  ASSERT_TRUE(RunUntil([this] { return GameReady(); }, 5));
  EXPECT_FALSE(Velnora::CashOutInstance::Instance().IsRecvieViewPending());
  EXPECT_EQ(Velnora::CashOutManger::FormCount, 0);
  // Only the first merging turn offers it.
  EXPECT_EQ(platform::Prefs().GetString("DataKey_tabrune11999CanCallFreePP"), "false");
}

TEST_F(RewardFlowTest, TheSignInsClaimShowsItsReceiptAboveTheSignInWhereItsButtonTakesThePress) {
  StartServer();  // "SignPP": doubled after an advert
  Launch();
  ASSERT_TRUE(RunUntil([this] { return ModuleOn(); }, 10));
  ASSERT_TRUE(RunUntil([] { return SignInShown(); }, 1));
  backend->Advance(0.5);
  Press(Find("SignView")->GetComponent<Velnora::SignView>()->_claimBtn->node());
  ASSERT_TRUE(RunUntil([this] { return ReceiptShown(); }, 3));
  backend->Advance(1.0);
  EXPECT_TRUE(SignInShown());  // still open under the receipt
  const float offered = Receipt()->_canShowResult.value;
  ASSERT_GT(offered, 0.0f);

  // The press lands on the receipt's advert claim, not on the sign-in behind it.
  ASSERT_TRUE(Receipt()->_redeemBtn[2]->ActiveInHierarchy());
  Press(Receipt()->_redeemBtn[2].Get());
  ASSERT_EQ(bridge->RewardedShows().size(), 1u);
  FinishAdvert();
  ASSERT_TRUE(RunUntil([this] { return !ReceiptShown(); }, 10));
  EXPECT_FLOAT_EQ(JexNS::JexApi::GetCash("PayPal"),
                  2 * Velnora::CashOutInstance::Instance().ShownCash(offered, 2));
}

// The sign-in's claims carry the advert mark exactly when their receipts will ask for an advert, and
// the day's card shows what the claim pays, before the claim and after it.
class SignInClaimFlowTest : public RewardFlowTest, public testing::WithParamInterface<const char*> {};

TEST_P(SignInClaimFlowTest, TheClaimIsMarkedAsItsReceiptAsksAndTheDayShowsWhatItPays) {
  const std::string pick = GetParam();
  const bool advert = pick != "direct";
  StartServerWith(SignInRewardPicked(pick));
  Launch();
  ASSERT_TRUE(RunUntil([this] { return ModuleOn(); }, 10));
  ASSERT_TRUE(RunUntil([] { return SignInShown(); }, 1));
  backend->Advance(0.5);
  auto* sign = Find("SignView")->GetComponent<Velnora::SignView>();
  EXPECT_EQ(sign->_claimAdMark->ActiveInHierarchy(), advert);
  const std::string offeredText = TextOf(sign->_dayAmounts[0].Get());
  ASSERT_EQ(offeredText.substr(0, 1), "$");
  EXPECT_EQ(TextOf(sign->_dayAmounts[1].Get()), "") << "a later day's amount is drawn when it comes";

  Press(sign->_claimBtn->node());
  ASSERT_TRUE(RunUntil([this] { return ReceiptShown(); }, 3));
  backend->Advance(1.0);
  EXPECT_EQ(Receipt()->_redeemBtn[2]->ActiveInHierarchy(), advert);
  Press((advert ? Receipt()->_redeemBtn[2] : Receipt()->_redeemBtn[0]).Get());
  if (advert) {
    ASSERT_EQ(bridge->RewardedShows().size(), 1u);
    FinishAdvert();
  }
  EXPECT_TRUE(bridge->RewardedShows().size() == (advert ? 1u : 0u));
  ASSERT_TRUE(RunUntil([this] { return !ReceiptShown(); }, 10));
  auto& state = Velnora::CashOutInstance::Instance();
  EXPECT_EQ("$" + state.ShowCashText(JexNS::JexApi::GetCash("PayPal"), 2), offeredText)
      << "the card showed what the claim paid";
  EXPECT_EQ(TextOf(sign->_dayAmounts[0].Get()), offeredText);
  EXPECT_FALSE(sign->_claimBtn->node()->ActiveSelf());
  EXPECT_TRUE(sign->_nextClaimText->node()->ActiveInHierarchy());

  // Five minutes online: the online row's claim, marked as its receipt will ask.
  backend->Advance(5 * 60 + 1);
  ASSERT_TRUE(sign->_amClaimBtn->node()->ActiveInHierarchy());
  EXPECT_EQ(sign->_amClaimAdMark->ActiveInHierarchy(), advert);
  Press(sign->_amClaimBtn->node());
  ASSERT_TRUE(RunUntil([this] { return ReceiptShown(); }, 3));
  backend->Advance(1.0);
  EXPECT_EQ(Receipt()->_redeemBtn[3]->ActiveInHierarchy(), advert);
}

INSTANTIATE_TEST_SUITE_P(Picks, SignInClaimFlowTest, testing::Values("double", "ad", "direct"));

TEST_F(RewardFlowTest, OnATallPhoneTheReceiptsBalancesStillLieOverTheLevelBar) {
  StartServer();
  Launch();
  backend->SetScreenSize(1170, 2532);  // 19.5:9: the level bar keeps to the top edge
  ASSERT_TRUE(OpenModule());
  PlayFirstMergingTurn();
  ASSERT_TRUE(RunUntil([this] { return ReceiptShown(); }, 3));
  backend->Advance(1.0);
  const float bar = platform::HeadlessBackend::NodeScreenCentre(Find("LevelBar")).y;
  for (const char* pill : {"Balancecash", "Balancegift"})
    EXPECT_NEAR(platform::HeadlessBackend::NodeScreenCentre(Find("RecvieView")->FindDeep(pill)).y, bar, 1.0f)
        << pill;
}
