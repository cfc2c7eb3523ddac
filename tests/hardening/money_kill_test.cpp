// Every money flow of the game, ended abruptly at every moment: the flow is played once on the
// headless backend while the store's file is read after every frame (what a process killed at that
// frame leaves on disk); then, for each moment, a new app starts on exactly that file, takes what is
// still on offer, and the ledger is checked: each reward credited exactly once (before the end, or
// by the new app because it was still on offer); no balance below zero; every balance equal to its
// ledger's sum; the caller's record of what a reward was for present exactly when the reward is.
// By default each distinct stored state is restarted once (frames with the same file end the same
// way); MC_KILL_POINTS=all restarts at every frame.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cashout/cash_out_info.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_item_keys.h"
#include "cashout/cash_out_manger.h"
#include "cashout/cash_out_view.h"
#include "cashout/currency_cash_view.h"
#include "cashout/currency_condition_view.h"
#include "cashout/currency_view.h"
#include "game/data/local_data_model.h"
#include "platform/core/app_data.h"
#include "platform/core/random.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/text_input.h"
#include "platform/store/preference_store.h"
#include "platform/store/sqlite_store.h"
#include "redeem/jex_api.h"
#include "redeem/jex_ledger.h"
#include "redeem/jex_store.h"
#include "redeem_server.h"
#include "rewards/iphone12_panel.h"
#include "rewards/online_often.h"
#include "rewards/reasure_chest.h"
#include "rewards/reasure_chest_btn.h"
#include "rewards/reasure_chest_mrg.h"
#include "rewards/recvie_view.h"
#include "rewards/sign_view.h"
#include "submission_store.h"
#include "support/flow/answer_losing_http_client.h"
#include "support/flow/flow_fixture.h"
#include "support/sample_redeem_document.h"
#include "util/message_center.h"

using JexNS::JexLedger;
using testsupport::AnswerLosingHttpClient;
using Velnora::CashOutItemKeys;
using Velnora::Iphone12Panel;

namespace {

// The sample document with fields of some events' pop rules changed: (event, field, value).
struct RuleChange {
  const char* event;
  const char* field;
  const char* value;
};
std::string WithRules(const std::vector<RuleChange>& changes) {
  auto doc = nlohmann::json::parse(testsupport::SampleRedeemDocument());
  for (auto& currency : doc["data"]["mulit_currency"])
    for (auto& rule : currency["pop_rules"])
      for (const RuleChange& change : changes)
        if (rule.value("event", "") == change.event) rule[change.field] = change.value;
  return doc.dump();
}

// One row of the store's file, with the type SQLite keeps it in.
struct Row {
  std::string key;
  int kind = 0;
  std::variant<int64_t, double, std::string> value;
  bool operator==(const Row&) const = default;
};
using Rows = std::vector<Row>;

// Reads the store's file as another process sees it now.
class FileReader {
 public:
  explicit FileReader(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      ADD_FAILURE() << path;
    sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM prefs ORDER BY key;", -1, &_select, nullptr);
  }
  ~FileReader() {
    sqlite3_finalize(_select);
    sqlite3_close(_db);
  }
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  Rows Read() {
    Rows rows;
    while (_select && sqlite3_step(_select) == SQLITE_ROW) {
      Row& row = rows.emplace_back();
      row.key = reinterpret_cast<const char*>(sqlite3_column_text(_select, 0));
      row.kind = sqlite3_column_int(_select, 1);
      switch (sqlite3_column_type(_select, 2)) {
        case SQLITE_INTEGER: row.value = static_cast<int64_t>(sqlite3_column_int64(_select, 2)); break;
        case SQLITE_FLOAT: row.value = sqlite3_column_double(_select, 2); break;
        default: {
          const void* bytes = sqlite3_column_blob(_select, 2);
          row.value = std::string(static_cast<const char*>(bytes),
                                  bytes ? static_cast<size_t>(sqlite3_column_bytes(_select, 2)) : 0);
        }
      }
    }
    sqlite3_reset(_select);
    return rows;
  }

