/*
 * Checks which analytics reports get through CData and in what form. A report passes two switches:
 * the static flag CData::isOK, which drops it on the spot while false, and then the collection
 * switch of the installed service. The fixture installs a recording service and keeps a plain
 * pointer to it, so a test can set the flag, make a call and read back the events. A table pairs
 * calls with the event expected from them, and a last test ties the event name constants to their
 * field names.
 */
#include "services/analytics/c_data.h"

#include <functional>
#include <set>
#include <string>

#include "platform/analytics/recording_analytics_service.h"
#include "services/analytics/c_data_even_name.h"
#include "support/test_env.h"

namespace {

using Velnora::Analytics::CData;
using Velnora::Analytics::CDataEvenName;
using Event = platform::RecordingAnalyticsService::Event;

class CDataTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    // The flag is static and outlives a test, so it is shut both here and in TearDown.
    CData::isOK = false;
    auto service = std::make_unique<platform::RecordingAnalyticsService>();
    // The pointer is taken before the move hands ownership to AnalyticsService; it is good as long
    // as this service stays installed.
    recorder = service.get();
    platform::AnalyticsService::Install(std::move(service));
  }
  void TearDown() override {
    CData::isOK = false;
    QuietTest::TearDown();
  }
  platform::RecordingAnalyticsService* recorder = nullptr;
};

struct Report {
  const char* what;
  std::function<void()> call;
  Event expected;
};

// The value 1 << 40 does not fit in 32 bits, so it shows that a long is not cut down, while the
// int -7 is expected widened to int64_t.
std::vector<Report> EveryReport() {
  return {
      {"plain", [] { CData::LogEvent("C_Play"); }, {"C_Play", {}}},
      {"advert",
       [] { CData::LogAdEvent("C_Ad_showAdAnyway", "Game", "C_ExitPlay"); },
       {"C_Ad_showAdAnyway", {{"ad_scenes", "Game"}, {"ad_position", "C_ExitPlay"}}}},
      {"text", [] { CData::LogEvent("E", "p", std::string("v")); }, {"E", {{"p", "v"}}}},
      {"float", [] { CData::LogEvent("E", "p", 2.5); }, {"E", {{"p", 2.5}}}},
      {"long", [] { CData::LogEvent("E", "p", int64_t{1} << 40); }, {"E", {{"p", int64_t{1} << 40}}}},
      {"int", [] { CData::LogEvent("E", "p", int32_t{-7}); }, {"E", {{"p", int64_t{-7}}}}},
      {"begin",
       [] { CData::GameBegin("Link", "12"); },
       {"C_Game_Level_Start", {{"gameType", "Link"}, {"levelID", "12"}}}},
      {"end",
       [] { CData::GameEnd("Top", "3", 1); },
       {"C_Game_Level_End", {{"gameType", "Top"}, {"levelID", "3"}, {"result", int64_t{1}}}}},
  };
}

TEST_F(CDataTest, EveryReportIsDroppedWhileTheGateIsShut) {
  for (const auto& report : EveryReport()) report.call();
  EXPECT_TRUE(recorder->Events().empty());
}

TEST_F(CDataTest, EveryReportSendsExactlyOneEventOnceOpen) {
  CData::isOK = true;
  for (const auto& report : EveryReport()) {
    // Emptied for each row, so a size of 1 means that this call sent one event and not that
    // earlier ones added up.
    recorder->Clear();
    report.call();
    ASSERT_EQ(recorder->Events().size(), 1u) << report.what;
    EXPECT_EQ(recorder->Events()[0], report.expected) << report.what;
  }
}

TEST_F(CDataTest, DroppedReportsAreNotSentLaterWhenTheGateOpens) {
  CData::LogEvent(CDataEvenName::C_Init);
  CData::isOK = true;
  CData::LogEvent(CDataEvenName::C_Play);
  ASSERT_EQ(recorder->Events().size(), 1u);
  EXPECT_EQ(recorder->Events()[0].name, "C_Play");
}

// The order start-up uses: the facade reports before the dependency check answers; only the
// reports after a successful answer reach the service.
TEST_F(CDataTest, GateOpensOnlyWhenTheHeldDependencyCheckAnswersAvailable) {
  for (auto status : {platform::AnalyticsDependencyStatus::UnavailableOther,
                      platform::AnalyticsDependencyStatus::Available}) {
    // The flag and the recorder are reset for each status, as both carry over from the round
    // before.
    CData::isOK = false;
    recorder->Clear();
    recorder->SetDependencyStatus(status);
    // Holding the check keeps the answer back until CompleteDependencyCheck, which leaves a gap in
    // which C_Init is reported with the gate shut.
    recorder->HoldDependencyCheck(true);
    platform::AnalyticsService::Current().CheckAndFixDependencies(
        [](platform::AnalyticsDependencyStatus answer) {
          if (answer == platform::AnalyticsDependencyStatus::Available) CData::isOK = true;
        });
    CData::LogEvent(CDataEvenName::C_Init);
    EXPECT_TRUE(recorder->CompleteDependencyCheck());
    // The answer is handed out once, so a second completion finds nothing waiting and returns
    // false.
    EXPECT_FALSE(recorder->CompleteDependencyCheck());
    CData::LogEvent(CDataEvenName::C_Play);
    const bool open = status == platform::AnalyticsDependencyStatus::Available;
    EXPECT_EQ(CData::isOK, open) << platform::ToString(status);
    const std::vector<Event> expected = open ? std::vector<Event>{{"C_Play", {}}} : std::vector<Event>{};
    EXPECT_EQ(recorder->Events(), expected);
  }
}

