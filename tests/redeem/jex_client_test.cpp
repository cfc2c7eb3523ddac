// The redeem client on the headless engine with a scripted transport: start-up, cache and retries,
// the server clock, decisions, balances and submissions.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/core/app_data.h"
#include "platform/core/settings.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/net/fake_http_client.h"
#include "platform/store/memory_store.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "redeem/jex_base.h"
#include "redeem/jex_store.h"
#include "redeem/json.h"
#include "redeem/redeem_client_fixture.h"
#include "redeem/redeem_test_data.h"

using namespace JexNS;
using platform::FakeHttpClient;

namespace {

// Runs the redeem client on a stepped engine with FakeHttpClient as its transport, so a test
// decides what is answered, when and in which order. The usual path is CreateSdk, then
// JexApi::Init or a Send call that leaves an open request, then Answer, then backend->Step() so
// that the client handles the answer and calls back. Configuration and submission bodies are
// encrypted with the fixture's key, while clock answers are plain JSON. JexSubmissionTest adds an
// opened client with a known balance. Balances, counters and waiting reviews are kept in the
// preference store, so they outlive DestroySdk within a test.
std::string Encrypt(const std::string& text) { return *JexBase::AesEncryptorBase64(text, redeemtest::kKey); }
std::string Decrypt(const std::string& text) {
  return JexBase::AesDecryptorBase64(text, redeemtest::kKey).value_or("<none>");
}

// A missing file reads as "", the same as an empty one.
std::string ReadCache() {
  std::ifstream in(platform::AppData::PathOf("jex_config.dat"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

class JexClientTest : public redeemtest::RedeemClientTest {
 protected:
  void SetUp() override {
    RedeemClientTest::SetUp();
    auto fake = std::make_unique<FakeHttpClient>();
    // The pointer is taken before ownership moves to Install, and is not to be deleted here.
    http = fake.get();
    platform::HttpClient::Install(std::move(fake));
    // Plain http is accepted here because the host is this machine; the fake transport answers in
    // place of a server.
    UseServer("http://127.0.0.1:9");
  }

  // Answers the oldest open request to `path`; false when there is none.
  bool Answer(const std::string& path, long status, const std::string& body, const std::string& error = "") {
    // Because a missing request gives false, ASSERT_TRUE(Answer(...)) also proves that the request
    // was sent.
    auto request = http->OpenEndingWith(path);
    return request && http->Answer(request->id, status, body, error);
  }
  bool AnswerClock(int64_t millis) {
    return Answer("/timestamp", 200, "{\"timestamp\":" + std::to_string(millis) + "}");
  }
  size_t CountRequests(const std::string& path) const {
    size_t n = 0;
    // Answered requests stay in the list, so this counts all that were sent to `path`, not only
    // the open ones.
    for (const auto& r : http->Requests()) n += r.url.ends_with(path);
    return n;
  }

  // Starts the client and opens it with `document`.
  void Open(const std::string& document = redeemtest::SampleConfigText()) {
    CreateSdk();
    JexApi::Init(
        Info(), [this](const JexConfig&) { opened = true; }, [this](const std::string& m) { failed = m; });
    // This ASSERT leaves only Open, so a test whose opening fails still runs its next lines.
    ASSERT_TRUE(Answer("/mulitConfigV2_1", 200, Encrypt(document)));
    backend->Step();
  }

  // Owned by the installed HttpClient.
  FakeHttpClient* http = nullptr;
  bool opened = false;
  std::optional<std::string> failed;
};

TEST_F(JexClientTest, ConfigurationRequestIsTheInstallInServerOrder) {
  CreateSdk();
  // Both callbacks may be null.
  JexApi::Init(Info(), nullptr, nullptr);
  auto request = http->OpenEndingWith("/mulitConfigV2_1");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "POST");
  EXPECT_EQ(request->url, "http://127.0.0.1:9/mulitConfigV2_1");
  EXPECT_EQ(request->timeoutSeconds, 15.0);
  // The whole header list is compared, so one more header would fail the test.
  EXPECT_EQ(request->headers, (platform::HttpHeaders{{"Content-Type", "text/plain"}}));
  // Compared as text, so the order of the fields counts as much as their values.
  EXPECT_EQ(Decrypt(request->body),
            R"({"gameId":"game-7","system":"android","packageName":"com.velnora.mergecubes",)"
            R"("deviceId":"device-secret","idfa":"idfa-secret","channel":"organic","appVersion":"1.2.3"})");
  // The start asks for the clock by itself, next to the configuration; no test call is needed.
  auto clock = http->OpenEndingWith("/timestamp");
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock->method, "GET");
  EXPECT_EQ(clock->timeoutSeconds, 5.0);
  EXPECT_TRUE(clock->body.empty());
  // Device identifiers stay out of the log.
  EXPECT_TRUE(log->Contains("jex:read to send http://127.0.0.1:9/mulitConfigV2_1"));
  EXPECT_FALSE(log->Contains("device-secret"));
  EXPECT_FALSE(log->Contains("idfa-secret"));
}

TEST_F(JexClientTest, OpensAndCachesTheDocument) {
  std::string document = redeemtest::SampleConfigText();
  Open(document);
  EXPECT_TRUE(opened);
  EXPECT_EQ(JexApi::GetJexStatus(), JexStatus::JEX_OPEN);
  EXPECT_EQ(ReadCache(), document);
  // The temporary file beside the cache must be gone once the document is stored.
  EXPECT_FALSE(std::filesystem::exists(platform::AppData::PathOf("jex_config.dat.tmp")));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "jex_open");
  EXPECT_EQ(events[0].params.at("jex_sdk_version"), "jexv2-v0.2.1");
  EXPECT_EQ(events[0].params.at("is_open"), "True");
  EXPECT_EQ(events[0].params.at("open_times"), "1");
  EXPECT_EQ(events[1].name, "jex_status");
  // The store's contents travel as JSON inside one event parameter, with numbers as strings and
  // the "JEX_" prefix that JexStore's own callers leave out.
  EXPECT_NE(events[1].params.at("archieves").find("\"JEX_open_times\":\"1\""), std::string::npos);
  EXPECT_EQ(*JexApi::GetAllCurrency(), (std::vector<std::string>{"PayPal", "Amazon", "iPhone12"}));
}

TEST_F(JexClientTest, RefusedInstallClosesAndIsCached) {
  // A refusal is a usable answer: it closes the client and is cached as received, unlike the
  // unusable answers of the next test.
  Open(R"({"isSuccess":false})");
  EXPECT_EQ(JexApi::GetJexStatus(), JexStatus::JEX_CLOSE);
  EXPECT_EQ(failed, "did not pass the rule");
  EXPECT_EQ(ReadCache(), R"({"isSuccess":false})");
  EXPECT_EQ(events.at(0).params.at("is_open"), "False");
  // A closed client gives the same reason as one that was never started.
  EXPECT_EQ(JexApi::ShowCollectWithEvent("PayPal", "FreePP").reason, "jexsdk is not init");
}

TEST_F(JexClientTest, UnusableAnswersFallBackToTheCache) {
  // Status 0 stands for no HTTP answer at all. The cases then go inwards: a server error, bad
  // base64, cut-off JSON, a currency with incomplete rules, 3 MiB of opening brackets, and bytes
  // that are not UTF-8.
  struct Case {
    long status;
    std::string body;
    std::string error;
  } cases[] = {
      {0, "", "Couldn't connect to server"},
      {500, "", "HTTP 500"},
      {200, "%%% not base64", ""},
      {200, Encrypt("{\"isSuccess\":tru"), ""},
      {200,
       Encrypt(R"({"isSuccess":true,"data":{"mulit_currency":[{"currency":"PayPal","is_float":"1",)"
               R"("item_configs":[{"item_name":"x","value":10,"item_conditions":[]}],"pop_rules":[],)"
               R"("cash_rule":{"name":"cost_total","params":[]}}]}})"),
       ""},
      {200, Encrypt(std::string(size_t{3} * 1024 * 1024, '[')), ""},
      {200, Encrypt("{\"isSuccess\":true,\"data\":{\"mulit_currency\":[]},\"note\":\"\xfe\xff\"}"),
       ""},  // not UTF-8
  };
  for (const auto& c : cases) {
    // Written anew for each case, so that every case starts from a good cache and the comparison
    // below can tell whether it was touched.
    std::ofstream(platform::AppData::PathOf("jex_config.dat")) << redeemtest::SampleConfigText();
    CreateSdk();
    bool done = false;
    JexApi::Init(
        Info(), [&](const JexConfig&) { done = true; }, nullptr);
    ASSERT_TRUE(Answer("/mulitConfigV2_1", c.status, c.body, c.error));
    backend->Step();
    EXPECT_TRUE(done) << c.body.substr(0, 40);
    EXPECT_EQ(JexApi::GetJexStatus(), JexStatus::JEX_OPEN);
    EXPECT_TRUE(log->Contains("jex:load from file success"));
    EXPECT_EQ(ReadCache(), redeemtest::SampleConfigText());  // a bad answer never replaces the cache
    EXPECT_FALSE(log->Contains("\xfe\xff")) << "raw answer bytes in the log";
    DestroySdk();
    // Cleared so that the "load from file success" of one case cannot satisfy the check of the
    // next.
    log->Clear();
  }
}

TEST_F(JexClientTest, ThreeAttemptsTenSecondsApartThenNone) {
  CreateSdk();
  // Both callbacks add to it, so 1 at the end means one outcome for all three attempts, and
  // `failed` tells which.
  int finished = 0;
  JexApi::Init(
      Info(), [&](const JexConfig&) { ++finished; },
      [&](const std::string& m) {
        ++finished;
        failed = m;
      });
  std::vector<int64_t> frames;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // The first attempt is open at once; the later ones appear only after the wait, well within
    // the limit of 30.
    ASSERT_TRUE(RunUntil([&] { return http->OpenEndingWith("/mulitConfigV2_1").has_value(); }, 30));
    frames.push_back(backend->FramesRun());
    ASSERT_TRUE(Answer("/mulitConfigV2_1", 0, "", "Couldn't connect to server"));
    backend->Step();
  }
  // The condition is never true, so the full time passes and a fourth attempt would have had its
  // chance.
  RunUntil([] { return false; }, 60);
  EXPECT_EQ(CountRequests("/mulitConfigV2_1"), 3u);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(failed, "did not pass the rule");
  EXPECT_EQ(JexApi::GetJexStatus(), JexStatus::JEX_CLOSE);
  // Frames become seconds at 60 a second: 600 frames between two attempts are 10.0 s. The
  // tolerance of 0.1 s is 6 frames.
  EXPECT_NEAR((frames[1] - frames[0]) / 60.0, 10.0, 0.1);
  EXPECT_NEAR((frames[2] - frames[1]) / 60.0, 10.0, 0.1);
  EXPECT_TRUE(log->Contains("jex:load from file error"));
  // The log numbers the attempts from 0.
  EXPECT_TRUE(log->Contains("jex:wait 10 seconds and try again. try times 0"));
  EXPECT_TRUE(log->Contains("jex:load config fail with try all times"));
}

