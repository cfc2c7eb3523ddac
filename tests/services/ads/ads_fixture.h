#pragma once
// The advert tests' world: a headless engine, the scripted advert bridge, a recording analytics
// service with the gate open, and a fresh advert facade.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/scripted_ad_bridge.h"
#include "platform/analytics/recording_analytics_service.h"
#include "platform/backend/headless/headless_backend.h"
#include "support/test_env.h"

namespace adtest {

class AdsTest : public testsupport::QuietTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Events named `name` that the analytics service received, as (ad_scenes, ad_position).
  std::vector<std::pair<std::string, std::string>> Placements(const std::string& name) const;
  // The names of every event received, in order.
  std::vector<std::string> EventNames() const;
  // Stores a last advert time `seconds` ago.
  void SetLastAdSecondsAgo(int seconds);

  std::unique_ptr<platform::HeadlessBackend> backend;
  platform::ScriptedAdBridge* bridge = nullptr;
  platform::RecordingAnalyticsService* analytics = nullptr;
};

// Counts which of the three rewarded actions (or the close action) ran.
struct Outcomes {
  int success = 0;
  int fail = 0;
  int noAd = 0;
  int close = 0;
  std::function<void()> Success() {
    return [this] { ++success; };
  }
  std::function<void()> Fail() {
    return [this] { ++fail; };
  }
  std::function<void()> NoAd() {
    return [this] { ++noAd; };
  }
  std::function<void()> Close() {
    return [this] { ++close; };
  }
  int Rewarded() const { return success + fail + noAd; }
};

}  // namespace adtest
