// The load generator: a bounded run against the reference server counts every answer and matches
// the server's record; its checks catch a server that loses, doubles or over-accepts submissions.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "load_check.h"
#include "load_generator.h"
#include "platform/net/aes128_ecb.h"
#include "platform/net/base64.h"
#include "server_fixture.h"
#include "submission_store.h"

namespace {

using redeemload::LoadCheck;
using redeemload::LoadGenerator;
using redeemload::LoadOptions;
using redeemload::LoadReport;
using redeemload::Outcome;
using redeemload::SubmissionKind;
using servertest::ServerTest;

// Options the tests here start from and then adjust. With 50 clients on 40 devices, clients have
// to share devices, which puts pressure on the per-device limit; the fixed seed keeps the random
// choices the same from run to run.
LoadOptions ShortRun(const std::string& baseUrl) {
  LoadOptions options;
  options.baseUrls = {baseUrl};
  options.key = servertest::kKey;
  options.clients = 50;
  options.seconds = 1.5;
  options.minRequests = 400;  // the same work on a slow machine as on a fast one
  options.devices = 40;
  options.seed = 11;
  return options;
}

class LoadRun : public ServerTest {};

TEST_F(LoadRun, EveryAcceptedSubmissionIsStoredOnceAndLimitsAreExact) {
  redeemserver::ServerOptions options;
  // Must be the same number as the one given to Limits() below, or the check would measure the
  // server against a limit it does not have.
  options.submissionsPerDevice = 3;
  StartServer(options);
  LoadReport report;
  std::string error;
  ASSERT_TRUE(LoadGenerator(ShortRun(server->BaseUrl())).Run(report, &error)) << error;
  // Limits() and Database() add faults to the report, so both have to run before it is printed and
  // asked whether it is clean.
  LoadCheck::Limits(report, 3);
  ASSERT_TRUE(LoadCheck::Database(report, DbPath(), &error)) << error;
  std::ostringstream printed;
  report.Print(printed);
  EXPECT_TRUE(report.Clean()) << printed.str();

  EXPECT_GT(report.Requests(), 100u);
  EXPECT_EQ(report.Accepted(), server->Database().Count());
  EXPECT_GT(report.Count(SubmissionKind::Valid, Outcome::Refused), 0);  // devices did reach the limit
  // The reference server turns away broken requests with 400 and well-formed ones it will not pay
  // with a refusal; it accepts none of them.
  struct Expected {
    SubmissionKind kind;
    Outcome outcome;
  } invalid[] = {
      {SubmissionKind::WrongKey, Outcome::HttpError},     {SubmissionKind::NotBase64, Outcome::HttpError},
      {SubmissionKind::MissingField, Outcome::HttpError}, {SubmissionKind::UnknownItem, Outcome::Refused},
      {SubmissionKind::LowBalance, Outcome::Refused},     {SubmissionKind::NoAccount, Outcome::Refused}};
  // Adds up all outcomes of a kind and compares the sum with the one expected outcome. If 12
  // LowBalance requests were sent, 12 must be refused; 11 refusals and one acceptance fail. The
  // check for a total above 0 keeps a kind that was never sent from passing as 0 equal to 0.
  for (const auto& e : invalid) {
    int total = 0;
    for (int o = 0; o < redeemload::kOutcomes; ++o) total += report.Count(e.kind, static_cast<Outcome>(o));
    EXPECT_GT(total, 0) << redeemload::SubmissionKindName(e.kind);
    EXPECT_EQ(report.Count(e.kind, e.outcome), total) << redeemload::SubmissionKindName(e.kind);
  }
  EXPECT_GT(report.LatencyMs(99), 0);
  EXPECT_LE(report.LatencyMs(50), report.LatencyMs(99));
  EXPECT_NE(printed.str().find("req/s"), std::string::npos);
  EXPECT_NE(printed.str().find("p99"), std::string::npos);
}

TEST_F(LoadRun, RefusesUnusableOptions) {
  StartServer();
  // Each case breaks one thing: the address, the key's length, or the key's value. The last key
  // has the 16 bytes that AES-128 needs, so it gets past a length check and fails only on the
  // server's answer.
  struct Case {
    std::string base;
    std::string key;
  } cases[] = {{"http://example.com", servertest::kKey},  // plain http off this machine
               {server->BaseUrl(), "short"},
               {server->BaseUrl(), "another-key-16ch"}};  // the configuration does not decrypt
  for (const auto& c : cases) {
    LoadOptions options = ShortRun(c.base);
    options.key = c.key;
    LoadReport report;
    std::string error;
    EXPECT_FALSE(LoadGenerator(options).Run(report, &error)) << c.base;
    EXPECT_FALSE(error.empty());
    // The error text may be printed or logged, so it must not contain the server's key.
    EXPECT_EQ(error.find(servertest::kKey), std::string::npos);
    // A refused run ends before its first counted request, and the store checked after the loop
    // stays empty as well.
    EXPECT_EQ(report.Requests(), 0u);
  }
  EXPECT_EQ(server->Database().Count(), 0);
}

// A stand-in server that answers the configuration properly and every submission as told.
class FakeServer {
 public:
  // Binds before the thread starts, so the port is already known, and returns only once the server
  // is running, so BaseUrl() can be used at once. `submit` is called from many worker threads at
  // the same time and has to allow for that.
  explicit FakeServer(std::function<void(httplib::Response&)> submit) {
    // A worker for every client of the run, as the reference server has.
    _server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    _server.set_tcp_nodelay(true);
    _server.set_keep_alive_timeout(1);
    // The configuration is always answered correctly, so the generator gets past its setup and the
    // faults found come from the submission answers.
    _server.Post("/mulitConfigV2_1", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(Encrypt(servertest::SampleConfigText()), "text/plain");
    });
    _server.Post("/submitV2_1", [submit = std::move(submit)](const httplib::Request&,
                                                             httplib::Response& res) { submit(res); });
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeServer() {
    // Stopping makes the listening call return, which lets the join finish. The join is required:
    // destroying a thread that is still joinable ends the program.
    _server.stop();
    _thread.join();
  }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
  // Puts text into the form the client expects: AES-128-ECB under the test key, then Base64. It is
  // static so that the submission handlers can use it without a server object.
  static std::string Encrypt(const std::string& text) {
    return platform::Base64::Encode(*platform::Aes128Ecb::Encrypt(text, servertest::kKey));
  }

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
};

TEST(LoadRunFaults, AServerThatMisbehavesIsReported) {
  // Atomic because handlers run on several workers at once. Each answer gets its own id (rv0, rv1
  // and so on), so the first case does not also show up as a repeated id.
  std::atomic<int> next{0};
  struct Case {
    const char* name;
    std::function<void(httplib::Response&)> submit;
    std::vector<std::string> faults;
  } cases[] = {
      {"accepts everything",
       [&](httplib::Response& res) {
         nlohmann::json answer = {
             {"isSuccess", true},
             {"data", {{"reviewId", "rv" + std::to_string(next++)}, {"timestamp", 1700000000}}}};
         res.set_content(FakeServer::Encrypt(answer.dump()), "text/plain");
       },
       {"invalid submission accepted", "over the per-device limit"}},
      {"gives one id twice",
       [&](httplib::Response& res) {
         nlohmann::json answer = {{"isSuccess", true}, {"data", {{"reviewId", "same"}, {"timestamp", 1}}}};
         res.set_content(FakeServer::Encrypt(answer.dump()), "text/plain");
       },
       {"review id given twice"}},
      {"refuses everything",
       [](httplib::Response& res) {
         // A well-formed refusal is not wrong by itself; the fault is that devices are refused
         // although they have nothing accepted yet.
         res.set_content(FakeServer::Encrypt(R"({"isSuccess":false,"msg":"limit"})"), "text/plain");
       },
       {"refused below the per-device limit"}},
      {"answers garbage",
       [](httplib::Response& res) { res.set_content("%%%", "text/plain"); },
       {"bad answer"}},
      {"accepts with a 64-bit time",
       [](httplib::Response& res) {
         // The answer is well formed except for its time: 99999999999 is above 2147483647, the
         // largest signed 32-bit value, and has to count as a bad answer.
         res.set_content(
             FakeServer::Encrypt(R"({"isSuccess":true,"data":{"reviewId":"x","timestamp":99999999999}})"),
             "text/plain");
       },
       {"bad answer"}},
      {"fails with 500",
       [](httplib::Response& res) {
         res.status = 500;
         res.set_content("down", "text/plain");
       },
       {"valid submission failed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer fake(c.submit);
    LoadOptions options = ShortRun(fake.BaseUrl());
    // The time is short, but the minimum of 400 requests from ShortRun() still holds. Over 5
    // devices that is about 80 each, far more than the limit of 5 given to the check below.
    options.seconds = 0.3;
    options.devices = 5;
    LoadReport report;
    std::string error;
    // The run itself succeeds even against a misbehaving server; what went wrong is found in the
    // report.
    ASSERT_TRUE(LoadGenerator(options).Run(report, &error)) << error;
    LoadCheck::Limits(report, 5);
    EXPECT_FALSE(report.Clean());
    // Only the named faults are required. A case may raise others too, as one kind of misbehaviour
    // can break several rules.
    for (const auto& fault : c.faults) EXPECT_GT(report.FaultCount(fault), 0) << fault;
  }
}

// The record check on a hand-made database: each way the record and the answers can disagree. The
// file has the first servers' table, which did not keep review ids unique.
TEST(LoadCheckDatabase, FindsLostPhantomAndDoubledSubmissions) {
  testsupport::TempDir dir;
  const std::string path = dir.File("subs.db");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(
          db,
          "CREATE TABLE submissions (id INTEGER PRIMARY KEY, review_id TEXT NOT NULL, device_id TEXT NOT "
          "NULL);"
          "INSERT INTO submissions (device_id, review_id) VALUES ('ok', 'o1'), ('ok', 'o2'), ('lost', 'l1'),"
          " ('twice', 't1'), ('twice', 't1'), ('phantom', 'p1');",
          nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  LoadReport report;
  // Plays the generator's part by recording an accepted answer for a device and review id.
  // Compared with the rows above, l2 has no row and t1 has two rows for one acceptance.
  auto accept = [&](const std::string& device, const std::string& id) {
    report.Record(SubmissionKind::Valid, device, {Outcome::Accepted, id, ""}, 1.0);
  };
  accept("ok", "o1");
  accept("ok", "o2");
  accept("lost", "l1");
  accept("lost", "l2");
  accept("twice", "t1");
  // Makes the device part of the run without any accepted answer, so its row p1 is one that nobody
  // was told about.
  report.AddDevice("phantom");
  std::string error;
  ASSERT_TRUE(LoadCheck::Database(report, path, &error)) << error;
  EXPECT_EQ(report.FaultCount("accepted but not stored"), 1);
  EXPECT_EQ(report.FaultCount("stored twice"), 1);
  EXPECT_EQ(report.FaultCount("stored but never accepted"), 1);
  std::ostringstream printed;
  report.Print(printed);
  // All rows count, the doubled one too: 2 for ok, 1 for lost, 2 for twice and 1 for phantom make
  // 6.
  EXPECT_NE(printed.str().find("stored rows 6"), std::string::npos) << printed.str();
  EXPECT_NE(printed.str().find("FAULT accepted but not stored: 1 (first: lost l2)"), std::string::npos);

  // A missing database is an error of the check, not an empty record in which everything is lost.
  EXPECT_FALSE(LoadCheck::Database(report, dir.File("missing.db"), &error));
}

}  // namespace
