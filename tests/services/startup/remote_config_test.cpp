// The desktop remote-configuration service and its values.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/settings.h"
#include "platform/remote/desktop_remote_config_service.h"
#include "platform/remote/remote_config_value.h"
#include "support/test_env.h"

namespace {

using platform::RemoteConfigValue;

class RemoteConfigTest : public testsupport::QuietTest {
 protected:
  void TearDown() override {
    // Settings are shared between tests, so the file path and the fetch limit must not leak into
    // the next one.
    platform::Settings::Current().Clear();
    QuietTest::TearDown();
  }
  void File(const std::string& json) {
    // Each call overwrites the same file, so a test can change what the next fetch reads.
    const std::string path = dataDir->Path() + "/remote.json";
    std::ofstream(path) << json;
    platform::Settings::Current().Set("remote.config_file", path);
  }
  platform::TaskState Fetch() {
    // Starts as Canceled, a state no test here expects, so a callback that did not run before
    // FetchAsync returned shows up as a failure.
    platform::TaskState state = platform::TaskState::Canceled;
    service.FetchAsync(std::chrono::seconds(0), [&](const platform::TaskResult& r) { state = r.state; });
    return state;
  }
  platform::DesktopRemoteConfigService service;
};

TEST_F(RemoteConfigTest, ValuesReadAsNumbersOnlyWhenTheyAreNumbers) {
  struct Case {
    RemoteConfigValue value;
    std::optional<int64_t> whole;
    std::optional<double> real;
  };
  // A whole value needs a number without a fraction that fits int64_t: 3.0 reads as 3, 2.5 does
  // not, and 1e300 is far above the limit of about 9.2e18. Text counts if all of it is a finite
  // number, so " 4" with its blank and "4x" give nothing, and a bool is not taken as 0 or 1.
  const std::vector<Case> cases = {
      {RemoteConfigValue(int64_t{5}), 5, 5.0},
      {RemoteConfigValue(3.0), 3, 3.0},
      {RemoteConfigValue(2.5), std::nullopt, 2.5},
      {RemoteConfigValue(std::string("42")), 42, 42.0},
      {RemoteConfigValue(std::string("0.9")), std::nullopt, 0.9},
      {RemoteConfigValue(std::string(" 4")), std::nullopt, std::nullopt},
      {RemoteConfigValue(std::string("4x")), std::nullopt, std::nullopt},
      {RemoteConfigValue(std::string("")), std::nullopt, std::nullopt},
      {RemoteConfigValue(std::string("inf")), std::nullopt, std::nullopt},
      {RemoteConfigValue(1e300), std::nullopt, 1e300},
      {RemoteConfigValue(true), std::nullopt, std::nullopt},
      {RemoteConfigValue(), std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.LongValue(), c.whole) << c.value.Describe();
    EXPECT_EQ(c.value.DoubleValue(), c.real) << c.value.Describe();
  }
}

TEST_F(RemoteConfigTest, FetchedValuesShowOnlyOnceActivatedAndDefaultsFillTheRest) {
  service.SetDefaultsAsync({{"a", RemoteConfigValue(int64_t{1})}, {"b", RemoteConfigValue(int64_t{2})}},
                           nullptr);
  File(R"({"a": 10, "c": "x"})");
  EXPECT_EQ(Fetch(), platform::TaskState::Completed);
  EXPECT_EQ(service.Info().lastFetchStatus, platform::LastFetchStatus::Success);
  // The fetch has read 10, but until ActivateAsync the default 1 is still served. Afterwards b,
  // absent from the file, keeps its default 2.
  EXPECT_EQ(service.GetValue("a").LongValue(), 1);
  service.ActivateAsync(nullptr);
  EXPECT_EQ(service.GetValue("a").LongValue(), 10);
  EXPECT_EQ(service.GetValue("b").LongValue(), 2);
  EXPECT_FALSE(service.GetValue("missing").HasValue());
}

TEST_F(RemoteConfigTest, AnAbsentOrBrokenFileIsAFailedFetch) {
  EXPECT_EQ(Fetch(), platform::TaskState::Faulted);
  EXPECT_EQ(service.Info().lastFetchFailureReason, platform::FetchFailureReason::Error);
  platform::Settings::Current().Set("remote.config_file", dataDir->Path() + "/nothing-here.json");
  EXPECT_EQ(Fetch(), platform::TaskState::Faulted);
  EXPECT_TRUE(log->Contains("cannot read"));
  // An array instead of an object, an object cut short and an empty file: being readable is not
  // enough.
  for (const char* bad : {"[1, 2]", "{\"a\": ", ""}) {
    File(bad);
    EXPECT_EQ(Fetch(), platform::TaskState::Faulted) << bad;
    EXPECT_EQ(service.Info().lastFetchStatus, platform::LastFetchStatus::Failure);
  }
}

TEST_F(RemoteConfigTest, FetchesBeyondTheHourlyLimitAreThrottled) {
  platform::Settings::Current().Set("remote.max_fetches_per_hour", "2");
  File(R"({"a": 1})");
  EXPECT_EQ(Fetch(), platform::TaskState::Completed);
  EXPECT_EQ(Fetch(), platform::TaskState::Completed);
  // The third fetch is over the limit of 2. The throttling is expected to last about an hour;
  // asking for more than 59 minutes allows for the time spent on the first two fetches.
  const auto before = std::chrono::system_clock::now();
  EXPECT_EQ(Fetch(), platform::TaskState::Faulted);
  EXPECT_EQ(service.Info().lastFetchFailureReason, platform::FetchFailureReason::Throttled);
  EXPECT_GT(service.Info().throttledEndTime, before + std::chrono::minutes(59));
}

}  // namespace