TEST_F(JexClientTest, ServerRecoveringOnTheSecondAttemptOpens) {
  // The length is given because the text holds a zero byte, where a plain C string would end: 7
  // letters and 3 more bytes make the 10 that the warning names.
  std::ofstream(platform::AppData::PathOf("jex_config.dat"), std::ios::binary)
      << std::string("garbage\0\xff\x01", 10);
  CreateSdk();
  JexApi::Init(
      Info(), [&](const JexConfig&) { opened = true; }, nullptr);
  ASSERT_TRUE(Answer("/mulitConfigV2_1", 500, "", "HTTP 500"));
  backend->Step();
  // One warning naming the reason and the size; the damaged bytes never reach the log.
  size_t warnings = 0;
  for (const auto& line : log->Lines())
    warnings += line.level == platform::LogLevel::Warn &&
                line.text.find("cached configuration unreadable: ") == 0 &&
                line.text.find(", 10 bytes") != std::string::npos;
  EXPECT_EQ(warnings, 1u);
  EXPECT_FALSE(log->Contains("garbage"));
  // The limit is just above the ten-second wait, so a late second attempt fails here.
  ASSERT_TRUE(RunUntil([&] { return http->OpenEndingWith("/mulitConfigV2_1").has_value(); }, 11));
  ASSERT_TRUE(Answer("/mulitConfigV2_1", 200, Encrypt(redeemtest::SampleConfigText())));
  backend->Step();
  EXPECT_TRUE(opened);
  // The good document has replaced the damaged cache.
  EXPECT_EQ(ReadCache(), redeemtest::SampleConfigText());
}

