// redeem-cli: the redeem client's pieces from the command line.
//   redeem-cli json FILE
//   redeem-cli config|time|submit --base URL --key KEY (or --settings FILE)
//   redeem-cli decide --config FILE --currency C --event E [--balance B] [-n N]
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/cli/command_line.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "redeem/jex_achievement_manager.h"
#include "redeem/jex_api.h"
#include "redeem/jex_base.h"
#include "redeem/jex_callback_manager.h"
#include "redeem/jex_config.h"
#include "redeem/jex_config_manager.h"
#include "redeem/jex_pop_manager.h"
#include "redeem/jex_store.h"
#include "redeem/json.h"
#include "redeem_cli_transport.h"

namespace {

using namespace JexNS;

// Only a failed open gives false; an empty file gives true and an empty text, which the parser
// then has to judge. Binary mode passes the bytes on unchanged.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// Without a default case a compiler can warn about an enumerator that is not handled; a value
// outside the listed ones comes out as "ad".
const char* PickName(PickCondition pick) {
  switch (pick) {
    case PickCondition::ad: return "ad";
    case PickCondition::direct: return "direct";
    case PickCondition::doubleRule: return "double";
    case PickCondition::nopop: return "nopop";
  }
  return "ad";
}

JsonValue DecisionJson(const CanShowResult& r) {
  JsonMap map;
  map.Set("currency", r.currency);
  map.Set("canShow", r.canShow);
  map.Set("reason", r.reason);
  map.Set("pickCondition", PickName(r.pickCondition));
  map.Set("coinRuleType", r.coinRuleType == CoinRuleType::Rand    ? "Rand"
                          : r.coinRuleType == CoinRuleType::Fixed ? "Fixed"
                                                                  : "Unknow");
  map.Set("value", r.value);
  return JsonValue(std::move(map));
}

// Returns 1 so that main can report and leave in one statement; a submission that was answered but
// not accepted uses 3 instead.
int Fail(const std::string& message) {
  std::cerr << "redeem-cli: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  platform::CommandLine app{"Redeem client tool"};
  app.require_subcommand(1);
  bool verbose = false;
  app.add_flag("-v,--verbose", verbose, "show the client's log on stderr");

  std::string base, key, settingsFile;
  auto addEndpoint = [&](platform::CommandLine* command) {
    command->add_option("--base", base, "base address of the redeem server");
    command->add_option("--key", key, "16-character transport key");
    command->add_option("--settings", settingsFile, "settings file with redeem.base_url and redeem.key");
  };

  std::string jsonFile;
  auto* json = app.add_subcommand("json", "read a JSON file with the client's reader and write it back");
  json->add_option("FILE", jsonFile)->required();

  InitInfo info;
  info.gameId = "mergecubes";
  info.packageName = "com.velnora.mergecubes";
  info.deviceId = "cli-device";
  info.appVersion = "1.0";
  info.channel = "cli";
  auto* config = app.add_subcommand("config", "fetch and print the parsed configuration");
  addEndpoint(config);
  config->add_option("--game-id", info.gameId)->capture_default_str();
  config->add_option("--device-id", info.deviceId)->capture_default_str();

  auto* time = app.add_subcommand("time", "print the server's clock in seconds");
  addEndpoint(time);

  std::string email, account, currency = "PayPal", itemName;
  float itemValue = 0, balance = 0;
  auto* submit = app.add_subcommand("submit", "submit a redemption and print the answer");
  addEndpoint(submit);
  submit->add_option("--email", email)->required();
  submit->add_option("--account", account)->required();
  submit->add_option("--currency", currency)->capture_default_str();
  submit->add_option("--item", itemName)->required();
  submit->add_option("--value", itemValue)->required();
  submit->add_option("--balance", balance, "balance reported as the amount");
  submit->add_option("--device-id", info.deviceId)->capture_default_str();

  std::string configFile, event;
  int count = 1;
  bool collect = false;
  auto* decide = app.add_subcommand("decide", "run the reward rules and print each decision");
  decide->add_option("--config", configFile, "configuration document")->required();
  decide->add_option("--currency", currency)->required();
  decide->add_option("--event", event)->required();
  decide->add_option("--balance", balance, "starting balance");
  decide->add_option("-n", count, "number of decisions")->check(platform::CommandLine::Range(1, 1000000));
  decide->add_flag("--collect", collect, "credit every offered reward before the next decision");

  if (int code = app.Parse(argc, argv); code >= 0) return code;
  platform::Log::SetStderr(verbose);
  platform::Log::SetStderrLevel(platform::LogLevel::Debug);  // the client's lines are debug lines

  if (*json) {
    std::string text, error;
    if (!ReadFile(jsonFile, text)) return Fail("cannot read " + jsonFile);
    JsonValue value = Json::Deserialize(text, &error);
    if (!error.empty()) return Fail("not JSON: " + error);
    std::cout << Json::Serialize(value) << "\n";
    return 0;
  }

  if (*decide) {
    std::string text;
    if (!ReadFile(configFile, text)) return Fail("cannot read " + configFile);
    auto parsed = JexConfig::Parse(text);
    if (!parsed) return Fail("the configuration does not parse (run with -v for the reason)");
    JexPopManager rules(*parsed);
    JexStore::SetFloat(std::string(JexAchievementManager::CASH_AMOUNT) + "_" + currency, balance);
    for (int i = 0; i < count; ++i) {
      CanShowResult result = rules.CanShow(currency, event);
      if (collect) JexAchievementManager::AddCash(result);
      std::cout << Json::Serialize(DecisionJson(result)) << "\n";
    }
    return 0;
  }

  std::string error;
  auto endpoint = redeemcli::ResolveEndpoint(base, key, settingsFile, &error);
  if (!endpoint) return Fail(error);

  if (*config) {
    auto answer = redeemcli::PostEncrypted(*endpoint, "/mulitConfigV2_1",
                                           JexConfigManager::BuildRequest(info));
    if (!answer.ok) return Fail("request failed (" + std::to_string(answer.status) + "): " + answer.error);
    auto parsed = JexConfig::Parse(answer.text);
    if (!parsed) return Fail("the configuration does not parse (run with -v for the reason)");
    std::cout << Json::Serialize(parsed->ToJson()) << "\n";
    return 0;
  }
  if (*time) {
    auto answer = redeemcli::Get(*endpoint, "/timestamp");
    if (!answer.ok) return Fail("request failed (" + std::to_string(answer.status) + "): " + answer.error);
    auto seconds = JexApi::ReadClockAnswer(answer.text);
    if (!seconds) return Fail("unusable clock answer: " + JexBase::AnswerForLog(answer.text));
    std::cout << *seconds << "\n";
    return 0;
  }
  JexItem item;
  item.currency = currency;
  item.name = itemName;
  item.value = itemValue;
  if (auto why = JexCallbackManager::CheckAmounts(balance, item)) return Fail(*why + "; nothing was sent");
  JexStore::SetFloat(std::string(JexAchievementManager::CASH_AMOUNT) + "_" + currency, balance);
  JsonValue request = JexCallbackManager::BuildRequest(info, email, account, item);
  auto answer = redeemcli::PostEncrypted(*endpoint, "/submitV2_1", Json::Serialize(request));
  if (!answer.ok) return Fail("request failed (" + std::to_string(answer.status) + "): " + answer.error);
  auto read = JexCallbackManager::ReadAnswer(answer.text);
  using Kind = JexCallbackManager::ReviewAnswer::Kind;
  if (read.kind == Kind::Unusable)
    return Fail("unusable submission answer (" + read.message + "): " + JexBase::AnswerForLog(answer.text));
  std::cout << answer.text << "\n";
  return read.kind == Kind::Accepted ? 0 : 3;
}
