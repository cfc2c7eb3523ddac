/*
 * Puts the process-wide engine, settings, message listeners, advert bridge, analytics service and
 * advert facade into a known state before a test and takes them down after it. The fixture hands
 * the bridge and the analytics service to their global slots and keeps raw pointers, through which
 * tests play the advert network and read what was reported. Init is left to the test, so it can
 * first choose the bridge or the stored time.
 */
#include "ads_fixture.h"

#include <chrono>

#include "platform/core/settings.h"
#include "platform/engine/engine.h"
#include "platform/store/preference_store.h"
#include "services/ads/c_ad.h"
#include "services/analytics/c_data.h"
#include "util/date_time_util.h"
#include "util/message_center.h"

namespace adtest {

void AdsTest::SetUp() {
  QuietTest::SetUp();
  platform::Engine::Instance().Reset();
  platform::Settings::Current().Clear();
  Velnora::ToolUtil::MessageCenter::ClearMsgListener();
  backend = std::make_unique<platform::HeadlessBackend>();
  auto scripted = std::make_unique<platform::ScriptedAdBridge>();
  // Taken before the move, which leaves `scripted` empty.
  bridge = scripted.get();
  platform::AdBridge::Install(std::move(scripted));
  auto recording = std::make_unique<platform::RecordingAnalyticsService>();
  recording->SetAnalyticsCollectionEnabled(true);
  analytics = recording.get();
  platform::AnalyticsService::Install(std::move(recording));
  Velnora::Analytics::CData::isOK = true;
  // The facade outlives a test; without this, the next Init would be ignored as already done.
  Velnora::Ad::CAd::instance().Shutdown();
}

void AdsTest::TearDown() {
  // Goes before the bridge is removed, because the policy unregisters its listeners from a live
  // bridge as it ends.
  Velnora::Ad::CAd::instance().Shutdown();
  Velnora::Analytics::CData::isOK = false;
  platform::AnalyticsService::Install(nullptr);
  platform::AdBridge::Install(nullptr);
  Velnora::ToolUtil::MessageCenter::ClearMsgListener();
  platform::Engine::Instance().Reset();
  platform::Settings::Current().Clear();
  QuietTest::TearDown();
}

std::vector<std::pair<std::string, std::string>> AdsTest::Placements(const std::string& name) const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& event : analytics->Events()) {
    if (event.name != name) continue;
    EXPECT_EQ(event.parameters.size(), 2u) << name;
    // EXPECT_EQ does not stop the function, so this guards the indexing below.
    if (event.parameters.size() != 2) continue;
    EXPECT_EQ(event.parameters[0].name, "ad_scenes");
    EXPECT_EQ(event.parameters[1].name, "ad_position");
    out.emplace_back(std::get<std::string>(event.parameters[0].value),
                     std::get<std::string>(event.parameters[1].value));
  }
  return out;
}

std::vector<std::string> AdsTest::EventNames() const {
  std::vector<std::string> out;
  for (const auto& event : analytics->Events()) out.push_back(event.name);
  return out;
}

// A negative value stores a time in the future.
void AdsTest::SetLastAdSecondsAgo(int seconds) {
  const auto then = Velnora::Util::DateTimeUtil::Now() - std::chrono::seconds(seconds);
  platform::Prefs().SetString("VELNORA_AD_LAST_TIME_KEY", Velnora::Util::DateTimeUtil::Format(then));
}

}  // namespace adtest