TEST_F(JexClientTest, MissingOrUnsafeSettingsCloseTheClient) {
  // One case for each reason: no address, plain http to another host, a key of the wrong length,
  // and no key.
  const std::pair<std::string, std::string> cases[] = {
      {"", redeemtest::kKey},
      {"http://redeem.example.com", redeemtest::kKey},  // plain http off this machine
      {"http://127.0.0.1:9", "short-key"},
      {"http://127.0.0.1:9", ""},
  };
  for (const auto& [url, key] : cases) {
    // Settings outlast the client, so those of the previous case are removed first.
    platform::Settings::Current().Clear();
    UseServer(url, key);
    log->Clear();
    CreateSdk();
    // One warning at start says why the economy is off.
    size_t warnings = 0;
    for (const auto& line : log->Lines())
      warnings += line.level == platform::LogLevel::Warn &&
                  line.text.find("cash-out stays closed") != std::string::npos;
    EXPECT_EQ(warnings, 1u) << url;
    // This text belongs to the missing address alone; the other cases must give their own reason.
    EXPECT_EQ(log->Contains("redeem: no server configured (redeem.base_url); cash-out stays closed"),
              url.empty());
    std::optional<std::string> why;
    JexApi::Init(
        Info(), [&](const JexConfig&) { opened = true; }, [&](const std::string& m) { why = m; });
    // Checked without a Step: Init has closed the client and called back before it returns.
    EXPECT_EQ(JexApi::GetJexStatus(), JexStatus::JEX_CLOSE) << url;
    ASSERT_TRUE(why) << url;
    EXPECT_NE(why->find("redeem settings unusable"), std::string::npos);
    EXPECT_FALSE(opened);
    EXPECT_EQ(CountRequests("/mulitConfigV2_1"), 0u);
    DestroySdk();
  }
  EXPECT_FALSE(log->Contains(redeemtest::kKey));
}

TEST_F(JexClientTest, SecondClientObjectRemovesItself) {
  JexSdk* first = CreateSdk();
  platform::Node* other = platform::Node::Create("Other");
  other->AddComponent<JexSdk>();
  // Removal of a component is deferred; without this the second one would still be found.
  platform::Engine::Instance().FlushDestroyed();
  EXPECT_EQ(JexSdk::instance, first);
  EXPECT_EQ(other->GetComponent<JexSdk>(), nullptr);
  EXPECT_TRUE(log->Contains("jex:object exists!"));
  // Still 1, so the object that removed itself did not count as a start.
  EXPECT_EQ(JexStore::GetInt("open_times", 0), 1);
}

