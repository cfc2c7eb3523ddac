#include "rewards/reward_world_fixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "cashout/cash_out_info.h"
#include "cashout/cash_out_payload.h"
#include "platform/core/settings.h"
#include "redeem/jex_api.h"
#include "redeem/jex_sdk.h"
#include "redeem_server.h"
#include "support/sample_redeem_document.h"
#include "util/message_center.h"

namespace {
// Given to both the server and the SDK settings, which have to agree on it.
constexpr const char* kKey = "r3ward-16-chars!";
}

void RewardWorldTest::SetUp() {
  CashOutWorldTest::SetUp();
  rules = {
      {{"PayPal", "FreePP"}, {"direct", 100, 0.5f}}, {{"PayPal", "MergePP"}, {"ad", 100, 0.25f}},
      {{"PayPal", "SignPP"}, {"double", 100, 1.0f}}, {{"PayPal", "FlyPP"}, {"nopop", 100, 0.3f}},
      {{"PayPal", "Puzzle1"}, {"direct", 0, 0.5f}},  {{"PayPal", "DoubleAM"}, {"direct", 100, 0.2f}},
      {{"Amazon", "FreeAM"}, {"direct", 100, 2.0f}}, {{"Amazon", "DoubleAM"}, {"ad", 100, 0.75f}},
  };
  using Velnora::ToolUtil::MessageCenter;
  MessageCenter::AddMsgListener(
      Velnora::CashOutInfo::RecvieViewFinish,
      Velnora::ToolUtil::DelMessageDelivery::Of(
          [this](const Velnora::ToolUtil::MessageEntity* entity) {
            // A message whose first value is missing or not a bool is counted as not credited.
            ++(Velnora::CashOutPayload::Bool(entity, 0).value_or(false) ? _finishedTrue : _finishedFalse);
          },
          this));
  MessageCenter::AddMsgListener(
      Velnora::CashOutInfo::RefreshCash,
      Velnora::ToolUtil::DelMessageDelivery::Of(
          [this](const Velnora::ToolUtil::MessageEntity*) { ++_refreshes; }, &_refreshes));
}

void RewardWorldTest::Start() {
  auto doc = nlohmann::json::parse(testsupport::SampleRedeemDocument());
  for (auto& currency : doc["data"]["mulit_currency"]) {
    auto& pops = currency["pop_rules"] = nlohmann::json::array();
    for (const auto& [key, rule] : rules) {
      if (key.first != currency["currency"]) continue;
      pops.push_back({{"name", "event_with_rate"},
                      {"pick_condition", rule.pick},
                      {"param", std::to_string(rule.rate)},
                      {"event", key.second},
                      {"coin_rule_name", "fixed_coin"},
                      {"coin_num", std::to_string(rule.amount)}});
    }
  }
  const std::string configPath = dataDir->File("server_config.json");
  std::ofstream(configPath) << doc.dump();
  redeemserver::ServerOptions options;
  options.configPath = configPath;
  options.key = kKey;
  server = std::make_unique<redeemserver::RedeemServer>(options);
  std::string error;
  ASSERT_TRUE(server->Start(&error)) << error;
  server->RunInBackground();
  platform::Settings::Current().Set(JexNS::JexSdk::SETTING_BASE_URL, server->BaseUrl());
  platform::Settings::Current().Set(JexNS::JexSdk::SETTING_KEY, kKey);
  StartModule();
  rewards = RewardScreens::Build(screens);
}

float RewardWorldTest::Cash(const std::string& currency) const { return JexNS::JexApi::GetCash(currency); }