TEST_F(CDataTest, AdEventWithEmptyPlacementStillSendsBothParameters) {
  CData::isOK = true;
  CData::LogAdEvent(CDataEvenName::C_Ad_Rewarded_Reward, "", "");
  ASSERT_EQ(recorder->Events().size(), 1u);
  EXPECT_EQ(recorder->Events()[0], (Event{"C_Ad_Rewarded_Reward", {{"ad_scenes", ""}, {"ad_position", ""}}}));
}

TEST_F(CDataTest, CollectionSwitchedOffAtTheServiceDropsEventsEvenWithTheGateOpen) {
  CData::isOK = true;
  recorder->SetAnalyticsCollectionEnabled(false);
  CData::LogEvent(CDataEvenName::C_Play);
  EXPECT_TRUE(recorder->Events().empty());
}

// Takes the spelling and the value from one token: OWN_NAME(C_Init) becomes the pair "C_Init" and
// CDataEvenName::C_Init, so a row cannot compare one field's name with another field's value.
#define OWN_NAME(field) std::pair<std::string, std::string>(#field, CDataEvenName::field)

TEST(CDataEvenNameTest, EveryNameIsItsFieldNameExceptCPPP) {
  const std::vector<std::pair<std::string, std::string>> names = {
      OWN_NAME(C_S_PP),
      OWN_NAME(C_Init),
      OWN_NAME(C_Start),
      OWN_NAME(C_Play),
      OWN_NAME(C_Replay),
      OWN_NAME(C_NextLevel),
      OWN_NAME(C_ExitPlay),
      OWN_NAME(C_Game_Level_Start),
      OWN_NAME(C_Game_Level_End),
      OWN_NAME(C_Ad_showAdAnyway),
      OWN_NAME(C_Ad_Rewarded_WillDidShow),
      OWN_NAME(C_Ad_Rewarded_NoAd),
      OWN_NAME(C_Ad_Interstitial_NoAd),
      OWN_NAME(C_Ad_Banner_WillDidShow),
      OWN_NAME(C_Ad_Banner_WillDidHide),
      OWN_NAME(C_Ad_Rewarded_Loading),
      OWN_NAME(C_Ad_Rewarded_Load_Succed),
      OWN_NAME(C_Ad_Rewarded_Load_Error),
      OWN_NAME(C_Ad_Rewarded_Show_Succed),
      OWN_NAME(C_Ad_Rewarded_Show_Error),
      OWN_NAME(C_Ad_Rewarded_Show_NoAd),
      OWN_NAME(C_Ad_Rewarded_Reward),
      OWN_NAME(C_Ad_Rewarded_Skip),
      OWN_NAME(C_Ad_Rewarded_Clicked),
      OWN_NAME(C_Ad_Interstitial_Loading),
      OWN_NAME(C_Ad_Interstitial_Load_Succed),
      OWN_NAME(C_Ad_Interstitial_Load_Error),
      OWN_NAME(C_Ad_Interstitial_WillDidShow),
      OWN_NAME(C_Ad_Interstitial_Show_Succed),
      OWN_NAME(C_Ad_Interstitial_Show_Error),
      OWN_NAME(C_Ad_Interstitial_Show_NoAd),
      OWN_NAME(C_Ad_Interstitial_Clicked),
      OWN_NAME(C_Ad_Banner_Loading),
      OWN_NAME(C_Ad_Banner_Load_Succed),
      OWN_NAME(C_Ad_Banner_Load_Error),
      OWN_NAME(C_Ad_Banner_Show_Succed),
      OWN_NAME(C_Ad_Banner_Show_Error),
      OWN_NAME(C_Ad_Banner_DidHide),
  };
  std::set<std::string> values;
  for (const auto& [field, value] : names) {
    EXPECT_EQ(value, field);
    values.insert(value);
  }
  EXPECT_EQ(std::string(CDataEvenName::C_P_PP), "C_P_001");
  values.insert(CDataEvenName::C_P_PP);
  // The set drops duplicates, so 38 listed names plus C_P_PP give 39 only if no two of them share
  // a value. A new constant needs a row above and a higher count.
  EXPECT_EQ(values.size(), 39u);
}

}  // namespace