TEST_F(JexClientTest, ClockAnswers) {
  CreateSdk();
  // Answered first, because Answer takes the oldest request and would otherwise give the first
  // case's body to this one.
  ASSERT_TRUE(AnswerClock(1700000000000));  // the start's own request
  backend->Step();
  struct Case {
    std::string body;
    // Empty means that the answer must be refused with CODE_BAD_ANSWER.
    std::optional<int> seconds;
  } cases[] = {
      {R"({"timestamp":1700000000999})", 1700000000},
      {R"({"timestamp":0})", std::nullopt},
      {R"({"timestamp":-5000})", std::nullopt},
      {R"({"timestamp":"1700000000000"})", std::nullopt},
      {R"({"timestamp":1.7e12})", std::nullopt},
      {R"({"time":1700000000000})", std::nullopt},
      {R"([1700000000000])", std::nullopt},
      {R"({"timestamp":99999999999999999})", std::nullopt},  // beyond 32-bit seconds
      {"not json", std::nullopt},
  };
  for (const auto& c : cases) {
    // Declared inside the loop, so a callback that is not called leaves them empty and cannot pass
    // on the previous case's result.
    std::optional<int> got;
    std::optional<int64_t> code;
    JexApi::GetTimestampFromNetwork([&](int s) { got = s; },
                                    [&](int64_t k, const std::string&) { code = k; });
    ASSERT_TRUE(Answer("/timestamp", 200, c.body));
    backend->Step();
    EXPECT_EQ(got, c.seconds) << c.body;
    if (!c.seconds) {
      EXPECT_EQ(code, JexBase::CODE_BAD_ANSWER) << c.body;
    }
  }
  std::optional<int64_t> code;
  JexApi::GetTimestampFromNetwork(nullptr, [&](int64_t k, const std::string& m) {
    code = k;
    EXPECT_EQ(m, "Operation timed out");
  });
  // A transport failure passes its status, 0, on as the code, with the transport's own text.
  ASSERT_TRUE(Answer("/timestamp", 0, "", "Operation timed out"));
  backend->Step();
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(log->Contains("jex: http request failed"));
}

TEST_F(JexClientTest, EachClockRequestKeepsItsOwnCallbacks) {
  CreateSdk();
  ASSERT_TRUE(AnswerClock(1700000000000));  // the start's own request
  backend->Step();
  std::vector<std::string> calls;
  JexApi::GetTimestampFromNetwork([&](int s) { calls.push_back("a" + std::to_string(s)); }, nullptr);
  JexApi::GetTimestampFromNetwork([&](int s) { calls.push_back("b" + std::to_string(s)); }, nullptr);
  // The list is in sending order, so the last entry is the request of "b" and the one before it
  // that of "a".
  auto requests = http->Requests();
  ASSERT_TRUE(http->Answer(requests[requests.size() - 1].id, 200, R"({"timestamp":2000})"));
  ASSERT_TRUE(http->Answer(requests[requests.size() - 2].id, 200, R"({"timestamp":1000})"));
  backend->Step();
  // Answered newest first: 2000 ms reach "b" as 2, then 1000 ms reach "a" as 1. Callbacks shared
  // between requests would mix these up.
  EXPECT_EQ(calls, (std::vector<std::string>{"b2", "a1"}));
}

TEST_F(JexClientTest, DaysActiveAcrossDates) {
  // Fixes where one date ends and the next begins, whatever the zone of the machine.
  setenv("TZ", "UTC", 1);
  tzset();
  const int64_t day = 86400000;
  // This is 22:13:20 in UTC, so an hour later is still the same date and a day later is the next.
  const int64_t start = 1700000000000;
  struct Run {
    int64_t millis;
    int activeDays;
  } runs[] = {{start, 1},       {start + 3600000, 1}, {start + day, 2},
              {start + day, 2}, {start + 5 * day, 3}, {start, 4}};
  for (const auto& run : runs) {
    CreateSdk();
    ASSERT_TRUE(AnswerClock(run.millis));
    backend->Step();
    EXPECT_EQ(JexApi::GetDayActive(), run.activeDays) << run.millis;
    DestroySdk();
  }
  // Each of the six starts counted, also those that added no day.
  EXPECT_EQ(JexStore::GetInt("open_times", 0), 6);
  // A failed clock leaves the count alone.
  CreateSdk();
  ASSERT_TRUE(Answer("/timestamp", 500, "", "HTTP 500"));
  backend->Step();
  EXPECT_EQ(JexApi::GetDayActive(), 4);
  EXPECT_TRUE(log->Contains("jex:cal timestamp error 500 HTTP 500"));
  // Undone so that later tests in this process get the machine's own zone.
  unsetenv("TZ");
  tzset();
}

TEST_F(JexClientTest, DecisionsAndCredits) {
  // Asked before the client exists: the call answers with a reason and credits nothing.
  EXPECT_EQ(JexApi::ShowCollectWithEvent("PayPal", "FreePP").reason, "jexsdk is not init");
  Open();
  auto result = JexApi::ShowCollectWithEvent("PayPal", "FreePP");
  ASSERT_TRUE(result.canShow);
  EXPECT_EQ(result.coinRuleType, CoinRuleType::Rand);
  EXPECT_EQ(result.pickCondition, PickCondition::direct);
  JexApi::CollectCash(result);
  EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), result.value);
  // A Rand credit is counted twice, in the balance and in a separate total of random credits.
  EXPECT_FLOAT_EQ(JexStore::GetFloat("rand_cash_amount_PayPal", 0), result.value);

  auto fixed = JexApi::ShowCollectWithEvent("iPhone12", "TaskiP1");
  ASSERT_TRUE(fixed.canShow);
  EXPECT_EQ(fixed.coinRuleType, CoinRuleType::Fixed);
  JexApi::CollectCash(fixed);
  EXPECT_FLOAT_EQ(JexApi::GetCash("iPhone12"), 2.0f);
  // A Fixed credit goes to the balance alone, so this total stays 0 while the cash is 2.
  EXPECT_FLOAT_EQ(JexStore::GetFloat("rand_cash_amount_iPhone12", 0), 0.0f);

  // A refused decision may be passed on to CollectCash without a check, as its value is 0.
  JexApi::CollectCash(JexApi::ShowCollectWithEvent("PayPal", "NoSuchEvent"));  // refused: adds 0
  EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), result.value);
  EXPECT_EQ(JexApi::ShowCollectWithEvent("Gold", "FreePP").reason, "not find this currency Gold");
}

