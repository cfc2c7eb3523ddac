/*
 * Checks the analytics service that appends each event as one JSON line to a file, by logging
 * through it and reading the file back. A clock that the test moves by hand sets the times and
 * decides where sessions begin, so the expected lines can be given exactly. The cases also cover a
 * file left by an earlier run, a torn last line, a path that cannot be opened, and the static gate
 * in front of the installed service.
 */
#include "platform/analytics/jsonl_analytics_service.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/app_data.h"
#include "services/analytics/c_data.h"
#include "support/test_env.h"

namespace {

using namespace std::chrono_literals;
using platform::AnalyticsDependencyStatus;
using platform::JsonlAnalyticsService;

// Ordered JSON keeps the keys as they stand in the file, so a dump can be compared with the exact
// text. A broken line makes parse throw, which is why the test of the cut file reads its lines
// itself.
std::vector<nlohmann::ordered_json> ReadLines(const std::string& path) {
  std::vector<nlohmann::ordered_json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
  return lines;
}

class JsonlAnalyticsTest : public testsupport::QuietTest {
 protected:
  // 2024-03-01 12:00:00 UTC, moved by the test.
  std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(1709294400s);
  // The lambda reads `now` at every call, so moving `now` between two events is enough to change
  // the time of the second.
  JsonlAnalyticsService::Clock clock = [this] { return now; };
  std::string path() const { return platform::AppData::PathOf("analytics.jsonl"); }
};

TEST_F(JsonlAnalyticsTest, WritesOneLinePerEventWithParametersInOrderAndTheTime) {
  JsonlAnalyticsService service(path(), clock);
  service.LogEvent("C_Play", {});
  now += 1500ms;
  // One value of each kind: the texts stay quoted, while -2 and 0.25 must come out as JSON
  // numbers. The 1500 ms added above give the time 12:00:01.500.
  service.LogEvent("C_Game_Level_End",
                   {{"levelID", "3"}, {"gameType", "Top"}, {"result", int64_t{-2}}, {"x", 0.25}});

  // The service is still alive here, so an event must be readable as soon as LogEvent has
  // returned.
  const auto lines = ReadLines(path());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].dump(),
            R"({"name":"C_Play","parameters":[],"time":"2024-03-01T12:00:00.000Z","session":1})");
  EXPECT_EQ(lines[1].dump(),
            R"({"name":"C_Game_Level_End","parameters":[{"name":"levelID","value":"3"},)"
            R"({"name":"gameType","value":"Top"},{"name":"result","value":-2},{"name":"x","value":0.25}],)"
            R"("time":"2024-03-01T12:00:01.500Z","session":1})");
}

TEST_F(JsonlAnalyticsTest, AppendsToTheFileOfAnEarlierRun) {
  { JsonlAnalyticsService(path(), clock).LogEvent("first", {}); }
  // Each service is a temporary that ends with its statement, so the second one opens a file that
  // the first has let go of.
  JsonlAnalyticsService(path(), clock).LogEvent("second", {});
  const auto lines = ReadLines(path());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["name"], "second");
}

TEST_F(JsonlAnalyticsTest, AFileCutInsideAnEventGetsTheNextOnANewLine) {
  {
    JsonlAnalyticsService service(path(), clock);
    service.LogEvent("first", {});
    service.LogEvent("second", {});
  }
  // Removes the line end and the tail of the second event, leaving it cut inside its last key.
  // Without a new line of its own, the third event would be glued to that rest and be lost too.
  std::filesystem::resize_file(path(), std::filesystem::file_size(path()) - 10);
  JsonlAnalyticsService(path(), clock).LogEvent("third", {});
  std::ifstream in(path());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "first");
  // With exceptions switched off, parse marks bad input as discarded and does not throw.
  EXPECT_TRUE(nlohmann::json::parse(lines[1], nullptr, false).is_discarded())
      << "the broken line stays as it was";
  EXPECT_EQ(nlohmann::json::parse(lines[2])["name"], "third");
  EXPECT_TRUE(log->Contains("ends inside an event"));
}

