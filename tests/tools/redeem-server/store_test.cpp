// Both stores: the per-device limit and the one-row-per-review-id rule under concurrency, schema
// upgrades, the operator's decisions with their audit lines, and values that look like SQL.
#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <mutex>
#include <thread>

#include "store_fixture.h"

namespace {

using redeemserver::AuditEntry;
using redeemserver::Submission;
using redeemserver::SubmissionStatus;
using redeemserver::SubmissionStore;
using servertest::StoreTest;

Submission Make(const std::string& device, const std::string& reviewId, int64_t created = 1700000000) {
  Submission s;
  s.deviceId = device;
  s.reviewId = reviewId;
  s.gameId = "mergecubes";
  s.itemName = "PayPal 10";
  s.itemCurrency = "USD";
  s.itemValue = 10;
  s.amount = 12.5;
  s.email = device + "@example.com";
  s.account = "pp-" + device;
  // Each submission of a client carries a record that differs from its earlier ones; the same
  // record twice is a repeat (repeated_submission_test.cpp).
  s.achievement = R"({"JEX_active_day":"7","JEX_open_times":")" + reviewId + R"("})";
  s.createdSeconds = created;
  return s;
}

class Store : public StoreTest {};

// Two store objects stand for two server processes on one file or database.
TEST_P(Store, LimitHoldsForThreadsOnTwoConnections) {
  auto first = Open();
  auto second = Open();
  constexpr int kThreads = 16, kPerThread = 25, kDevices = 10, kLimit = 5;
  std::latch go(kThreads);
  std::map<SubmissionStore::InsertResult, int> results;
  std::mutex resultsMutex;
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      SubmissionStore& db = t % 2 ? *second : *first;
      go.arrive_and_wait();
      for (int i = 0; i < kPerThread; ++i) {
        auto s = Make("device-" + std::to_string((t + i) % kDevices),
                      "rv-" + std::to_string(t) + "-" + std::to_string(i));
        auto result = db.InsertWithinLimit(s, kLimit);
        std::lock_guard lock(resultsMutex);
        results[result]++;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(results[SubmissionStore::InsertResult::Stored], kDevices * kLimit);
  EXPECT_EQ(results[SubmissionStore::InsertResult::LimitReached], kThreads * kPerThread - kDevices * kLimit);
  EXPECT_EQ(results[SubmissionStore::InsertResult::Failed], 0);
  for (int d = 0; d < kDevices; ++d) EXPECT_EQ(first->CountForDevice("device-" + std::to_string(d)), kLimit);
  EXPECT_EQ(Open(SubmissionStore::Access::ReadOnly)->Count(), kDevices * kLimit);
}

TEST_P(Store, AReviewIdIsStoredOnceEvenFromTwoConnectionsAtOnce) {
  auto first = Open();
  auto second = Open();
  constexpr int kIds = 40;
  std::latch go(2);
  std::map<SubmissionStore::InsertResult, int> results;
  std::mutex resultsMutex;
  std::vector<std::thread> threads;
  threads.reserve(2);
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&, t] {
      go.arrive_and_wait();
      for (int i = 0; i < kIds; ++i) {
        // The same id from two devices: the limit does not stop it, the unique rule must.
        auto result = (t ? *second : *first)
                          .InsertWithinLimit(Make("d" + std::to_string(t), "rv" + std::to_string(i)), 1000);
        std::lock_guard lock(resultsMutex);
        results[result]++;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(results[SubmissionStore::InsertResult::Stored], kIds);
  EXPECT_EQ(results[SubmissionStore::InsertResult::DuplicateReview], kIds);
  EXPECT_EQ(first->Count(), kIds);
}

TEST_P(Store, SchemaIsUpgradedOnceAndReopeningKeepsTheRows) {
  int version = 0;
  {
    auto db = Open();
    version = db->SchemaVersion();
    EXPECT_GE(version, 1);
    ASSERT_EQ(db->InsertWithinLimit(Make("keep", "rv-keep"), 5), SubmissionStore::InsertResult::Stored);
  }
  // Servers starting together take turns at the upgrade.
  std::vector<std::thread> starts;
  std::atomic<int> opened{0};
  starts.reserve(4);
  for (int i = 0; i < 4; ++i)
    starts.emplace_back([&] {
      try {
        if (Open()->SchemaVersion() == version) ++opened;
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
    });
  for (auto& start : starts) start.join();
  EXPECT_EQ(opened, 4);
  auto db = Open();
  EXPECT_EQ(db->SchemaVersion(), version);
  EXPECT_EQ(db->ReviewIdsForDevice("keep"), std::vector<std::string>{"rv-keep"});
}

TEST_P(Store, ReadOnlyOpenNeedsAStoreAServerPrepared) {
  EXPECT_THROW(Open(SubmissionStore::Access::ReadOnly), std::runtime_error);
  Open();
  auto db = Open(SubmissionStore::Access::ReadOnly);
  EXPECT_EQ(db->Count(), 0);
  EXPECT_FALSE(db->CanWrite());  // it reads; it never claims to take submissions
}

TEST_P(Store, DecisionsMovePendingSubmissionsOnceAndAreAudited) {
  auto db = Open();
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(db->InsertWithinLimit(Make("dev" + std::to_string(i), "rv" + std::to_string(i), 1000 + i), 5),
              SubmissionStore::InsertResult::Stored);
  const int64_t day = 1766534400;  // 2025-12-24 00:00 UTC
  struct Case {
    std::string reviewId;
    SubmissionStatus status;
    int64_t at;
    SubmissionStore::DecideResult result;
  } cases[] = {
      {"rv0", SubmissionStatus::Paid, day + 10, SubmissionStore::DecideResult::Done},
      {"rv0", SubmissionStatus::Refused, day + 20, SubmissionStore::DecideResult::NotPending},
      {"rv1", SubmissionStatus::Refused, day + 30, SubmissionStore::DecideResult::Done},
      {"rv2", SubmissionStatus::Paid, day - 1, SubmissionStore::DecideResult::Done},  // the day before
      {"missing", SubmissionStatus::Paid, day, SubmissionStore::DecideResult::NotFound},
  };
  for (const auto& c : cases) {
    AuditEntry audit{c.at, "alice", "mark", c.reviewId, "reason of " + c.reviewId};
    EXPECT_EQ(db->Decide(c.reviewId, c.status, "reason of " + c.reviewId, audit), c.result) << c.reviewId;
  }
  auto pending = db->List(SubmissionStatus::Pending, 100);
  ASSERT_TRUE(pending);
  ASSERT_EQ(pending->size(), 1u);
  EXPECT_EQ(pending->front().reviewId, "rv3");
  auto all = db->List(std::nullopt, 100);
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 4u);
  EXPECT_EQ(all->at(1).status, SubmissionStatus::Refused);
  EXPECT_EQ(all->at(1).reason, "reason of rv1");
  EXPECT_EQ(all->at(1).decidedBy, "alice");
  EXPECT_EQ(all->at(0).account, "pp-dev0");
  EXPECT_DOUBLE_EQ(all->at(0).amount, 12.5);
  EXPECT_EQ(all->at(0).createdSeconds, 1000);
  EXPECT_EQ(db->List(std::nullopt, 2)->size(), 2u);

  auto paid = db->PaidBetween(day, day + 86400);
  ASSERT_TRUE(paid);
  ASSERT_EQ(paid->size(), 1u);
  EXPECT_EQ(paid->front().reviewId, "rv0");
  EXPECT_EQ(paid->front().decidedSeconds, day + 10);

  // Only the decisions that happened left an audit line.
  auto audit = db->AuditLog(10);
  ASSERT_TRUE(audit);
  ASSERT_EQ(audit->size(), 3u);
  EXPECT_EQ(audit->at(0).reviewId, "rv0");
  EXPECT_EQ(audit->at(2).reviewId, "rv2");
  EXPECT_EQ(audit->at(1).operatorName, "alice");
  EXPECT_EQ(audit->at(1).atSeconds, day + 30);
  EXPECT_EQ(db->AuditLog(1)->front().reviewId, "rv2");  // the newest
}

TEST_P(Store, ValuesThatLookLikeSqlAreStoredAsText) {
  auto db = Open();
  const std::string hostile = "x'); DROP TABLE submissions; --\"\\ 'quoted' ☃";
  Submission s = Make(hostile, "rv-" + hostile);
  s.email = hostile;
  ASSERT_EQ(db->InsertWithinLimit(s, 5), SubmissionStore::InsertResult::Stored);
  AuditEntry audit{1, hostile, "mark-refused", s.reviewId, hostile};
  EXPECT_EQ(db->Decide(s.reviewId, SubmissionStatus::Refused, hostile, audit),
            SubmissionStore::DecideResult::Done);
  EXPECT_TRUE(db->PutDocument(hostile, audit));
  auto rows = db->List(std::nullopt, 10);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->front().deviceId, hostile);
  EXPECT_EQ(rows->front().email, hostile);
  EXPECT_EQ(rows->front().reason, hostile);
  EXPECT_EQ(db->AuditLog(5)->back().operatorName, hostile);
  EXPECT_EQ(db->Document(), hostile);
  EXPECT_EQ(db->CountForDevice(hostile), 1);
}

TEST_P(Store, TheConfigurationDocumentIsKeptAndReplaced) {
  auto db = Open();
  EXPECT_EQ(db->Document(), std::nullopt);
  EXPECT_TRUE(db->PutDocument(R"({"isSuccess":true})", {5, "bob", "put-config", "", "first"}));
  EXPECT_TRUE(Open()->PutDocument(R"({"isSuccess":false})", {6, "carol", "put-config", "", "second"}));
  EXPECT_EQ(db->Document(), R"({"isSuccess":false})");
  auto audit = db->AuditLog(10);
  ASSERT_TRUE(audit);
  ASSERT_EQ(audit->size(), 2u);
  EXPECT_EQ(audit->at(0).operatorName, "bob");
  EXPECT_EQ(audit->at(1).detail, "second");
}

MC_STORES_INSTANTIATE(Store);

TEST(StoreTarget, PasswordsNeverShow) {
  struct Case {
    const char* target;
    const char* shown;
  } cases[] = {
      {"postgresql://redeem:s3cret@db.example:5432/redeem", "postgresql://redeem:***@db.example:5432/redeem"},
      {"postgres://u:p%40ss@h/db?sslmode=require", "postgres://u:***@h/db?sslmode=require"},
      {"postgresql://h/db?user=u&password=s3cret&sslmode=require",
       "postgresql://h/db?user=u&password=***&sslmode=require"},
      {"postgresql://redeem@db/redeem", "postgresql://redeem@db/redeem"},
      {"postgresql://h/db?pass%77ord=s3cret", "postgresql://h/db?pass%77ord=***"},
      {"postgresql://h/db?sslmode=require&%70ASSWORD=s3cret&user=u",
       "postgresql://h/db?sslmode=require&%70ASSWORD=***&user=u"},
      {"postgresql://h/db?passwords=kept&pass%2=kept", "postgresql://h/db?passwords=kept&pass%2=kept"},
      {"submissions.db", "submissions.db"},
  };
  for (const auto& c : cases) EXPECT_EQ(SubmissionStore::Redacted(c.target), c.shown);
  EXPECT_TRUE(SubmissionStore::IsPostgres("postgres://x"));
  EXPECT_FALSE(SubmissionStore::IsPostgres("postgresql.db"));
  try {
    SubmissionStore::Open("postgresql://redeem:s3cret@127.0.0.1:1/redeem?connect_timeout=2");
    ADD_FAILURE() << "a database that is not there opened";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("redeem:***@127.0.0.1"), std::string::npos) << e.what();
  }
}

}  // namespace