TEST_F(JexClientTest, ItemsAndCounters) {
  EXPECT_FALSE(JexApi::GetAllItems("PayPal"));
  Open();
  EXPECT_EQ(JexApi::GetAllItems("PayPal")->size(), 5u);
  EXPECT_FALSE(JexApi::GetAllItems("Gold"));
  // Five items make 4 the last index; 5 and -1 give an empty result instead of reading past the
  // list.
  EXPECT_EQ(JexApi::GetJexItemByIndex("PayPal", 4)->name, "PayPal 1000");
  EXPECT_FALSE(JexApi::GetJexItemByIndex("PayPal", 5));
  EXPECT_FALSE(JexApi::GetJexItemByIndex("PayPal", -1));
  JexApi::IncShowAdNumber();
  JexApi::IncShowAdNumber();
  JexApi::SetLevel(12);
  JexApi::SetTollgate(4);
  EXPECT_EQ(JexApi::GetShowAdNumber(), 2);
  EXPECT_EQ(JexApi::GetLevel(), 12);
  EXPECT_EQ(JexApi::GetTollgate(), 4);
  JexItemCondition level{"cp_level", 12, "", ">="};
  JexItemCondition other{"stars", 1, "", ">="};
  // Reached on equality: the level was set to 12 and the condition asks for >= 12.
  EXPECT_TRUE(level.IsReach());
  // No "stars" value was set in this test, and such a condition counts as not reached.
  EXPECT_FALSE(other.IsReach());
}

// A store that can be told it holds changes it could not write.
class UnsavableStore : public platform::MemoryStore {
 public:
  // Only the report changes: writes to the memory store still work while `failing` is set.
  bool HasUncommitted() const override { return failing; }
  bool failing = false;
};

class JexSubmissionTest : public JexClientTest {
 protected:
  void SetUp() override {
    JexClientTest::SetUp();
    auto installed = std::make_unique<UnsavableStore>();
    store = installed.get();
    // Installed before Open(), so what the client stores while opening goes to this store too.
    platform::PreferenceStore::Install(std::move(installed));
    Open();
    // Set after opening: 12.5 in all, of which 4 came from random credits.
    JexStore::SetFloat("cash_amount_PayPal", 12.5f);
    JexStore::SetFloat("rand_cash_amount_PayPal", 4.0f);
    item = *JexApi::GetJexItemByIndex("PayPal", 0);
    // Lowers the price in the test's copy so that the balance covers it and 2.5 is left. The name
    // stays "PayPal 100", which is why a request shows that name with itemValue 10.
    item.value = 10.0f;
  }
  std::string Accepted(const std::string& id) {
    // The timestamp here is in seconds, while the clock answer carries milliseconds.
    return Encrypt(R"({"isSuccess":true,"data":{"reviewId":")" + id + R"(","timestamp":1700000000}})");
  }
  JexItem item;
  UnsavableStore* store = nullptr;
};

TEST_F(JexSubmissionTest, RequestCarriesTheItemAndTheStoreInServerOrder) {
  JexApi::SendReviewByItem("player@example.com", "pp-account-9", item, nullptr, nullptr);
  auto request = http->OpenEndingWith("/submitV2_1");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->timeoutSeconds, 15.0);
  JsonValue body = Json::Deserialize(Decrypt(request->body));
  std::vector<std::string> keys;
  // The parsed map keeps the order of the text, so this list also proves the order of the fields.
  for (const auto& [key, value] : *body.AsMap()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"gameId", "packageName", "system", "deviceId", "idfa", "cashInfo",
                                            "achievement"}));
  EXPECT_EQ(*body.Find("packageName")->AsString(), "com.velnora.mergecubes");
  EXPECT_EQ(
      Json::Serialize(*body.Find("cashInfo")),
      R"({"amount":12.5,"paypalAccount":"pp-account-9","email":"player@example.com","itemName":"PayPal 100",)"
      R"("itemValue":10,"itemCurrency":"PayPal"})");
  EXPECT_EQ(*body.Find("achievement")->Find("JEX_cash_amount_PayPal")->AsString(), "12.5");
  EXPECT_FALSE(log->Contains("player@example.com"));
  EXPECT_FALSE(log->Contains("pp-account-9"));
  // The request is logged, but with the address and the account masked.
  EXPECT_TRUE(log->Contains("\"email\":\"***\""));
}