TEST_F(JsonlAnalyticsTest, CollectionSwitchDropsEventsWhileOff) {
  JsonlAnalyticsService service(path(), clock);
  // Events logged while collection is off are not kept for later: after switching on again only
  // the new one is in the file.
  service.SetAnalyticsCollectionEnabled(false);
  service.LogEvent("dropped", {});
  service.SetAnalyticsCollectionEnabled(true);
  service.LogEvent("kept", {});
  const auto lines = ReadLines(path());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "kept");
}

TEST_F(JsonlAnalyticsTest, AGapLongerThanTheSessionTimeOutStartsANewSession) {
  JsonlAnalyticsService service(path(), clock);
  service.SetSessionTimeoutDuration(30min);
  service.SetSessionTimeoutDuration(0ms);  // ignored: keeps 30 minutes
  service.LogEvent("a", {});
  now += 30min;  // exactly the time-out: same session
  service.LogEvent("b", {});
  // One millisecond past the limit is enough, while the gap of exactly 30 minutes before it was
  // not: the comparison is strict.
  now += 30min + 1ms;
  service.LogEvent("c", {});
  const auto lines = ReadLines(path());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["session"], 1);
  EXPECT_EQ(lines[1]["session"], 1);
  EXPECT_EQ(lines[2]["session"], 2);
  EXPECT_TRUE(log->Contains("not positive"));
}

TEST_F(JsonlAnalyticsTest, InvalidUtf8InANameIsReplacedNotFatal) {
  JsonlAnalyticsService service(path(), clock);
  // A lone 0xff byte and a two-byte sequence cut after its first byte. By default the JSON library
  // throws on such text when it writes it out.
  service.LogEvent("Country_\xff", {{"p", std::string("\xc3")}});
  const auto lines = ReadLines(path());
  ASSERT_EQ(lines.size(), 1u);
  // Only the valid start of the name is compared; what replaces the bad byte is left open.
  EXPECT_EQ(lines[0]["name"].get<std::string>().rfind("Country_", 0), 0u);
}

TEST_F(JsonlAnalyticsTest, UnwritablePathMakesTheServiceUnavailableAndDropsEventsWithOneErrorLine) {
  // A regular file where the folder should be: nothing can be created below it.
  const std::string blocker = dataDir->File("blocker");
  std::ofstream(blocker) << "x";
  JsonlAnalyticsService service(blocker + "/analytics.jsonl", clock);

  // Empty until the callback runs, so a check that never answers fails the comparison too.
  std::optional<AnalyticsDependencyStatus> answer;
  service.CheckAndFixDependencies([&](AnalyticsDependencyStatus status) { answer = status; });
  EXPECT_EQ(answer, AnalyticsDependencyStatus::UnavailableOther);
  service.LogEvent("a", {});
  service.LogEvent("b", {});
  // The check and both events meet the same unusable path, yet the error is logged once and not
  // per event.
  EXPECT_EQ(log->Count("cannot open"), 1u);
}

TEST_F(JsonlAnalyticsTest, WritableFolderMakesTheServiceAvailable) {
  JsonlAnalyticsService service(dataDir->File("sub/dir/analytics.jsonl"), clock);
  std::optional<AnalyticsDependencyStatus> answer;
  service.CheckAndFixDependencies([&](AnalyticsDependencyStatus status) { answer = status; });
  EXPECT_EQ(answer, AnalyticsDependencyStatus::Available);
}

TEST_F(JsonlAnalyticsTest, GateFeedsTheInstalledFileService) {
  platform::AnalyticsService::Install(std::make_unique<JsonlAnalyticsService>(path(), clock));
  // With the gate closed the event must not reach the service, so "before" is missing from the
  // file.
  Velnora::Analytics::CData::isOK = false;
  Velnora::Analytics::CData::LogEvent("before");
  Velnora::Analytics::CData::isOK = true;
  Velnora::Analytics::CData::LogAdEvent("after", "s", "p");
  // The gate is static and outlives this test, so it is closed again for the tests that follow.
  Velnora::Analytics::CData::isOK = false;
  const auto lines = ReadLines(path());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "after");
  EXPECT_EQ(lines[0]["parameters"].dump(),
            R"([{"name":"ad_scenes","value":"s"},{"name":"ad_position","value":"p"}])");
}

}  // namespace
