// Speed of the redeem client: reading and building a 1 MB configuration, one reward decision, and
// the JSON reader beside nlohmann-json on the same documents.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/backend/headless/headless_backend.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/net/fake_http_client.h"
#include "redeem/jex_api.h"
#include "redeem/jex_base.h"
#include "redeem/jex_config.h"
#include "redeem/jex_pop_manager.h"
#include "redeem/json.h"

namespace {

using namespace JexNS;

// Joins the fields as raw text and escapes nothing, so `event` and `kind` must hold no quotes or
// backslashes. `param` goes out as a quoted string, like the other numbers in this document.
std::string PopRule(const std::string& event, const char* kind, int param) {
  return R"({"name":")" + std::string(kind) + R"(","pick_condition":"ad","param":")" + std::to_string(param) +
         R"(","event":")" + event + R"(","coin_rule_name":"rand_coin"})";
}

// A configuration document of about `bytes` bytes: three currencies with many items and rules.
std::string BigDocument(size_t bytes) {
  std::string doc = R"({"isSuccess":true,"data":{"mulit_currency":[)";
  const char* currencies[] = {"PayPal", "Amazon", "iPhone12"};
  size_t perCurrency = bytes / 3;
  for (int c = 0; c < 3; ++c) {
    std::string block = R"({"currency":")" + std::string(currencies[c]) +
                        R"(","is_float":"1","item_configs":[)";
    std::string rules;
    int n = 0;
    // The size is tested before each round, so a currency overshoots its third by at most one item
    // and rule, plus the closing text. For 1 MiB the third is 349,525 bytes.
    while (block.size() + rules.size() < perCurrency) {
      if (n) block += ",";
      // The values cycle with n while the names stay unique: n = 507 gives "item 507" with value
      // "17.5" (10 + 7) and an active_day of "27".
      block += R"({"item_name":"item )" + std::to_string(n) + R"(","value":")" +
               std::to_string(10 + n % 500) + R"(.5","item_conditions":[{"name":"active_day","param":")" +
               std::to_string(n % 30) + R"(","op":">="},{"name":"show_ad_number","param":"20","op":">="}]})";
      if (n) rules += ",";
      rules += PopRule("Event" + std::to_string(n),
                       n % 3 == 0   ? "event_with_rate"
                       : n % 3 == 1 ? "event_with_interval"
                                    : "event_with_cooldown",
                       50);
      ++n;
    }
    // Every currency ends with this rule, the event BM_ShowCollectWithEvent asks for. The leading
    // comma needs at least one rule before it, so `bytes` must be large enough for the loop above
    // to run.
    rules += "," + PopRule("FreePP", "event_with_rate", 100);
    block +=
        R"(],"pop_rules":[)" + rules +
        R"(],"cash_rule":{"name":"cost_total","params":[{"param":"0,0.1,0.5"},{"param":"5,0.05,0.1"},{"param":"10,0.01,0.02"}]}})";
    if (c) doc += ",";
    doc += block;
  }
  return doc + "]}}";
}

// Built on the first call and kept for the whole process. Callers take the reference before their
// timed loop, so building the text is never measured.
const std::string& Document() {
  static const std::string doc = BigDocument(size_t{1024} * 1024);
  return doc;
}

// Numbers, escapes and nesting: the other shape of document the client reads.
const std::string& MixedDocument() {
  static const std::string doc = [] {
    std::string d = "[";
    for (int i = 0; i < 20000; ++i) {
      if (i) d += ",";
      // Inside the raw string the backslash sequences stay as written, so the reader has to decode
      // a unicode escape, two quotes and a newline per record. The score has six decimals: i = 3
      // gives 1.110000.
      d += R"({"id":)" + std::to_string(i) + R"(,"score":)" + std::to_string(i * 0.37) +
           R"(,"name":"caf\u00e9 \"x\"\n","tags":[true,false,null,-12,1e-3]})";
    }
    return d + "]";
  }();
  return doc;
}

void Quiet() { platform::Log::SetStderr(false); }

void BM_ParseAndBuildRules1MB(benchmark::State& state) {
  Quiet();
  const std::string& doc = Document();
  for (auto _ : state) {
    // One pass times the parse, the building of the rules and the freeing of both. `rules` is
    // declared second and so is destroyed before the configuration it was built from.
    auto config = JexConfig::Parse(doc);
    JexPopManager rules(*config);
    benchmark::DoNotOptimize(rules);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ParseAndBuildRules1MB)->Unit(benchmark::kMillisecond);

void BM_JsonReadOurs(benchmark::State& state) {
  // Argument 0 reads the configuration, 1 the mixed document. BM_JsonReadNlohmann uses the same
  // numbering, so rows with equal arguments compare directly.
  const std::string& doc = state.range(0) == 0 ? Document() : MixedDocument();
  for (auto _ : state) benchmark::DoNotOptimize(Json::Deserialize(doc));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_JsonReadOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_JsonReadNlohmann(benchmark::State& state) {
  const std::string& doc = state.range(0) == 0 ? Document() : MixedDocument();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(doc));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_JsonReadNlohmann)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_JsonWriteOurs(benchmark::State& state) {
  // Parsed once outside the loop, so only the writing is timed.
  JsonValue value = Json::Deserialize(MixedDocument());
  for (auto _ : state) benchmark::DoNotOptimize(Json::Serialize(value));
}
BENCHMARK(BM_JsonWriteOurs)->Unit(benchmark::kMillisecond);

// An open client on the headless engine, reached through the public facade.
void BM_ShowCollectWithEvent(benchmark::State& state) {
  Quiet();
  platform::Random::Seed(7);
  platform::Engine::Instance().Reset();
  platform::HeadlessBackend backend;
  auto fake = std::make_unique<platform::FakeHttpClient>();
  // Install takes over ownership, so this plain pointer is kept to answer requests. It must not be
  // used after the client is replaced at the end.
  auto* http = fake.get();
  platform::HttpClient::Install(std::move(fake));
  platform::Settings::Current().Set("redeem.base_url", "http://127.0.0.1:9");
  // This must equal the key that encrypts the answer below, or the client could not read its
  // configuration.
  platform::Settings::Current().Set("redeem.key", "bench-key-16char");
  platform::Node::Create("JexSdk")->AddComponent<JexSdk>();
  JexApi::Init(InitInfo{}, nullptr, nullptr);
  // Init has left the configuration request open. It is found by the end of its URL and answered
  // with the encrypted document, then one engine step runs before the status is checked.
  auto request = http->OpenEndingWith("/mulitConfigV2_1");
  http->Answer(request->id, 200, *JexBase::AesEncryptorBase64(Document(), "bench-key-16char"));
  backend.Step();
  if (JexApi::GetJexStatus() != JexStatus::JEX_OPEN) {
    state.SkipWithError("the client did not open");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(JexApi::ShowCollectWithEvent("PayPal", "FreePP"));
  // The engine is reset while the fake client is still installed, so nothing torn down here finds
  // the HTTP client gone.
  platform::Engine::Instance().Reset();
  platform::HttpClient::Install(nullptr);
}
BENCHMARK(BM_ShowCollectWithEvent)->Unit(benchmark::kNanosecond);

}  // namespace
