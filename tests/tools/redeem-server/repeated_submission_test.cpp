// A client that got no answer sends the very same submission again: the server answers it with the
// first one's review id and time and stores nothing new, in both stores, under concurrency, at the
// device's limit and after the item left the document. Any changed field makes a new submission.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <functional>
#include <latch>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "server_fixture.h"
#include "store_fixture.h"
#include "submission_store.h"

namespace {

using redeemserver::Submission;
using redeemserver::SubmissionStore;
using Result = SubmissionStore::InsertResult;
constexpr auto kNoDeadline = SubmissionStore::Clock::time_point::max();

Submission Sample(const std::string& reviewId, int64_t created) {
  Submission s;
  s.reviewId = reviewId;
  s.gameId = "mergecubes";
  s.deviceId = "device-1";
  s.itemName = "PayPal 10";
  s.itemCurrency = "PayPal";
  s.itemValue = 10;
  s.amount = 15.25;
  s.email = "player@example.com";
  s.account = "pp-1";
  s.achievement = R"({"JEX_cash_amount_PayPal":"15.25","JEX_review_ids":""})";
  s.createdSeconds = created;
  return s;
}

class RepeatedSubmission : public servertest::StoreTest {};

TEST_P(RepeatedSubmission, IsAnsweredWithTheFirstRowEvenAtTheLimitAndAnyChangeIsNew) {
  auto db = Open();
  ASSERT_EQ(db->InsertWithinLimit(Sample("rv-first", 100), 1), Result::Stored);
  Submission first;
  EXPECT_EQ(db->InsertWithinLimit(Sample("rv-again", 200), 1, kNoDeadline, &first), Result::Repeated);
  EXPECT_EQ(first.reviewId, "rv-first");
  EXPECT_EQ(first.createdSeconds, 100);
  EXPECT_EQ(db->Count(), 1);

  const std::pair<const char*, std::function<void(Submission&)>> changes[] = {
      {"balance", [](Submission& s) { s.amount = 15.5; }},
      {"record", [](Submission& s) { s.achievement = R"({"JEX_cash_amount_PayPal":"15.25"})"; }},
      {"item", [](Submission& s) { s.itemName = "PayPal 20"; }},
      {"price", [](Submission& s) { s.itemValue = 10.5; }},
      {"account", [](Submission& s) { s.account = "pp-2"; }},
      {"email", [](Submission& s) { s.email = "other@example.com"; }},
      {"device", [](Submission& s) { s.deviceId = "device-2"; }},
  };
  int rows = 1;
  for (const auto& [what, change] : changes) {
    Submission other = Sample(std::string("rv-") + what, 300);
    change(other);
    EXPECT_EQ(db->InsertWithinLimit(other, 100), Result::Stored) << what;
    EXPECT_EQ(db->Count(), ++rows) << what;
  }
}

// Two store objects stand for two server instances; the same submission arrives on both at once.
TEST_P(RepeatedSubmission, SentManyTimesAtOnceIsStoredOnce) {
  auto first = Open();
  auto second = Open();
  constexpr int kThreads = 12;
  std::latch go(kThreads);
  std::map<Result, int> results;
  std::map<std::string, int> answeredIds;
  std::mutex resultsMutex;
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      go.arrive_and_wait();
      Submission s = Sample("rv-" + std::to_string(t), 100 + t);
      Submission stored;
      const Result result = (t % 2 ? *second : *first).InsertWithinLimit(s, 5, kNoDeadline, &stored);
      std::lock_guard lock(resultsMutex);
      results[result]++;
      answeredIds[result == Result::Repeated ? stored.reviewId : s.reviewId]++;
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(results[Result::Stored], 1);
  EXPECT_EQ(results[Result::Repeated], kThreads - 1);
  EXPECT_EQ(answeredIds.size(), 1u);
  EXPECT_EQ(first->Count(), 1);
}

MC_STORES_INSTANTIATE(RepeatedSubmission);

class RepeatedOnTheWire : public servertest::ServerTest {
 protected:
  // The decrypted answer to `body`; null when there is none.
  nlohmann::json Send(const std::string& body) {
    httplib::Client client("127.0.0.1", server->Port());
    auto res = client.Post("/submitV2_1", body, "text/plain");
    if (!res || res->status != 200) return nullptr;
    return nlohmann::json::parse(reader.Decrypt(res->body).value_or("null"), nullptr, false);
  }
  redeemload::SubmissionMaker reader{servertest::kKey, {}};
};

TEST_F(RepeatedOnTheWire, TheSameBodyGetsTheFirstAnswerAtTheLimitAndAfterTheItemWasWithdrawn) {
  redeemserver::ServerOptions options;
  options.submissionsPerDevice = 1;
  options.metricsPort = 0;
  StartServer(options);
  const std::string body = ValidBody("phone-1");
  const nlohmann::json first = Send(body);
  ASSERT_TRUE(first.is_object() && first["isSuccess"] == true) << first;
  const nlohmann::json again = Send(body);
  ASSERT_TRUE(again.is_object()) << again;
  EXPECT_EQ(again["isSuccess"], true);
  EXPECT_EQ(again["data"], first["data"]);
  EXPECT_EQ(server->Database().Count(), 1);
  const nlohmann::json other = Send(ValidBody("phone-1"));
  EXPECT_EQ(other["msg"], "limit") << other;
  // The repeat is counted as such, not as money accepted twice.
  httplib::Client scraper(server->MetricsUrl().substr(0, server->MetricsUrl().rfind('/')));
  auto metrics = scraper.Get("/metrics");
  ASSERT_TRUE(metrics);
  EXPECT_NE(metrics->body.find(R"(redeem_requests_total{endpoint="submit",outcome="repeated"} 1)"),
            std::string::npos);
  double accepted = 0;
  std::istringstream lines(metrics->body);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("redeem_accepted_submissions_total{"))
      accepted += std::stod(line.substr(line.rfind(' ')));
  EXPECT_EQ(accepted, 1);

  // The operator withdraws every item: new submissions of it are refused, the repeat is not.
  server->Stop();
  const std::string document = dataDir->File("withdrawn.json");
  nlohmann::json withdrawn = nlohmann::json::parse(servertest::SampleConfigText());
  for (auto& block : withdrawn["data"]["mulit_currency"]) block["item_configs"] = nlohmann::json::array();
  std::ofstream(document) << withdrawn.dump();
  options.configPath = document;
  StartServer(options);
  EXPECT_EQ(Send(body)["data"], first["data"]);
  EXPECT_EQ(Send(ValidBody("phone-2"))["msg"], "unknown item");
  EXPECT_EQ(server->Database().Count(), 1);
}

}  // namespace
