// The client against the reference server over loopback: every exchange, the failure rows of the
// wire, and the server's own checks of bad requests.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <thread>

#include "platform/core/app_data.h"
#include "platform/net/http_client.h"
#include "platform/store/preference_store.h"
#include "redeem/dropping_server.h"
#include "redeem/jex_api.h"
#include "redeem/jex_base.h"
#include "redeem/jex_store.h"
#include "redeem/redeem_client_fixture.h"
#include "redeem/redeem_test_data.h"
#include "redeem_server.h"
#include "submission_store.h"

using namespace JexNS;
using redeemserver::FaultMode;

// Runs a reference server and a client against each other. A test calls StartServer first, which
// writes the server's address into the settings, and then StartClient; a fault can be chosen at
// the start or changed later with SetFault. Answers arrive through callbacks, which are waited for
// by stepping frames with RunUntil.
class LoopbackTest : public redeemtest::RedeemClientTest {
 protected:
  void SetUp() override {
    RedeemClientTest::SetUp();
    configPath = dataDir->File("server_config.json");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before StartServer hands its path to the server.
    std::ofstream(configPath) << redeemtest::SampleConfigText();
  }
  // The client object goes first, then the HTTP client, then the server, so that no client is left
  // to send requests when the server stops. A test that did not use the fixture's server leaves
  // the pointer null, and the base class's own DestroySdk then finds no node and does nothing.
  void TearDown() override {
    DestroySdk();
    platform::HttpClient::Install(nullptr);  // closes the kept-alive connections first
    if (server) server->Stop();
    RedeemClientTest::TearDown();
  }
  // Builds a new server on the written configuration with the test key. The address is read only
  // after Start has succeeded. ASSERT_TRUE returns from this helper alone, so a failed start marks
  // the test as failed but the caller runs on.
  void StartServer(FaultMode fault = FaultMode::None, int perDevice = 2, double slowSeconds = 6) {
    redeemserver::ServerOptions options;
    options.configPath = configPath;
    options.key = redeemtest::kKey;
    options.submissionsPerDevice = perDevice;
    options.fault = fault;
    options.slowSeconds = slowSeconds;
    server = std::make_unique<redeemserver::RedeemServer>(options);
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
    server->RunInBackground();
    UseServer(server->BaseUrl());
  }
  // Starts the client and waits for its start to settle.
  void StartClient() {
    CreateSdk();
    JexApi::Init(
        Info(), [this](const JexConfig&) { opened = true; }, [this](const std::string& m) { failed = m; });
    // Either callback ends the wait. The assertion checks that the start settled, not that it
    // succeeded, so tests that need an open module assert opened themselves.
    ASSERT_TRUE(RunUntil([this] { return opened || failed; }, 120));
  }
  // Submits and waits for the answer.
  std::pair<int64_t, std::string> Submit(const JexItem& item) {
    // An accepted submission is reported as code 1 with the review id as text, a failed one as the
    // callback's own code and message. The code -99 stands for no answer within the wait.
    std::optional<std::pair<int64_t, std::string>> outcome;
    JexApi::SendReviewByItem(
        "player@example.com", "pp-1", item,
        [&](const std::string& id, int) {
          outcome = {1, id};
        },
        [&](int64_t code, const std::string& m) {
          outcome = {code, m};
        });
    EXPECT_TRUE(RunUntil([&] { return outcome.has_value(); }, 120));
    return outcome.value_or(std::pair<int64_t, std::string>{-99, "no answer"});
  }

  std::string configPath;
  std::unique_ptr<redeemserver::RedeemServer> server;
  // opened and failed are written by the callbacks given to Init and are not cleared by
  // StartClient. Before a second start in one test they must be reset, or RunUntil would return at
  // once on the old result.
  bool opened = false;
  std::optional<std::string> failed;
};