// The transport's limits on the game's clock: an unanswered clock request fails after 5 s, an
// unanswered submission after 15 s, each to its own caller; the submission spends nothing and is
// sent once.
TEST_F(JexSubmissionTest, UnansweredRequestsTimeOutAfterTheirLimitsAndSpendNothing) {
  while (AnswerClock(1700000000000)) backend->Step();  // the start's own request
  // Timeouts follow the engine's unscaled time, so Advance can pass them without real waiting.
  http->TimeOutOn([] { return platform::Engine::Instance().Time().unscaledTime; });
  std::optional<std::pair<int64_t, std::string>> clockFailure, submissionFailure;
  bool anySuccess = false;
  JexApi::GetTimestampFromNetwork([&](int) { anySuccess = true; },
                                  [&](int64_t code, const std::string& m) {
                                    clockFailure = {code, m};
                                  });
  JexApi::SendReviewByItem(
      "e", "a", item, [&](const std::string&, int) { anySuccess = true; },
      [&](int64_t code, const std::string& m) {
        submissionFailure = {code, m};
      });
  const std::pair<int64_t, std::string> timedOut{0, FakeHttpClient::kTimedOut};
  struct Moment {
    double at;  // seconds since both went out
    // Each limit, 5 s and 15 s, is looked at 0.1 s before and 0.1 s after it.
    bool clockFailed, submissionFailed;
  } moments[] = {{4.9, false, false}, {5.1, true, false}, {14.9, true, false}, {15.1, true, true}};
  double elapsed = 0;
  for (const auto& m : moments) {
    // Advance takes a step, not a point in time, so the steps are 4.9, 0.2, 9.8 and 0.2 s.
    backend->Advance(m.at - elapsed);
    elapsed = m.at;
    EXPECT_EQ(clockFailure.has_value(), m.clockFailed) << m.at;
    EXPECT_EQ(submissionFailure.has_value(), m.submissionFailed) << m.at;
  }
  EXPECT_EQ(clockFailure, timedOut);
  EXPECT_EQ(submissionFailure, timedOut);
  EXPECT_FALSE(anySuccess);
  EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 12.5f);
  EXPECT_FLOAT_EQ(JexStore::GetFloat("rand_cash_amount_PayPal", -1), 4.0f);
  EXPECT_EQ(JexStore::GetString("review_ids", ""), "");
  // Still one request: a submission that timed out is not sent again without a new call.
  EXPECT_EQ(CountRequests("/submitV2_1"), 1u);
  EXPECT_EQ(log->Count("jex: http request failed"), 2u);
}

TEST_F(JexSubmissionTest, AcceptedSubmissionsPayOutAndRecordTheirIds) {
  std::vector<std::string> ids;
  JexApi::SendReviewByItem(
      "e", "a", item,
      [&](const std::string& id, int ts) {
        ids.push_back(id);
        EXPECT_EQ(ts, 1700000000);
      },
      nullptr);
  ASSERT_TRUE(Answer("/submitV2_1", 200, Accepted("a1")));
  backend->Step();
  // The price is taken from the balance: 12.5 - 10 = 2.5.
  EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 2.5f);
  // The random total ends at 0 and not at 4 - 10 = -6. The default of -1 makes a missing key fail
  // the check.
  EXPECT_FLOAT_EQ(JexStore::GetFloat("rand_cash_amount_PayPal", -1), 0.0f);
  JexApi::SendReviewWithAllAmount(
      "e", "a", "PayPal", [&](const std::string& id, int) { ids.push_back(id); }, nullptr);
  // Redeeming the whole balance sends the 2.5 that is left, so the balance below ends at 0.
  ASSERT_TRUE(Answer("/submitV2_1", 200, Accepted("b2")));
  backend->Step();
  EXPECT_EQ(ids, (std::vector<std::string>{"a1", "b2"}));
  // Each id is added behind a comma, so the list starts with one.
  EXPECT_EQ(JexStore::GetString("review_ids", ""), ",a1,b2");
  EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 0.0f);
}

// One review per currency is out at a time and none is sent for more than the balance: two items
// whose prices add up to more than the balance are never both taken.
TEST_F(JexSubmissionTest, OneReviewPerCurrencyIsOutAndNoneTakesTheBalanceBelowZero) {
  JexItem second = *JexApi::GetJexItemByIndex("PayPal", 1);
  // Either price fits the balance of 12.5 alone, but 10 + 5 = 15 does not.
  second.value = 5.0f;
  std::vector<std::string> calls;
  auto send = [&](const JexItem& what, const std::string& name) {
    // `name` is captured by value, because the callbacks run after `send` has returned and its
    // parameters are gone.
    JexApi::SendReviewByItem(
        "e", "a", what, [&calls, name](const std::string& id, int) { calls.push_back(name + " " + id); },
        [&calls, name](int64_t code, const std::string&) {
          calls.push_back(name + " " + std::to_string(code));
        });
  };
  send(item, "first");
  send(second, "second");
  backend->Step();
  // The second review is refused on this side, without a request.
  EXPECT_EQ(CountRequests("/submitV2_1"), 1u);
  ASSERT_TRUE(Answer("/submitV2_1", 200, Accepted("x1")));
  backend->Step();
  // Nothing is out any more, so the reason is now the balance: 5 is more than the remaining 2.5.
  send(second, "again");
  backend->Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"second " + std::to_string(JexBase::CODE_WAITING), "first x1",
                                             "again " + std::to_string(JexBase::CODE_LOW_BALANCE)}));
  EXPECT_EQ(CountRequests("/submitV2_1"), 1u);
  EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 2.5f);
}

