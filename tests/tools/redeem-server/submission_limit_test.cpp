// The per-device limit under concurrency: the count and the insert are one step, for threads of
// one server and for several connections (server processes) on one file.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <latch>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "server_fixture.h"
#include "submission_db.h"

namespace {

using redeemserver::Submission;
using redeemserver::SubmissionDb;
using servertest::ServerTest;

TEST(SubmissionDbLimit, HoldsForThreadsOnTwoConnections) {
  testsupport::TempDir dir;
  const std::string path = dir.File("subs.db");
  SubmissionDb first(path);
  SubmissionDb second(path);
  constexpr int kThreads = 16, kPerThread = 25, kDevices = 10, kLimit = 5;
  std::latch go(kThreads);
  std::map<SubmissionDb::InsertResult, int> results;
  std::mutex resultsMutex;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      SubmissionDb& db = t % 2 ? second : first;
      go.arrive_and_wait();
      for (int i = 0; i < kPerThread; ++i) {
        Submission s;
        s.deviceId = "device-" + std::to_string((t + i) % kDevices);
        s.reviewId = "rv-" + std::to_string(t) + "-" + std::to_string(i);
        auto result = db.InsertWithinLimit(s, kLimit);
        std::lock_guard lock(resultsMutex);
        results[result]++;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(results[SubmissionDb::InsertResult::Stored], kDevices * kLimit);
  EXPECT_EQ(results[SubmissionDb::InsertResult::LimitReached], kThreads * kPerThread - kDevices * kLimit);
  EXPECT_EQ(results[SubmissionDb::InsertResult::Failed], 0);
  for (int d = 0; d < kDevices; ++d) EXPECT_EQ(first.CountForDevice("device-" + std::to_string(d)), kLimit);
  EXPECT_EQ(SubmissionDb(path, SubmissionDb::Access::ReadOnly).Count(), kDevices * kLimit);
}

TEST(SubmissionDbLimit, ReadOnlyOpenNeedsAServersFile) {
  testsupport::TempDir dir;
  EXPECT_THROW(SubmissionDb(dir.File("missing.db"), SubmissionDb::Access::ReadOnly), std::runtime_error);
  { SubmissionDb empty(dir.File("other.db")); }
  std::ofstream(dir.File("text.db")) << "not a database";
  EXPECT_THROW(SubmissionDb(dir.File("text.db"), SubmissionDb::Access::ReadOnly), std::runtime_error);
  EXPECT_NO_THROW(SubmissionDb(dir.File("other.db"), SubmissionDb::Access::ReadOnly));
}

class ConcurrentSubmissions : public ServerTest {};

// 200 submissions fired at once, spread over `devices`, with a limit of 5 per device.
TEST_F(ConcurrentSubmissions, LimitIsExactForOneAndForTwentyDevices) {
  constexpr int kRequests = 200, kLimit = 5;
  redeemserver::ServerOptions options;
  options.submissionsPerDevice = kLimit;
  StartServer(options);
  redeemload::SubmissionMaker reader(servertest::kKey, {});
  for (int devices : {1, 20}) {
    SCOPED_TRACE(devices);
    const std::string prefix = "dev" + std::to_string(devices) + "-";
    std::vector<std::string> bodies;
    for (int i = 0; i < kRequests; ++i) bodies.push_back(ValidBody(prefix + std::to_string(i % devices)));
    std::vector<std::string> answers(kRequests);
    std::vector<int> statuses(kRequests, 0);
    std::latch go(kRequests);
    std::vector<std::thread> threads;
    for (int i = 0; i < kRequests; ++i)
      threads.emplace_back([&, i] {
        httplib::Client client("127.0.0.1", server->Port());
        client.set_read_timeout(15, 0);
        go.arrive_and_wait();
        auto res = client.Post("/submitV2_1", bodies[i], "text/plain");
        if (res) {
          statuses[i] = res->status;
          answers[i] = res->body;
        }
      });
    for (auto& thread : threads) thread.join();

    std::map<std::string, std::set<std::string>> accepted;
    int limited = 0;
    for (int i = 0; i < kRequests; ++i) {
      ASSERT_EQ(statuses[i], 200) << i;
      auto answer = nlohmann::json::parse(reader.Decrypt(answers[i]).value_or("null"));
      ASSERT_TRUE(answer.is_object()) << i;
      if (answer["isSuccess"] == true)
        accepted[prefix + std::to_string(i % devices)].insert(answer["data"]["reviewId"].get<std::string>());
      else if (answer["msg"] == "limit")
        ++limited;
    }
    EXPECT_EQ(limited, kRequests - devices * kLimit);
    EXPECT_EQ(accepted.size(), static_cast<size_t>(devices));
    for (int d = 0; d < devices; ++d) {
      const std::string device = prefix + std::to_string(d);
      auto stored = server->Database().ReviewIdsForDevice(device);
      EXPECT_EQ(stored.size(), static_cast<size_t>(kLimit)) << device;
      EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()), accepted[device]) << device;
    }
  }
  EXPECT_EQ(SubmissionDb(DbPath(), SubmissionDb::Access::ReadOnly).Count(), 21 * kLimit);
}

}  // namespace