TEST_F(LoopbackTest, AllThreeExchanges) {
  StartServer();
  StartClient();
  ASSERT_TRUE(opened);
  EXPECT_EQ(JexApi::GetJexStatus(), JexStatus::JEX_OPEN);
  // The start's clock request counted the day.
  ASSERT_TRUE(RunUntil([] { return JexApi::GetDayActive() == 1; }, 60));

  std::optional<int> seconds;
  JexApi::GetTimestampFromNetwork([&](int s) { seconds = s; }, nullptr);
  ASSERT_TRUE(RunUntil([&] { return seconds.has_value(); }, 60));
  EXPECT_NEAR(*seconds, static_cast<double>(std::time(nullptr)), 5);

  JexStore::SetFloat("cash_amount_PayPal", 150.0f);
  JexItem item = *JexApi::GetJexItemByIndex("PayPal", 0);
  auto [code, id] = Submit(item);
  EXPECT_EQ(code, 1) << id;
  EXPECT_EQ(id.rfind("rv", 0), 0u);
  // 150 less the item's cost of 100 leaves 50.
  EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 50.0f);
  // The stored list puts a comma before the id even when it is the first one.
  EXPECT_EQ(JexStore::GetString("review_ids", ""), "," + id);
  EXPECT_EQ(server->Database().CountForDevice("device-secret"), 1);
}

TEST_F(LoopbackTest, RefusedSubmissionsKeepTheBalance) {
  StartServer(FaultMode::None, 1);
  StartClient();
  ASSERT_TRUE(opened);
  JexStore::SetFloat("cash_amount_PayPal", 40.0f);
  JexItem item = *JexApi::GetJexItemByIndex("PayPal", 0);  // costs 100
  // Too low a balance is not even sent.
  EXPECT_EQ(Submit(item).first, JexBase::CODE_LOW_BALANCE);
  EXPECT_EQ(server->Database().Count(), 0);
  JexStore::SetFloat("cash_amount_PayPal", 300.0f);
  JexItem invented{"PayPal", "PayPal 1", 1.0f, {}};
  EXPECT_EQ(Submit(invented).second, "review is not pass right now.unknown item");
  EXPECT_EQ(Submit(item).first, 1);
  EXPECT_EQ(Submit(item), (std::pair<int64_t, std::string>{-1, "review is not pass right now.limit"}));
  EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 200.0f);
}

TEST_F(LoopbackTest, HttpErrorFallsBackToTheCacheAndFailsSubmissions) {
  StartServer();
  StartClient();  // caches the document
  ASSERT_TRUE(opened);
  DestroySdk();
  opened = false;
  server->SetFault(FaultMode::Http500);
  StartClient();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(log->Contains("jex:load http config error500"));
  EXPECT_TRUE(log->Contains("jex:load from file success"));
  JexStore::SetFloat("cash_amount_PayPal", 150.0f);
  auto [code, message] = Submit(*JexApi::GetJexItemByIndex("PayPal", 0));
  // An HTTP failure passes the status on as the code, unlike a refusal, which gives -1.
  EXPECT_EQ(code, 500);
  EXPECT_FALSE(message.empty());
  EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 150.0f);
}

TEST_F(LoopbackTest, GarbageAnswersAreUnusable) {
  StartServer();
  StartClient();
  ASSERT_TRUE(opened);
  // The fault is switched on after the start, so that the module is open and the garbage hits the
  // submission and the clock request.
  server->SetFault(FaultMode::Garbage);
  JexStore::SetFloat("cash_amount_PayPal", 150.0f);
  EXPECT_EQ(Submit(*JexApi::GetJexItemByIndex("PayPal", 0)).first, JexBase::CODE_BAD_ANSWER);
  EXPECT_TRUE(log->Contains("jex:aes decryptor error"));
  std::optional<int64_t> clockCode;
  // Only the failure callback can set clockCode, so an answer wrongly accepted would end as a
  // failed wait.
  JexApi::GetTimestampFromNetwork(nullptr, [&](int64_t code, const std::string&) { clockCode = code; });
  ASSERT_TRUE(RunUntil([&] { return clockCode.has_value(); }, 60));
  EXPECT_EQ(clockCode, JexBase::CODE_BAD_ANSWER);
  EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 150.0f);
}

// The server answers garbage from the first request and nothing in this test has filled the cache,
// so the start has nothing to fall back on. The client asks three times, fails to parse the
// answers, and then reports the failure.
TEST_F(LoopbackTest, NoServerNoCacheMeansThreeAttemptsThenClosed) {
  StartServer(FaultMode::Garbage);
  StartClient();
  EXPECT_EQ(failed, "did not pass the rule");
  EXPECT_EQ(log->Count("jex:read to send"), 3u);
  EXPECT_EQ(log->Count("jex:parse json error"), 3u);
  EXPECT_EQ(JexApi::GetJexStatus(), JexStatus::JEX_CLOSE);
}