// A review without a usable answer may be stored on the server: it waits, through a restart of the
// client too, and the next try sends the very same request although the balance and the accounts
// changed meanwhile; another item of the currency waits for it; the accepted answer charges once.
TEST_F(JexSubmissionTest, AReviewWithoutAnAnswerWaitsAndIsSentAgainUnchanged) {
  JexApi::SendReviewByItem("player@example.com", "pp-1", item, nullptr, nullptr);
  // Copied now, because the retry is compared with it byte for byte after the restart.
  const std::string first = http->OpenEndingWith("/submitV2_1")->body;
  ASSERT_TRUE(Answer("/submitV2_1", 0, "", FakeHttpClient::kTimedOut));
  backend->Step();
  EXPECT_TRUE(JexApi::IsReviewWaiting("PayPal"));
  EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 12.5f);

  // The new client can learn of the waiting review only from what was stored.
  DestroySdk();
  Open();
  // Raises the balance to 13.5, so a request built anew would carry another amount and differ from
  // the first.
  JexApi::AddCashWithType(CoinRuleType::Fixed, "PayPal", 1.0f);
  std::optional<int64_t> otherCode;
  JexApi::SendReviewByItem("player@example.com", "pp-1", *JexApi::GetJexItemByIndex("PayPal", 1), nullptr,
                           [&](int64_t code, const std::string&) { otherCode = code; });
  backend->Step();
  EXPECT_EQ(otherCode, JexBase::CODE_WAITING);
  std::vector<std::string> ids;
  // Another address and account are passed on purpose; while a review waits, its stored request
  // goes out and these are not used.
  JexApi::SendReviewByItem(
      "new@example.com", "pp-2", item, [&](const std::string& id, int) { ids.push_back(id); }, nullptr);
  auto again = http->OpenEndingWith("/submitV2_1");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->body, first);
  ASSERT_TRUE(Answer("/submitV2_1", 200, Accepted("r1")));
  backend->Step();
  EXPECT_EQ(ids, std::vector<std::string>{"r1"});
  // 13.5 - 10 = 3.5: the price was charged once although the request went out twice.
  EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 3.5f);
  EXPECT_EQ(JexStore::GetString("review_ids", ""), ",r1");
  EXPECT_FALSE(JexApi::IsReviewWaiting("PayPal"));
  // The first request and its repeat; the other item never produced one.
  EXPECT_EQ(CountRequests("/submitV2_1"), 2u);
}

// Nothing goes out while the store holds changes it could not write: the answer's charge would be
// lost with them.
TEST_F(JexSubmissionTest, NothingIsSentWhileTheStoreCannotSave) {
  store->failing = true;
  std::optional<int64_t> code;
  JexApi::SendReviewByItem("e", "a", item, nullptr, [&](int64_t k, const std::string&) { code = k; });
  backend->Step();
  EXPECT_EQ(code, JexBase::CODE_NOT_SAVED);
  EXPECT_EQ(CountRequests("/submitV2_1"), 0u);
  // A review stopped before sending is not kept as waiting, so the next try starts afresh.
  EXPECT_FALSE(JexApi::IsReviewWaiting("PayPal"));
  store->failing = false;
  JexApi::SendReviewByItem("e", "a", item, nullptr, nullptr);
  EXPECT_EQ(CountRequests("/submitV2_1"), 1u);
}

TEST_F(JexSubmissionTest, RefusalsAndFailuresCreditNothing) {
  // `waits`: the server may have stored it, so it is kept and the next try sends it again; a
  // refusal or a 4xx clears it.
  struct Case {
    long status;
    std::string body;
    std::string error;
    // The HTTP status for an error answer, 0 when there was no answer, -1 when the server refused
    // the review.
    int64_t code;
    // Left empty where the text is not checked.
    std::string message;
    bool waits;
  } cases[] = {
      {200, Encrypt(R"({"isSuccess":false,"msg":"limit"})"), "", -1, "review is not pass right now.limit",
       false},
      {500, "", "HTTP 500", 500, "HTTP 500", true},
      {0, "", "Operation timed out", 0, "Operation timed out", true},
      {400, "", "HTTP 400", 400, "HTTP 400", false},
      {0, "", "Recv failure: Connection reset by peer", 0, "", true},
      {200, "!!garbage!!", "", JexBase::CODE_BAD_ANSWER, "", true},
      {200, Encrypt("not json"), "", JexBase::CODE_BAD_ANSWER, "", true},
      {200, Encrypt(R"({"isSuccess":"true"})"), "", JexBase::CODE_BAD_ANSWER, "", true},
      {200, Encrypt(R"({"isSuccess":true})"), "", JexBase::CODE_BAD_ANSWER, "", true},
      {200, Encrypt(R"({"isSuccess":true,"data":{"reviewId":5,"timestamp":1}})"), "",
       JexBase::CODE_BAD_ANSWER, "", true},
      {200, Encrypt(R"({"isSuccess":true,"data":{"reviewId":"r","timestamp":9999999999}})"), "",
       JexBase::CODE_BAD_ANSWER, "", true},
      {200, Encrypt(std::string(100000, '{')), "", JexBase::CODE_BAD_ANSWER, "", true},
      // Decrypted bytes that are not UTF-8 do not decrypt.
      {200, Encrypt("{\"isSuccess\":true,\"data\":{\"reviewId\":\"r\xfe\xff\",\"timestamp\":5}}"), "",
       JexBase::CODE_BAD_ANSWER, "unusable review answer: it does not decrypt", true},
  };
  // The body the next case must repeat, or empty if the last case cleared the review.
  std::optional<std::string> waiting;
  for (const auto& c : cases) {
    std::optional<int64_t> code;
    std::string message;
    bool succeeded = false;
    JexApi::SendReviewByItem(
        "e", "a", item, [&](const std::string&, int) { succeeded = true; },
        [&](int64_t k, const std::string& m) {
          code = k;
          message = m;
        });
    auto request = http->OpenEndingWith("/submitV2_1");
    ASSERT_TRUE(request);
    if (waiting) {
      // The answer HTTP 500 leaves a review waiting, so the two cases after it send the same body;
      // the 400 then clears it and the next case starts a new one.
      EXPECT_EQ(request->body, *waiting) << c.body;
    }
    ASSERT_TRUE(Answer("/submitV2_1", c.status, c.body, c.error));
    backend->Step();
    EXPECT_FALSE(succeeded) << c.body;
    EXPECT_EQ(code, c.code) << c.body;
    if (!c.message.empty()) {
      EXPECT_EQ(message, c.message);
    }
    EXPECT_EQ(JexApi::IsReviewWaiting("PayPal"), c.waits) << c.body;
    waiting = c.waits ? std::optional(request->body) : std::nullopt;
    EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 12.5f);
    EXPECT_EQ(JexStore::GetString("review_ids", ""), "");
  }
  // The log gives the reason, the size and an escaped beginning of the text: the JSON of the last
  // case is 58 bytes long, counting the two that are not UTF-8.
  EXPECT_TRUE(log->Contains(
      "jex:aes decryptor error the decrypted answer is not UTF-8 text: 58 bytes \"{\\\"isSuccess\\\""));
  EXPECT_FALSE(log->Contains("\xfe\xff")) << "raw answer bytes in the log";
}

