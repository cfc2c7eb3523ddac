// The player's personal data and the deployment's key, through a whole redemption as a player makes
// it (account entries typed into the form, submitted to the reference server on loopback): no log
// line of any level, no analytics event and no byte of the data folder's files holds an account
// entry, the device's identifiers or the transport key in the clear. The store still gives the
// entries back, so the form fills itself again after a restart.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cashout/cash_out_item_keys.h"
#include "cashout/cash_out_view.h"
#include "cashout/currency_cash_view.h"
#include "cashout/currency_condition_view.h"
#include "cashout/currency_type_view.h"
#include "cashout/currency_view.h"
#include "platform/ads/ad_static_info.h"
#include "platform/core/app_data.h"
#include "platform/core/settings.h"
#include "platform/engine/node.h"
#include "platform/engine/text_input.h"
#include "redeem/jex_api.h"
#include "redeem/jex_sdk.h"
#include "redeem_server.h"
#include "submission_store.h"
#include "support/flow/flow_fixture.h"
#include "util/message_center.h"

namespace {

constexpr const char* kEmail = "player.private@example.com";
constexpr const char* kAccount = "+4915100004471";

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The neighbourhood of a find, printable.
std::string Around(const std::string& text, size_t at) {
  std::string out = text.substr(at - std::min<size_t>(at, 60), 160);
  for (char& c : out)
    if (c < ' ' || c > '~') c = '.';
  return out;
}

}  // namespace

class SecretsFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // The analytics file is written as on a phone.
    platform::Settings::Current().Set("analytics.sink", "file");
    StartServer(kTenDollarItem);
    Launch();
    ASSERT_TRUE(OpenModule());
    const auto device = platform::AdStaticInfo::FromJson(bridge->GetStaticInfo());
    secrets = {kEmail, kAccount, device.deviceid, device.idfa,
               platform::Settings::Current().GetString(JexNS::JexSdk::SETTING_KEY)};
    for (const std::string& secret : secrets) ASSERT_GE(secret.size(), 8u) << "a secret the search can find";
  }

  // Every text the run has left: the log lines of all levels and every file the game wrote in its
  // data folder (the store with its journal, the analytics file, the cached configuration), each
  // searched for every secret.
  void ExpectNoSecretLeft(const std::string& when) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& line : log->Lines()) texts.emplace_back("log line", line.text);
    for (const auto& entry : std::filesystem::directory_iterator(dataDir->Path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("server_config", 0) == 0) continue;  // the server's own document
      texts.emplace_back(name, FileText(entry.path().string()));
    }
    const auto seen = [&](const std::string& name) {
      for (const auto& [source, text] : texts)
        if (source == name && !text.empty()) return true;
      return false;
    };
    EXPECT_TRUE(seen("prefs.db") || seen("prefs.db-wal")) << when;
    EXPECT_TRUE(seen("analytics.jsonl")) << when;
    for (const auto& [source, text] : texts)
      for (const std::string& secret : secrets) {
        const size_t at = text.find(secret);
        if (at != std::string::npos)
          ADD_FAILURE() << when << ": " << secret << " in " << source << ": " << Around(text, at);
      }
  }

  std::vector<std::string> secrets;
};

TEST_F(SecretsFlowTest, AccountEntriesDeviceIdsAndTheKeyNeverAppearInTheClear) {
  JexNS::JexApi::AddCashWithType(JexNS::CoinRuleType::Fixed, "PayPal", 15.0f);
  Velnora::ToolUtil::MessageCenter::DispatchMessage("RefreshCash");
  backend->Step();
  OpenCashScreen();
  ASSERT_NE(Card(0), nullptr);

  // The item card opens the account entry; the player types both entries and submits.
  Press(Card(0));
  backend->Advance(0.5);
  ASSERT_TRUE(AccountEntry()->node()->ActiveInHierarchy());
  Type(AccountEntry()->_accountEMail1.Get(), kEmail);
  Type(AccountEntry()->_accountEMail2.Get(), kAccount);
  Press(AccountEntry()->_redeemBtn.Get());
  ASSERT_TRUE(RunUntil(
      [this] { return server->Database().Count() == 1 && Velnora::CashOutItemKeys("PayPal", 0).HasTask(); },
      5));
  backend->Advance(0.5);
  // The server has the entries it pays out to, as typed; nothing else kept them readable.
  EXPECT_FLOAT_EQ(JexNS::JexApi::GetCash("PayPal"), 5.0f);
  const auto stored = server->Database().List(std::nullopt, 10);
  ASSERT_TRUE(stored && stored->size() == 1u);
  EXPECT_EQ(stored->front().email, kEmail);
  EXPECT_EQ(stored->front().account, kAccount);
  // Before any checkpoint: the journal holds the latest pages.
  ExpectNoSecretLeft("after the submission");

  // A submission without a usable answer is kept, with the entries, until it is settled; then the
  // server refuses it and its answer is logged. Still nothing in the clear.
  JexNS::JexApi::AddCashWithType(JexNS::CoinRuleType::Fixed, "PayPal", 10.0f);
  const JexNS::JexItem item = *JexNS::JexApi::GetJexItemByIndex("PayPal", 0);
  server->SetFault(redeemserver::FaultMode::Garbage);
  JexNS::JexApi::SendReviewByItem(kEmail, kAccount, item, nullptr, nullptr);
  ASSERT_TRUE(RunUntil([this] { return log->Contains("review answer is unusable"); }, 5));
  ASSERT_TRUE(JexNS::JexApi::IsReviewWaiting("PayPal"));
  ExpectNoSecretLeft("while a submission waits");
  server->SetFault(redeemserver::FaultMode::Refuse);
  JexNS::JexApi::SendReviewByItem(kEmail, kAccount, item, nullptr, nullptr);
  ASSERT_TRUE(RunUntil([this] { return log->Contains("review is not pass right now"); }, 5));
  server->SetFault(redeemserver::FaultMode::None);

  // After a restart the store gives the entries back: the form fills itself from them.
  Restart();
  ASSERT_TRUE(OpenModule());
  OpenCashScreen();
  Velnora::ToolUtil::MessageCenter::DispatchMessage("OnClickRedeemBtn");
  backend->Step();
  EXPECT_EQ(AccountEntry()->_accountEMail1->text, kEmail);
  EXPECT_EQ(AccountEntry()->_accountEMail2->text, kAccount);
  Quit();  // the journal checkpointed into the file
  ExpectNoSecretLeft("after the restart");
}