TEST_F(LoopbackTest, RefusingServerClosesTheClient) {
  StartServer(FaultMode::Refuse);
  StartClient();
  EXPECT_EQ(failed, "did not pass the rule");
  EXPECT_EQ(JexApi::GetJexStatus(), JexStatus::JEX_CLOSE);
}

TEST_F(LoopbackTest, ServerAnswersBadRequestsWithAnErrorAndKeepsServing) {
  StartServer();
  httplib::Client client("127.0.0.1", server->Port());
  // Encrypts with the server's own key, so these bodies get past decryption and are refused for
  // their content.
  auto encrypt = [](const std::string& text) { return *JexBase::AesEncryptorBase64(text, redeemtest::kKey); };
  // The submission rows go from the outside in: an empty body, text that is not base64, a body
  // under a different key, JSON that is not an object, an object with one field, and 50000 nested
  // arrays. The oversized bodies of 300 KiB and 5 MiB must get 413 instead of 400.
  struct Case {
    const char* path;
    std::string body;
    int status;
  } cases[] = {
      {"/submitV2_1", "", 400},
      {"/submitV2_1", "not base64 at all", 400},
      {"/submitV2_1", *JexBase::AesEncryptorBase64("{}", "another-key-16ch"), 400},
      {"/submitV2_1", encrypt("[1,2,3]"), 400},
      {"/submitV2_1", encrypt(R"({"gameId":1})"), 400},
      {"/submitV2_1", encrypt(std::string(50000, '[') + std::string(50000, ']')), 400},
      {"/submitV2_1", std::string(size_t{300} * 1024, 'A'), 413},
      {"/mulitConfigV2_1", encrypt(R"({"gameId":"g"})"), 400},
      {"/mulitConfigV2_1", std::string(size_t{5} * 1024 * 1024, 'A'), 413},
  };
  for (const auto& c : cases) {
    auto res = client.Post(c.path, c.body, "text/plain");
    // An empty result means that no HTTP answer came back, so this also shows that the server
    // survived the rows before.
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.body.substr(0, 30);
  }
  auto fault = client.Post("/control/fault", "http500", "text/plain");
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->status, 404);  // the control endpoint is off unless asked for
  auto time = client.Get("/timestamp");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->status, 200);
  EXPECT_EQ(server->Database().Count(), 0);
}

// Uses its own server with the endpoint enabled. The fixture's server pointer stays null, so
// TearDown will not stop this one and the test does it itself.
TEST_F(LoopbackTest, ControlEndpointSwitchesFaults) {
  redeemserver::ServerOptions options;
  options.configPath = configPath;
  options.key = redeemtest::kKey;
  options.controlEndpoint = true;
  redeemserver::RedeemServer control(options);
  std::string error;
  ASSERT_TRUE(control.Start(&error)) << error;
  control.RunInBackground();
  httplib::Client client("127.0.0.1", control.Port());
  EXPECT_EQ(client.Post("/control/fault", "sideways", "text/plain")->status, 400);
  EXPECT_EQ(client.Post("/control/fault", "http500", "text/plain")->status, 200);
  EXPECT_EQ(client.Get("/timestamp")->status, 500);
  EXPECT_EQ(client.Post("/control/fault", "none", "text/plain")->status, 200);
  EXPECT_EQ(client.Get("/timestamp")->status, 200);
  control.Stop();
}

// Each row has one thing wrong. good.json exists so that the short key is the sole ground for
// refusing the third row.
TEST(RedeemServerStart, RefusesUnusableOptions) {
  testsupport::TempDir dir;
  std::ofstream(dir.File("bad.json")) << "{not json";
  std::ofstream(dir.File("good.json")) << R"({"isSuccess":false})";
  struct Case {
    std::string config;
    std::string key;
  } cases[] = {{dir.File("missing.json"), redeemtest::kKey},
               {dir.File("bad.json"), redeemtest::kKey},
               {dir.File("good.json"), "short"}};
  for (const auto& c : cases) {
    redeemserver::ServerOptions options;
    options.configPath = c.config;
    options.key = c.key;
    redeemserver::RedeemServer server(options);
    std::string error;
    EXPECT_FALSE(server.Start(&error));
    EXPECT_FALSE(error.empty());
  }
}