TEST_F(JexSubmissionTest, NonFiniteAmountsAreRefusedBeforeSending) {
  const size_t before = CountRequests("/submitV2_1");
  JexItem infinite = item;
  infinite.value = std::numeric_limits<float>::infinity();
  JexItem notANumber = item;
  notANumber.value = std::numeric_limits<float>::quiet_NaN();
  for (const JexItem& bad : {infinite, notANumber}) {
    std::optional<int64_t> code;
    JexApi::SendReviewByItem(
        "e", "a", bad, [&](const std::string&, int) { code = 1; },
        [&](int64_t k, const std::string&) { code = k; });
    backend->Step();
    EXPECT_EQ(code, JexBase::CODE_BAD_AMOUNT);
  }
  // A balance that is not finite (the whole-balance redemption sends it twice).
  JexStore::SetFloat("cash_amount_PayPal", std::numeric_limits<float>::infinity());
  std::string message;
  JexApi::SendReviewWithAllAmount("e", "a", "PayPal", nullptr,
                                  [&](int64_t, const std::string& m) { message = m; });
  backend->Step();
  EXPECT_EQ(message, "the balance of PayPal is not a finite number");
  EXPECT_EQ(CountRequests("/submitV2_1"), before);
  // A charge for a price that is not finite would have spoiled the balance; infinity is still
  // there as it was set.
  EXPECT_TRUE(std::isinf(JexApi::GetCash("PayPal")));  // nothing subtracted
}

TEST_F(JexSubmissionTest, AcceptedWithoutReviewIdStillSettles) {
  bool settled = false;
  JexApi::SendReviewByItem(
      "e", "a", item, [&](const std::string& id, int) { settled = id.empty(); }, nullptr);
  ASSERT_TRUE(
      Answer("/submitV2_1", 200, Encrypt(R"({"isSuccess":true,"data":{"reviewId":null,"timestamp":5}})")));
  backend->Step();
  EXPECT_TRUE(settled);
  // The comma alone is the entry of the empty id; nothing recorded would read as "".
  EXPECT_EQ(JexStore::GetString("review_ids", ""), ",");
}

// The screen that asked is not told, but the accepted review is charged all the same.
TEST_F(JexSubmissionTest, AnswerAfterTheCallerIsGoneIsSettledUntold) {
  platform::Node* screen = platform::Node::Create("Screen");
  auto* owner = screen->AddComponent<platform::Behaviour>();
  bool called = false;
  JexApi::SendReviewByItem(
      "e", "a", item, [&](const std::string&, int) { called = true; },
      [&](int64_t, const std::string&) { called = true; }, owner->Life());
  platform::Node::DestroyImmediate(screen);
  ASSERT_TRUE(Answer("/submitV2_1", 200, Accepted("late")));
  backend->Step();
  EXPECT_FALSE(called);
  EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 2.5f);
  EXPECT_EQ(JexStore::GetString("review_ids", ""), ",late");
  // The review is settled as well, so it does not block the next one of this currency.
  EXPECT_FALSE(JexApi::IsReviewWaiting("PayPal"));
}

TEST_F(JexClientTest, SubmissionWhileNotOpenIsAnswered) {
  CreateSdk();
  std::optional<int64_t> code;
  std::string message;
  // Built by hand, because without a configuration there is no item to ask for.
  JexItem item{"PayPal", "PayPal 100", 100.0f, {}};
  JexApi::SendReviewByItem("e", "a", item, nullptr, [&](int64_t k, const std::string& m) {
    code = k;
    message = m;
  });
  // Checked without a Step: the refusal arrives before SendReviewByItem returns.
  EXPECT_EQ(code, JexBase::CODE_NOT_OPEN);
  EXPECT_EQ(message, "jexsdk is not init");
  EXPECT_EQ(CountRequests("/submitV2_1"), 0u);
}

TEST_F(JexClientTest, DestroyedClientDropsItsAnswers) {
  CreateSdk();
  bool finished = false;
  JexApi::Init(
      Info(), [&](const JexConfig&) { finished = true; }, [&](const std::string&) { finished = true; });
  auto request = http->OpenEndingWith("/mulitConfigV2_1");
  ASSERT_TRUE(request);
  DestroySdk();
  // Answered by its id, since the client that sent the request is already gone.
  http->Answer(request->id, 200, Encrypt(redeemtest::SampleConfigText()));
  backend->Step();
  // Neither callback may run, not even the failure one, once the client is destroyed.
  EXPECT_FALSE(finished);
  EXPECT_EQ(JexSdk::instance, nullptr);
}