 private:
  sqlite3* _db = nullptr;
  sqlite3_stmt* _select = nullptr;
};

// Puts `rows` in place of the store's file, as the killed process left it.
void WriteFile(const std::string& path, const Rows& rows) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; BEGIN; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind "
               "INTEGER NOT NULL, value);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES (?1, ?2, ?3);", -1, &insert, nullptr);
  for (const Row& row : rows) {
    sqlite3_bind_text(insert, 1, row.key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, row.kind);
    if (const auto* number = std::get_if<int64_t>(&row.value))
      sqlite3_bind_int64(insert, 3, *number);
    else if (const auto* real = std::get_if<double>(&row.value))
      sqlite3_bind_double(insert, 3, *real);
    else {
      const auto& text = std::get<std::string>(row.value);
      sqlite3_bind_blob(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << row.key;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The redemption submissions the server holds.
using Stored = std::vector<redeemserver::Submission>;

// The file at one frame, whether the player's claim was in by then, and the server's submissions.
struct Moment {
  int64_t frame = 0;
  bool claimed = false;
  Rows rows;
  Stored stored;
};

bool FullSweep() {
  const char* setting = std::getenv("MC_KILL_POINTS");
  return setting && std::string(setting) == "all";
}

}  // namespace

class MoneyKillTest;
struct MoneyFlow;
void PrintTo(const MoneyFlow& flow, std::ostream* out);

// A money flow: its server document, how the player gets to its start, the flow itself (played once
// whole and again after each restart, where it takes only what is still on offer), the ledger
// events of its rewards (by prefix) and, when there is one, the caller's stored record of the first.
struct MoneyFlow {
  const char* name;
  std::string (*document)();
  void (MoneyKillTest::*setUp)();
  void (MoneyKillTest::*take)();
  std::vector<std::string> rewards;
  int (*record)() = nullptr;
  // What becomes of the first redemption's answer while the flow is played whole.
  AnswerLosingHttpClient::Loss loss = AnswerLosingHttpClient::Loss::None;
  // Restarts at this many moments spread evenly over a long flow; 0: at every distinct one.
  int sample = 0;
  // The random source's seed (it picks where a spin stops), and the event the flow played whole
  // must have paid (when its rewards name several).
  unsigned seed = 22;
  const char* paidWhole = nullptr;
};

void PrintTo(const MoneyFlow& flow, std::ostream* out) { *out << flow.name; }

class MoneyKillTest : public FlowTest, public testing::WithParamInterface<MoneyFlow> {
 public:
  // --- the flows ---
  void SetUpModule() { ASSERT_TRUE(OpenModule()); }
  void SetUpSignIn() {
    ASSERT_TRUE(RunUntil([this] { return ModuleOn(); }, 10));
  }
  void SetUpOnline() {
    // Five minutes online in earlier runs (written past the app, whose counter stores its own).
    Quit();
    platform::SqliteStore::Open(platform::AppData::PathOf("prefs.db"))
        ->SetInt(Velnora::OnlineOften::kTotalKey, 5 * 60);
    Launch();
    SetUpSignIn();
  }
  void SetUpPhone() {
    LocalDataModel::SetLocalDataByKey<int>(LocalDataKey::Level, 9);
    Restart();
    SetUpModule();
  }

  void TakeSignIn() {
    if (!OpenSignIn()) return;
    Velnora::SignView* signIn = SignIn();
    if (!Offered(signIn->_claimBtn->node()->ActiveInHierarchy())) return;
    Press(signIn->_claimBtn->node());
    ClaimReceipt();
  }
  void TakeOnline() {
    if (!OpenSignIn()) return;
    Velnora::SignView* signIn = SignIn();
    RunUntil([signIn] { return signIn->_amClaimBtn->node()->ActiveInHierarchy(); }, 2);
    if (!Offered(signIn->_amClaimBtn->node()->ActiveInHierarchy())) return;
    Press(signIn->_amClaimBtn->node());
    ClaimReceipt();
  }
  void TakeFirstTurnReward() {
    if (!OpenModule()) return;  // a sign-in that pops up after a restart is closed
    FirstMergingTurn();
    ClaimReceipt();
  }
  void TakeBothCurrencies() {
    if (!OpenModule()) return;  // a sign-in that pops up after a restart is closed
    FirstMergingTurn();
    // A first merging turn may cascade on (its refill is random) before the receipt shows.
    if (!Offered(RunUntil([] { return ReceiptShown(); }, 60))) return;
    // Once the first reward is spent, a first merging turn offers the second first-time reward.
    if (!Offered(Velnora::CashOutManger::CurrencyState == "FreePP")) return;
    backend->Advance(1.0);
    platform::Node* bonus = nullptr;
    for (const auto& button : Receipt()->_allBtn)
      if (button.Get() && button->ActiveInHierarchy()) bonus = button.Get();
    ASSERT_NE(bonus, nullptr);
    Press(bonus);
    FinishAdvert();
    ASSERT_TRUE(RunUntil([] { return Receipt()->_allRedeemBtn[1]->ActiveInHierarchy(); }, 2));
    backend->Advance(0.5);
    Press(Receipt()->_allRedeemBtn[1].Get());
    FinishAdvert();
    Claimed();
    ASSERT_TRUE(RunUntil([] { return !ReceiptShown(); }, 10));
    backend->Advance(1.0);
  }
  void TakeChest() {
    if (!OpenModule()) return;  // a sign-in that pops up after a restart is closed
    // A game ended before a chest paid is offered again; once one has paid the button waits its hours.
    auto* entry = Find("ReasureChestBtn")->GetComponent<Velnora::ReasureChestBtn>();
    if (!Offered(entry->IsReady())) return;
    Press(entry->_chestBtn->node());
    backend->Advance(6);
    auto* game = Find("ReasureChestMrg")->GetComponent<Velnora::ReasureChestMrg>();
    Velnora::ReasureChest* chest = nullptr;
    for (const auto& ref : game->_reasureChests)
      if (ref.Get() && ref->node()->ActiveInHierarchy() && !chest) chest = ref.Get();
    ASSERT_NE(chest, nullptr);
    Press(chest->node());
    FinishAdvert();
    Claimed();
    backend->Advance(3);
  }
  void TakePhoneTask() {
    OpenPanel();
    if (!Offered(Panel()->iphoneTasksBtns[0]->interactable)) return;
    PressInPanel(Panel()->iphoneTasksBtns[0]);
    CollectPieces();
  }
  void TakePhoneSpin() {
    OpenPanel();
    // The award of a spin the app was ended in is offered again when the panel opens.
    auto awardShown = [] { return Panel()->iphone12AdObj->ActiveInHierarchy() || ReceiptShown(); };
    if (!RunUntil(awardShown, 0.5)) {
      if (!Offered(Panel()->spinTextObj->ActiveInHierarchy())) return;  // the day's free spin
      PressInPanel(Panel()->spinBtn);
      // The free spin is used up at the press: from then on its award is owed.
      Claimed();
      ASSERT_TRUE(RunUntil([] { return !Panel()->IsSpinning(); }, 10));
      ASSERT_TRUE(RunUntil(awardShown, 0.5));
    }
    if (Panel()->iphone12AdObj->ActiveInHierarchy())
      CollectPieces();
    else
      ClaimReceipt();
  }
  // The pieces at the phone's target.
  void SetUpPhoneOrder() {
    JexNS::JexApi::AddCashWithType(JexNS::CoinRuleType::Fixed, Iphone12Panel::kPhone, 5.0f);
    Restart();
    SetUpModule();
  }
  // The order button, its bonus pieces (after their advert), the form sent, the server's accept,
  // the order window running.
  void TakePhoneOrder() {
    if (!OpenModule()) return;  // a sign-in that pops up after a restart is closed
    if (!Offered(!Iphone12Panel::OrderPlaced())) return;
    OpenPanel();
    if (!Offered(Panel()->_acquireBtn->interactable)) return;
    PressInPanel(Panel()->_acquireBtn);
    if (RunUntil([] { return Panel()->iphone12AdObj->ActiveInHierarchy(); }, 0.5)) CollectPieces();
    auto* form = Find("Iphone12View")->GetComponentInChildren<Velnora::CurrencyCashView>(true);
    ASSERT_TRUE(RunUntil([form] { return form->node()->ActiveInHierarchy(); }, 3));
    backend->Advance(0.5);
    // After a restart the form fills itself with what the last try stored.
    const std::pair<platform::TextInput*, const char*> entries[] = {
        {form->_deliveryName.Get(), "Jane Q. Player"},
        {form->_deliveryAddress.Get(), "12 Long Street, Springfield"},
        {form->_deliveryPhone.Get(), "+447700900123"},
        {form->_accountEMail1.Get(), "player@example.com"}};
    for (const auto& [field, text] : entries)
      if (field->text.empty()) Type(field, text);
    Press(form->_redeemBtn.Get());
    ASSERT_TRUE(RunUntil([] { return Iphone12Panel::OrderPlaced(); }, 10));
    Claimed();
    ASSERT_TRUE(RunUntil([] { return Panel()->_orderDeliveryTime->ActiveInHierarchy(); }, 1));
    backend->Advance(1.0);
  }
  // The flying cash tapped, its receipt claimed (after the advert its rule asks for, if any).
  void TakeFlyingCash() {
    if (!OpenModule()) return;  // a sign-in that pops up after a restart is closed
    // Once its receipt has paid, the note that comes round again is a bonus of its own.
    if (!recording && Credits("FlyPP") > 0) return;
    platform::Node* note = Find(Velnora::CashOutInstance::kCurrencyFlyName);
    if (!Offered(note && note->ActiveInHierarchy())) return;
    const size_t adverts = bridge->RewardedShows().size();
    Press(note);
    if (bridge->RewardedShows().size() > adverts) FinishAdvert();
    ClaimReceipt();
  }

  // $15 and the payout accounts entered before; the redemption answers through the losing client.
  void SetUpCashOut() {
    platform::Prefs().SetString("PayPalCashOutEMail1", "player@example.com");
    platform::Prefs().SetString("PayPalCashOutEMail2", "paypal.player@example.com");
    JexNS::JexApi::AddCashWithType(JexNS::CoinRuleType::Fixed, "PayPal", 15.0f);
    Quit();
    http = &AnswerLosingHttpClient::Install();
    http->Lose(GetParam().loss);
    Launch();
    SetUpModule();
  }
  // The $10 item is asked for until the server's answer is in; a lost answer is asked for again.
  void TakeCashOut() {
    if (!OpenModule()) return;  // a sign-in that pops up after a restart is closed
    OpenCashScreen();
    const CashOutItemKeys keys("PayPal", 0);
    for (int tap = 0; tap < 2 && keys.StateValue() == CashOutItemKeys::kOpen; ++tap) {
      if (!Offered(Card(0) != nullptr)) return;
      const size_t failures = log->Count("---SendReviewByItemFail---");
      Press(Card(0));
      ASSERT_TRUE(RunUntil(
          [&] {
            return log->Count("---SendReviewByItemFail---") > failures ||
                   keys.StateValue() == CashOutItemKeys::kRequested;
          },
          10));
      if (http) http->Lose(AnswerLosingHttpClient::Loss::None);
      backend->Advance(3);  // the toast goes
    }
    if (!Offered(keys.StateValue() != CashOutItemKeys::kOpen)) return;
    if (recording && !claimed) Claimed();
  }
  // The request, then the adverts of its first task (2) and of its order queue (50), watched on the
  // item's panel, until the item is paid out.
  void TakeCashOutToPaidOut() {
    TakeCashOut();
    const CashOutItemKeys keys("PayPal", 0);
    for (int advert = 0; advert < 60 && keys.StateValue() == CashOutItemKeys::kRequested; ++advert) {
      if (!ConditionPanel()->node()->ActiveInHierarchy()) {
        Press(Card(0));
        backend->Advance(0.5);
      }
      Press(ConditionPanel()->_adBtn.Get());
      FinishAdvert();
      backend->Advance(0.2);
    }
    Offered(keys.StateValue() == CashOutItemKeys::kRedeemed);
  }

  // --- the player's moves ---
  // The turn's refill is random: seeded here, each restart plays the turn the recording played (some
  // other refills cascade on past a level-up before the receipt comes).
  void FirstMergingTurn() {
    platform::Random::Seed(Seed());
    PlayFirstMergingTurn();
  }
  static bool ReceiptShown() { return Receipt() && Receipt()->node()->ActiveInHierarchy(); }
  static Velnora::SignView* SignIn() { return Find("SignView")->GetComponent<Velnora::SignView>(); }
  // While the flow is played whole, its offers must be there; after a restart they may be gone.
  bool Offered(bool shown) {
    if (recording) {
      EXPECT_TRUE(shown) << "the flow's offer is not shown";
    }
    return shown;
  }
  bool OpenSignIn() {
    if (!RunUntil([this] { return ModuleOn(); }, 10)) return false;
    if (!RunUntil([] { return SignInShown(); }, 0.5))
      Velnora::ToolUtil::MessageCenter::DispatchMessage(Velnora::CashOutInfo::OpenSignView);
    backend->Advance(0.6);
    return Offered(SignInShown());
  }
  // Whatever the receipt offers is claimed: directly, or after its advert.
  void ClaimReceipt() {
    // A first merging turn may cascade on (its refill is random) before the receipt shows.
    if (!Offered(RunUntil([] { return ReceiptShown(); }, 60))) return;
    backend->Advance(1.0);
    // [0], [1]: directly (cash, gift card); [2], [3]: after an advert.
    for (size_t i = 0; i < Receipt()->_redeemBtn.size(); ++i) {
      if (!Receipt()->_redeemBtn[i]->ActiveInHierarchy()) continue;
      Press(Receipt()->_redeemBtn[i].Get());
      if (i >= 2) FinishAdvert();
      break;
    }
    Claimed();
    ASSERT_TRUE(RunUntil([] { return !ReceiptShown(); }, 10));
    backend->Advance(1.0);
  }
  void CollectPieces() {
    ASSERT_TRUE(RunUntil([] { return Panel()->iphone12AdObj->ActiveInHierarchy(); }, 1));
    backend->Advance(0.4);
    if (Panel()->noADBtn->node()->ActiveInHierarchy()) {
      Press(Panel()->noADBtn->node());
    } else {
      Press(Panel()->watchAdBtn->node());
      FinishAdvert();
    }
    Claimed();
    backend->Advance(3);
  }
  // The frames that took the claim have ended: from now on the reward must be there.
  void Claimed() {
    backend->Step();
    backend->Step();
    claimed = true;
  }

 protected:
  void SetUp() override {
    FlowTest::SetUp();
    platform::Random::Seed(Seed());
  }
  virtual unsigned Seed() const { return GetParam().seed; }
  void StartFlow() {
    const MoneyFlow& flow = GetParam();
    StartServerWith(flow.document());
    Launch();
    (this->*flow.setUp)();
  }
  // Each reward's entries in the ledger; the whole check of one moment, counted into `tally`.
  struct Tally {
    int points = 0, doubles = 0, lost = 0, negative = 0, mismatched = 0, unrecorded = 0, unsent = 0;
  };
  // A reward's credits, or a redemption's charges.
  static int Credits(const std::string& prefix) {
    int count = 0;
    for (const auto& entry : JexLedger::Entries())
      if (entry.amount != 0 && entry.cause.event.rfind(prefix, 0) == 0) ++count;
    return count;
  }
  Stored StoredRows() {
    auto rows = server->Database().List(std::nullopt, 100);
    return rows ? *rows : Stored{};
  }
  // A server holding what the server of the killed run held at that moment.
  void RestoreServer(const Stored& stored) {
    StopServer();
    StartServerWith(GetParam().document());
    for (const auto& row : stored)
      ASSERT_EQ(server->Database().InsertWithinLimit(row, 50),
                redeemserver::SubmissionStore::InsertResult::Stored);
  }
  void Check(const Moment& moment, Tally& tally) {
    const MoneyFlow& flow = GetParam();
    const std::string at = std::string(flow.name) + " killed at frame " + std::to_string(moment.frame);
    ++tally.points;
    for (const std::string& reward : flow.rewards) {
      const int credits = Credits(reward);
      if (credits > 1) ++tally.doubles;
      if (credits == 0) ++tally.lost;
      EXPECT_LE(credits, 1) << reward << " paid twice, " << at;
      EXPECT_NE(credits, 0) << reward << (moment.claimed ? " lost, " : " no longer offered, ") << at;
    }
    for (const std::string& currency : JexLedger::Currencies()) {
      const float balance = JexNS::JexApi::GetCash(currency);
      if (balance < 0) ++tally.negative;
      EXPECT_GE(balance, 0.0f) << currency << ", " << at;
    }
    // Every submission the server holds is one the client counts as sent and charged.
    const std::string ids = JexNS::JexStore::GetString("review_ids", "");
    const int sent = static_cast<int>(std::count(ids.begin(), ids.end(), ','));
    if (server->Database().Count() != sent) ++tally.unsent;
    EXPECT_EQ(server->Database().Count(), sent) << "rows on the server, " << at;
    const auto differing = JexLedger::CheckBalances();
    tally.mismatched += static_cast<int>(differing.size());
    EXPECT_TRUE(differing.empty()) << at;
    if (flow.record && flow.record() != Credits(flow.rewards.front())) {
      ++tally.unrecorded;
      ADD_FAILURE() << "the record of " << flow.rewards.front() << " is " << flow.record() << ", " << at;
    }
  }

  bool recording = false;
  bool claimed = false;
  AnswerLosingHttpClient* http = nullptr;  // the recording run's, when the flow loses an answer
};

TEST_P(MoneyKillTest, EndedAtAnyMomentEachRewardIsPaidOnceOrStillOnOffer) {
  const MoneyFlow& flow = GetParam();
  StartFlow();
  ASSERT_FALSE(HasFatalFailure());

  // The flow whole, the file read after every frame.
  const std::string path = platform::AppData::PathOf("prefs.db");
  std::vector<Moment> moments;
  {
    FileReader reader(path);
    const int poller = platform::Engine::Instance().AddPoller([&] {
      moments.push_back({backend->FramesRun(), claimed, reader.Read(), StoredRows()});
    });
    recording = true;
    (this->*flow.take)();
    recording = false;
    platform::Engine::Instance().RemovePoller(poller);
  }
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(claimed) << "the flow never claimed";
  if (flow.paidWhole) {
    EXPECT_EQ(Credits(flow.paidWhole), 1) << "the flow played whole did not pay " << flow.paidWhole;
  }
  Tally whole;
  Check({backend->FramesRun(), true, {}, {}}, whole);

  // Each moment (or each distinct one): a new app on that file takes what is still on offer.
  std::vector<const Moment*> points;
  for (const Moment& moment : moments) {
    const Moment* last = points.empty() ? nullptr : points.back();
    if (!FullSweep() && last && last->rows == moment.rows && last->claimed == moment.claimed &&
        last->stored.size() == moment.stored.size())
      continue;
    points.push_back(&moment);
  }
  // A long flow restarts at an even sample of its moments (all of them with MC_KILL_POINTS=all).
  if (flow.sample > 0 && !FullSweep() && points.size() > static_cast<size_t>(flow.sample)) {
    std::vector<const Moment*> sampled;
    sampled.reserve(static_cast<size_t>(flow.sample) + 1);
    for (int k = 0; k < flow.sample; ++k) sampled.push_back(points[k * points.size() / flow.sample]);
    sampled.push_back(points.back());
    points = std::move(sampled);
  }
  Tally tally;
  for (const Moment* point : points) {
    const Moment& moment = *point;
    Quit();
    http = nullptr;
    WriteFile(path, moment.rows);
    if (StoredRows().size() != moment.stored.size() || !moment.stored.empty()) RestoreServer(moment.stored);
    claimed = false;
    Launch();
    if (HasFatalFailure()) break;
    (this->*flow.take)();
    Check(moment, tally);
    if (HasFatalFailure()) break;
  }
  std::cout << "money kill sweep: " << flow.name << ": " << moments.size() << " frames, " << tally.points
            << " restarted; " << tally.doubles << " double, " << tally.lost << " lost, " << tally.negative
            << " negative, " << tally.mismatched << " ledger mismatches, " << tally.unrecorded
            << " records apart from their credit, " << tally.unsent
            << " server rows apart from the client's\n";
}

namespace {

std::string Sample() { return testsupport::SampleRedeemDocument(); }
std::string SignInDirect() { return WithRules({{"SignPP", "pick_condition", "direct"}}); }
std::string FirstTurnAfterAdvert() { return WithRules({{"FreePP", "pick_condition", "ad"}}); }
std::string FirstTurnDoubled() { return WithRules({{"FreePP", "pick_condition", "double"}}); }
// The second currency's reward always offered (half the time in the sample).
std::string SecondCurrencyAlways() { return WithRules({{"DoubleAM", "param", "100"}}); }
int DaysClaimed() { return platform::Prefs().GetInt(Velnora::SignView::kDayIndexKey, 0); }
int OnlineClaimed() { return platform::Prefs().GetInt(Velnora::SignView::kAMClaimIndexKey, 0); }
// The chest button's wait is running exactly when a chest has paid.
int ChestWaitStarted() { return platform::Prefs().HasKey(Velnora::ReasureChestBtn::kStartTimeKey) ? 1 : 0; }
// The first merging turn's reward is spent on disk exactly when it is credited.
int FirstRewardSpent() {
  return platform::Prefs().GetString("DataKey_tabrune11999CanCallFreePP") == "false" ? 1 : 0;
}
int TaskTaken() { return platform::Prefs().GetInt("IPhoneTaskeOnClick0", 0); }
std::string CashOutItem() {
  return testsupport::SampleRedeemDocument(R"([{"item_name": "PayPal 10", "value": "10", "item_conditions": [
    {"name": "show_ad_number", "param": "2", "op": ">="}]}])");
}
// The order window is running exactly when the order's charge is in.
int OrderRunning() {
  const auto& prefs = platform::Prefs();
  return prefs.HasKey("OrderDeliveryTime") && prefs.HasKey("OrderDeliveryShowAD") ? 1 : 0;
}
// The item's state (requested or paid out) is there exactly when its charge is.
int ItemRequested() { return CashOutItemKeys("PayPal", 0).StateValue() != CashOutItemKeys::kOpen ? 1 : 0; }