// Every way the network fails a submission and a clock request: nothing credited or subtracted,
// the module still on from its cache, and each submission reaches a server at most once.
TEST_F(LoopbackTest, NetworkFaultsCreditNothingAndSendEachSubmissionAtMostOnce) {
  StartServer();
  StartClient();  // caches the document
  ASSERT_TRUE(opened);
  // Copied out now, because each row destroys the client and the last one leaves the module
  // closed.
  const JexItem item = *JexApi::GetJexItemByIndex("PayPal", 0);
  redeemtest::DroppingServer dropsAtOnce(redeemtest::DroppingServer::Drop::BeforeAnswer);
  redeemtest::DroppingServer dropsMidAnswer(redeemtest::DroppingServer::Drop::MidAnswer);
  const std::string refusing = [] {
    redeemtest::DroppingServer closed(redeemtest::DroppingServer::Drop::BeforeAnswer);
    return closed.BaseUrl();  // nobody listens there once it is gone
  }();
  // fault acts on the reference server and url decides who gets the requests, so for the three
  // rows that point elsewhere the fault is None. dropping is set where the receiving server counts
  // its requests.
  struct Case {
    const char* name;
    FaultMode fault;
    std::string url;
    const redeemtest::DroppingServer* dropping;
  } cases[] = {
      {"HTTP 500", FaultMode::Http500, server->BaseUrl(), nullptr},
      {"garbage", FaultMode::Garbage, server->BaseUrl(), nullptr},
      {"connection refused", FaultMode::None, refusing, nullptr},
      {"dropped before the answer", FaultMode::None, dropsAtOnce.BaseUrl(), &dropsAtOnce},
      {"dropped mid-answer", FaultMode::None, dropsMidAnswer.BaseUrl(), &dropsMidAnswer},
      // Last: the refused configuration is cached, as the server's answer.
      {"refusal", FaultMode::Refuse, server->BaseUrl(), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DestroySdk();
    opened = false;
    failed.reset();
    server->SetFault(c.fault);
    UseServer(c.url);
    StartClient();
    if (c.fault == FaultMode::Refuse) {
      // The refused configuration is the server's answer: the module is off, consistently.
      EXPECT_EQ(JexApi::GetJexStatus(), JexStatus::JEX_CLOSE);
    } else {
      EXPECT_TRUE(opened);
      EXPECT_EQ(JexApi::GetJexStatus(), JexStatus::JEX_OPEN);  // on from the cache
    }
    JexStore::SetFloat("cash_amount_PayPal", 150.0f);
    // Both counts are taken after the start, whose own requests also reach the dropping server, so
    // the differences below belong to the submission.
    const int stored = server->Database().Count();
    const int dropped = c.dropping ? c.dropping->Requests() : 0;
    auto [code, message] = Submit(item);
    EXPECT_NE(code, 1) << message;
    EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 150.0f);
    EXPECT_EQ(JexStore::GetString("review_ids", ""), "");
    EXPECT_EQ(server->Database().Count(), stored);
    if (c.dropping) {
      // A retry after the dropped connection would make this 2.
      EXPECT_LE(c.dropping->Requests() - dropped, 1);
    }

    std::optional<int64_t> clockCode;
    JexApi::GetTimestampFromNetwork([&](int) { clockCode = 1; },
                                    [&](int64_t k, const std::string&) { clockCode = k; });
    ASSERT_TRUE(RunUntil([&] { return clockCode.has_value(); }, 60));
    // The refusal row leaves the clock's outcome open; the other rows must not yield a time.
    if (c.fault != FaultMode::Refuse) {
      EXPECT_NE(clockCode, 1);
    }
    EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 150.0f);
  }
  server->SetFault(FaultMode::None);
}

