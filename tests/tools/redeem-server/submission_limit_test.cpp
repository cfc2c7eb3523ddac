// The per-device limit under concurrency through the server: the count and the insert are one step.
// (Both stores on their own, with several connections: store_test.cpp.)
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <fstream>
#include <latch>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "server_fixture.h"
#include "submission_store.h"

namespace {

using redeemserver::Submission;
using redeemserver::SubmissionStore;
using servertest::ServerTest;

TEST(SqliteStoreOpen, ReadOnlyOpenNeedsAServersFile) {
  testsupport::TempDir dir;
  auto open = [&](const std::string& name, SubmissionStore::Access access) {
    SubmissionStore::Open(dir.File(name), access);
  };
  EXPECT_THROW(open("missing.db", SubmissionStore::Access::ReadOnly), std::runtime_error);
  open("other.db", SubmissionStore::Access::ReadWrite);
  std::ofstream(dir.File("text.db")) << "not a database";
  EXPECT_THROW(open("text.db", SubmissionStore::Access::ReadOnly), std::runtime_error);
  EXPECT_THROW(open("text.db", SubmissionStore::Access::ReadWrite), std::runtime_error);
  EXPECT_NO_THROW(open("other.db", SubmissionStore::Access::ReadOnly));
}

// A file of the first servers (one table, no decisions, no unique review ids) upgrades in place.
TEST(SqliteStoreOpen, AnOldFileIsUpgradedAndKeepsItsRows) {
  testsupport::TempDir dir;
  const std::string path = dir.File("old.db");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(
          db,
          "CREATE TABLE submissions (id INTEGER PRIMARY KEY, review_id TEXT NOT NULL, game_id TEXT,"
          " device_id TEXT NOT NULL, item_name TEXT, item_currency TEXT, item_value REAL, amount REAL,"
          " email TEXT, account TEXT, achievement TEXT, created INTEGER);"
          "INSERT INTO submissions (review_id, device_id, account, created) VALUES ('rv-old', 'd', 'pp', 7);",
          nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(SubmissionStore::Open(path, SubmissionStore::Access::ReadOnly)->SchemaVersion(), 1);
  auto store = SubmissionStore::Open(path);
  EXPECT_EQ(store->SchemaVersion(), 3);
  auto rows = store->List(redeemserver::SubmissionStatus::Pending, 10);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->front().reviewId, "rv-old");
  EXPECT_EQ(rows->front().createdSeconds, 7);
  Submission again;
  again.deviceId = "other";
  again.reviewId = "rv-old";
  EXPECT_EQ(store->InsertWithinLimit(again, 5), SubmissionStore::InsertResult::DuplicateReview);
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
    bodies.reserve(kRequests);
    for (int i = 0; i < kRequests; ++i) bodies.push_back(ValidBody(prefix + std::to_string(i % devices)));
    std::vector<std::string> answers(kRequests);
    std::vector<int> statuses(kRequests, 0);
    std::latch go(kRequests);
    std::vector<std::thread> threads;
    threads.reserve(kRequests);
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
      auto stored = server->Database().ReviewIdsForDevice(device).value_or(std::vector<std::string>{});
      EXPECT_EQ(stored.size(), static_cast<size_t>(kLimit)) << device;
      EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()), accepted[device]) << device;
    }
  }
  EXPECT_EQ(SubmissionStore::Open(DbPath(), SubmissionStore::Access::ReadOnly)->Count(), 21 * kLimit);
}

}  // namespace