// The day's free spin, its award found by the seed.
MoneyFlow PhoneSpin(const char* name, unsigned seed, const char* paid) {
  MoneyFlow flow{name, Sample, &MoneyKillTest::SetUpPhone, &MoneyKillTest::TakePhoneSpin, {"Puzzle"}};
  flow.seed = seed;
  flow.paidWhole = paid;
  return flow;
}

const MoneyFlow kFlows[] = {
    {"sign-in direct",
     SignInDirect,
     &MoneyKillTest::SetUpSignIn,
     &MoneyKillTest::TakeSignIn,
     {"SignPP"},
     DaysClaimed},
    {"sign-in doubled",
     Sample,
     &MoneyKillTest::SetUpSignIn,
     &MoneyKillTest::TakeSignIn,
     {"SignPP"},
     DaysClaimed},
    {"online time",
     Sample,
     &MoneyKillTest::SetUpOnline,
     &MoneyKillTest::TakeOnline,
     {"OnlineAM"},
     OnlineClaimed},
    {"receipt direct",
     Sample,
     &MoneyKillTest::SetUpModule,
     &MoneyKillTest::TakeFirstTurnReward,
     {"FreePP"},
     FirstRewardSpent},
    {"receipt after an advert",
     FirstTurnAfterAdvert,
     &MoneyKillTest::SetUpModule,
     &MoneyKillTest::TakeFirstTurnReward,
     {"FreePP"},
     FirstRewardSpent},
    {"receipt doubled",
     FirstTurnDoubled,
     &MoneyKillTest::SetUpModule,
     &MoneyKillTest::TakeFirstTurnReward,
     {"FreePP"},
     FirstRewardSpent},
    {"receipt second currency",
     SecondCurrencyAlways,
     &MoneyKillTest::SetUpModule,
     &MoneyKillTest::TakeBothCurrencies,
     {"FreePP", "DoubleAM"},
     FirstRewardSpent},
    {"chest", Sample, &MoneyKillTest::SetUpModule, &MoneyKillTest::TakeChest, {"Box"}, ChestWaitStarted},
    {"phone task", Sample, &MoneyKillTest::SetUpPhone, &MoneyKillTest::TakePhoneTask, {"TaskiP1"}, TaskTaken},
    // With these seeds the day's free spin stops on a cash segment ("Puzzle3", its receipt), then on
    // a piece one.
    PhoneSpin("phone spin", 6, "Puzzle3"),
    PhoneSpin("phone spin, pieces", 5, "PuzzleiP"),
    {"phone order",
     testsupport::SmallPhoneDocument,
     &MoneyKillTest::SetUpPhoneOrder,
     &MoneyKillTest::TakePhoneOrder,
     {"cash_out", "iPhone12Rv"},
     OrderRunning},
    {"flying cash", Sample, &MoneyKillTest::SetUpModule, &MoneyKillTest::TakeFlyingCash, {"FlyPP"}},
    {"cash-out request",
     CashOutItem,
     &MoneyKillTest::SetUpCashOut,
     &MoneyKillTest::TakeCashOut,
     {"cash_out"},
     ItemRequested},
    {"cash-out, answer slow past the limit",
     CashOutItem,
     &MoneyKillTest::SetUpCashOut,
     &MoneyKillTest::TakeCashOut,
     {"cash_out"},
     ItemRequested,
     AnswerLosingHttpClient::Loss::TimedOut},
    {"cash-out, answer dropped",
     CashOutItem,
     &MoneyKillTest::SetUpCashOut,
     &MoneyKillTest::TakeCashOut,
     {"cash_out"},
     ItemRequested,
     AnswerLosingHttpClient::Loss::Dropped},
    {"cash-out, HTTP 500",
     CashOutItem,
     &MoneyKillTest::SetUpCashOut,
     &MoneyKillTest::TakeCashOut,
     {"cash_out"},
     ItemRequested,
     AnswerLosingHttpClient::Loss::Http500},
    {"cash-out, garbage",
     CashOutItem,
     &MoneyKillTest::SetUpCashOut,
     &MoneyKillTest::TakeCashOut,
     {"cash_out"},
     ItemRequested,
     AnswerLosingHttpClient::Loss::Garbage},
    {"cash-out through its first task and order queue",
     CashOutItem,
     &MoneyKillTest::SetUpCashOut,
     &MoneyKillTest::TakeCashOutToPaidOut,
     {"cash_out"},
     ItemRequested,
     AnswerLosingHttpClient::Loss::TimedOut,
     12},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Flows, MoneyKillTest, testing::ValuesIn(kFlows),
                         [](const testing::TestParamInfo<MoneyFlow>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// A kill between two commits of one frame is not among the frames above: the phone order's charge
// and the start of its order window must be one commit, seen from the file at the very moment the
// window is written.
class PhoneOrderCommitTest : public MoneyKillTest {
 protected:
  unsigned Seed() const override { return 22; }
};

TEST_F(PhoneOrderCommitTest, TheOrdersChargeAndItsWindowReachTheFileInOneCommit) {
  StartServerWith(testsupport::SmallPhoneDocument());
  Launch();
  SetUpPhoneOrder();
  ASSERT_FALSE(HasFatalFailure());
  auto* form = Find("Iphone12View")->GetComponentInChildren<Velnora::CurrencyCashView>(true);
  ASSERT_NE(form, nullptr);
  FileReader reader(platform::AppData::PathOf("prefs.db"));
  auto ledgerOnFile = [&reader] {
    for (const Row& row : reader.Read())
      if (row.key == JexLedger::COUNT_KEY) return std::get<int64_t>(row.value);
    return int64_t{-1};
  };
  // The ledger's length on the file and in the store when the window is written.
  int64_t onFile = -1, taken = -1;
  const std::function<void()> startWindow = form->_orderDelivery;
  form->_orderDelivery = [&] {
    onFile = ledgerOnFile();
    taken = platform::Prefs().GetInt(JexLedger::COUNT_KEY, 0);
    startWindow();
  };
  recording = true;
  TakePhoneOrder();
  recording = false;
  ASSERT_TRUE(OrderRunning());
  ASSERT_GT(taken, 0);
  EXPECT_EQ(onFile, taken - 1) << "the charge was on the file before its order window";
  EXPECT_EQ(ledgerOnFile(), taken);
  EXPECT_EQ(Credits("cash_out"), 1);
}