// The one slow test, on the real clock: a server slower than both limits. The clock request gives
// up after 5 s, the submission sent with it after 15 s, each with the transport's time-out (not the
// server's late answer); nothing is credited or subtracted, and the waiting submission is charged
// once, when the next try sends it again.
TEST_F(LoopbackTest, TheFiveAndFifteenSecondLimitsHoldOnTheRealClock) {
  StartServer(FaultMode::None, 2, 17.0);
  StartClient();
  ASSERT_TRUE(opened);
  server->SetFault(FaultMode::Slow);
  JexStore::SetFloat("cash_amount_PayPal", 150.0f);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto since = [start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  std::optional<std::pair<int64_t, std::string>> clockFailure;
  double clockWaited = 0;
  JexApi::GetTimestampFromNetwork(nullptr, [&](int64_t code, const std::string& m) {
    clockFailure = {code, m};
    clockWaited = since();
  });
  auto [code, message] = Submit(*JexApi::GetJexItemByIndex("PayPal", 0));
  const double submissionWaited = since();
  ASSERT_TRUE(clockFailure.has_value());
  EXPECT_EQ(clockFailure->first, 0);
  EXPECT_NE(clockFailure->second.find("imed out"), std::string::npos) << clockFailure->second;
  EXPECT_EQ(code, 0);
  EXPECT_NE(message.find("imed out"), std::string::npos) << message;
  // Neither gave up early; the server's answers (after 17 s) came too late for both.
  EXPECT_GT(clockWaited, 4.5);
  EXPECT_GT(submissionWaited, 14.5);
  EXPECT_LT(clockWaited, submissionWaited);
  EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 150.0f);
  EXPECT_EQ(JexStore::GetString("review_ids", ""), "");
  server->SetFault(FaultMode::None);
  // The client kept the submission as waiting; once the slow server is done with it (stored late,
  // or dropped past its own deadline) the next try sends it again: one row, one charge.
  EXPECT_TRUE(JexApi::IsReviewWaiting("PayPal"));
  while (since() < 18) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto [again, id] = Submit(*JexApi::GetJexItemByIndex("PayPal", 0));
  EXPECT_EQ(again, 1) << id;
  EXPECT_EQ(server->Database().ReviewIdsForDevice(Info().deviceId), std::vector<std::string>{id});
  EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 50.0f);
  EXPECT_EQ(JexStore::GetString("review_ids", ""), "," + id);
  EXPECT_FALSE(JexApi::IsReviewWaiting("PayPal"));
}

// A whole session with the reference server on the debug log: open, clock, a decision and its
// credit, an accepted, a refused and an unusable submission. No account entry, device id or the
// transport key appears in the clear in any log line, uploaded event or stored value.
TEST_F(LoopbackTest, NoSecretInTheLogTheEventsOrTheStore) {
  StartServer(FaultMode::None, 1);
  StartClient();
  ASSERT_TRUE(opened);
  const CanShowResult decision = JexApi::ShowCollectWithEvent("PayPal", "FreePP");
  if (decision.canShow) JexApi::CollectCash(decision);
  // Overwrites any credit from the decision, so the submissions below cannot fail for lack of
  // balance.
  JexStore::SetFloat("cash_amount_PayPal", 300.0f);
  const JexItem item = *JexApi::GetJexItemByIndex("PayPal", 0);
  EXPECT_EQ(Submit(item).first, 1);
  EXPECT_EQ(Submit(item).first, -1);  // over the per-device limit
  server->SetFault(FaultMode::Garbage);
  EXPECT_EQ(Submit(item).first, JexBase::CODE_BAD_ANSWER);
  server->SetFault(FaultMode::None);
  std::optional<int> seconds;
  JexApi::GetTimestampFromNetwork([&](int s) { seconds = s; }, nullptr);
  ASSERT_TRUE(RunUntil([&] { return seconds.has_value(); }, 60));

  std::vector<std::string> texts;
  for (const auto& line : log->Lines()) texts.push_back(line.text);
  for (const auto& event : events) {
    texts.push_back(event.name);
    // Names and values go in together, so a secret used as either is found.
    for (const auto& [name, value] : event.params) texts.emplace_back(name).append("=").append(value);
  }
  for (const auto& [key, value] : JexStore::GetAll()) texts.emplace_back(key).append("=").append(value);
  texts.push_back(platform::Prefs().GetString(JexStore::ALL_KEYS));
  // The session was logged on the debug level, the submissions with their fields masked.
  ASSERT_GT(log->Lines().size(), 20u);
  EXPECT_TRUE(log->Contains("\"email\":"));
  // The first two come from Submit, the next two from Info, the last from the settings.
  const std::string secrets[] = {"player@example.com", "pp-1", "device-secret", "idfa-secret",
                                 redeemtest::kKey};
  for (const std::string& text : texts)
    for (const std::string& secret : secrets)
      EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in: " << text.substr(0, 300);
}
