// The console's reads on both stores: the queue's filters and keyset pages give every matching row
// once, in order, whatever the ties; each fraud signal flags its case and leaves a plain one alone.
#include "console_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "fraud_signals.h"
#include "store_fixture.h"

namespace {

using redeemserver::ConsoleStore;
using redeemserver::QueueFilter;
using redeemserver::StoredSubmission;
using redeemserver::Submission;
using servertest::StoreTest;

// A midnight, so kDay + n * 86400 starts a day, and noon less an hour or two stays inside the same
// one.
constexpr int64_t kDay = 1798761600;  // 2027-01-01 00:00 UTC

// Submissions go in through `store` and are read back through `console`, which has its own link to
// Target(). Each test gets a new fixture, so the review ids start again at rv1.
class ConsoleStoreTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so this one must
    // stop by itself before it opens anything.
    if (IsSkipped() || HasFatalFailure()) return;
    store = Open();
    console = std::make_unique<ConsoleStore>(redeemserver::SqlLink::Open(Target(), 1));
  }
  Submission Make(const std::string& device, const std::string& account, double value, int64_t created,
                  const std::string& currency = "PayPal", const std::string& item = "AllAmount",
                  const std::string& game = "g") {
    Submission s;
    s.reviewId = "rv" + std::to_string(++_ids);
    s.gameId = game;
    s.deviceId = device;
    s.account = account;
    s.email = account.empty() ? device + "@example.com" : "";
    s.itemName = item;
    s.itemCurrency = currency;
    s.itemValue = value;
    s.amount = value;
    s.achievement = "{}";
    s.createdSeconds = created;
    // The limit of 1000 is far above what a test here stores for one device, so it turns no row
    // away. ASSERT cannot be used in a function that returns a value, hence EXPECT.
    EXPECT_EQ(store->InsertWithinLimit(s, 1000), redeemserver::SubmissionStore::InsertResult::Stored);
    return s;
  }
  // The signals take the stored row, not the Submission that Make returned, so it is read back by
  // its id.
  StoredSubmission Row(const std::string& reviewId) {
    auto found = console->Find(reviewId);
    EXPECT_TRUE(found && found->size() == 1);
    return found->front();
  }

  std::unique_ptr<redeemserver::SubmissionStore> store;
  std::unique_ptr<ConsoleStore> console;

 private:
  int _ids = 0;
};

TEST_P(ConsoleStoreTest, QueuePagesGiveEveryMatchingRowOnceInOrder) {
  // One row is decided below, which leaves 96 pending: 13 full pages of 7 and a last one of 5.
  constexpr int kRows = 97;
  std::vector<Submission> all;
  all.reserve(kRows);
  // The different remainders make the filters cut across each other. Row 0 has dev0, no account,
  // value 1, Amazon and Card; row 1 has dev1, acct1, value 1 + 7 * 0.5 = 4.5, PayPal and
  // AllAmount.
  for (int64_t i = 0; i < kRows; ++i)
    all.push_back(Make("dev" + std::to_string(i % 9), i % 4 ? "acct" + std::to_string(i % 5) : "",
                       1 + (i * 7) % 13 * 0.5,  // many rows share a value
                       kDay + (i / 3) * 3600,   // and three share each time
                       i % 3 ? "PayPal" : "Amazon", i % 2 ? "AllAmount" : "Card"));
  // Row 5 is PayPal, AllAmount and worth 5.5, so it would also pass the filter with several
  // fields. Once paid it must be gone from the pending listings and show under its own status.
  ASSERT_TRUE(store->Decide(all[5].reviewId, redeemserver::SubmissionStatus::Paid, "p",
                            {kDay, "t", "mark-paid", "", ""}) ==
              redeemserver::SubmissionStore::DecideResult::Done);
  // `set` puts the condition on the filter and `keeps` states it again on a Submission, so the
  // expected rows do not depend on the store's own query.
  struct Case {
    const char* what;
    std::function<void(QueueFilter&)> set;
    std::function<bool(const Submission&)> keeps;
  } cases[] = {
      {"everything pending", [](QueueFilter&) {}, [](const Submission&) { return true; }},
      {"currency", [](QueueFilter& f) { f.currency = "Amazon"; },
       [](const Submission& s) { return s.itemCurrency == "Amazon"; }},
      {"item", [](QueueFilter& f) { f.item = "Card"; },
       [](const Submission& s) { return s.itemName == "Card"; }},
      {"device", [](QueueFilter& f) { f.device = "dev4"; },
       [](const Submission& s) { return s.deviceId == "dev4"; }},
      {"account", [](QueueFilter& f) { f.account = "acct2"; },
       [](const Submission& s) { return s.account == "acct2"; }},
      {"email", [](QueueFilter& f) { f.account = "dev0@example.com"; },
       [](const Submission& s) { return s.email == "dev0@example.com"; }},
      {"value range", [](QueueFilter& f) { f.minValue = 2.5, f.maxValue = 4; },
       [](const Submission& s) { return s.itemValue >= 2.5 && s.itemValue <= 4; }},
      {"days", [](QueueFilter& f) { f.fromSeconds = kDay + 86400, f.toSeconds = kDay + int64_t{2} * 86400; },
       [](const Submission& s) {
         // The start is included and the end is not. Rows 72 to 74 fall exactly on kDay + 86400
         // and must be kept.
         return s.createdSeconds >= kDay + 86400 && s.createdSeconds < kDay + int64_t{2} * 86400;
       }},
      {"several at once", [](QueueFilter& f) { f.currency = "PayPal", f.item = "AllAmount", f.minValue = 3; },
       [](const Submission& s) {
         return s.itemCurrency == "PayPal" && s.itemName == "AllAmount" && s.itemValue >= 3;
       }},
  };
  for (auto order : {QueueFilter::Order::Newest, QueueFilter::Order::Largest}) {
    for (const Case& c : cases) {
      QueueFilter filter;
      filter.order = order;
      c.set(filter);
      // Expected: insertion order is id order; newest or largest first, the later row first on a tie.
      std::vector<std::pair<Submission, int>> expected;
      for (size_t i = 0; i < all.size(); ++i)
        if (i != 5 && c.keeps(all[i])) expected.emplace_back(all[i], static_cast<int>(i));
      std::stable_sort(expected.begin(), expected.end(), [order](const auto& a, const auto& b) {
        // Seconds near 1.8e9 fit a double exactly, so one key type serves both orders.
        double ka = order == QueueFilter::Order::Newest ? a.first.createdSeconds : a.first.itemValue;
        double kb = order == QueueFilter::Order::Newest ? b.first.createdSeconds : b.first.itemValue;
        // Rows 0, 1 and 2 share kDay, so Newest lists them as 2, 1, 0. Indexes never tie, which
        // leaves a single right order.
        return ka != kb ? ka > kb : a.second > b.second;
      });
      std::vector<std::string> walked;
      std::optional<redeemserver::QueueCursor> after;
      // The longest walk takes 14 pages; the bound ends the loop should a cursor never move on.
      for (int pages = 0; pages < 100; ++pages) {
        // With everything pending in Newest order, the second page ends at row 83, while rows 82
        // and 81 share its time. A cursor that held the time alone would skip those two or give
        // row 83 again.
        auto page = console->Queue(filter, after, 7);
        ASSERT_TRUE(page) << c.what;
        for (const auto& row : page->rows) walked.push_back(row.submission.reviewId);
        if (!page->next) break;
        after = page->next;
      }
      std::vector<std::string> want;
      want.reserve(expected.size());
      for (const auto& [s, index] : expected) want.push_back(s.reviewId);
      // Whole lists of ids are compared, so a missing row, a repeated row and a wrong order each
      // fail.
      EXPECT_EQ(walked, want) << c.what << (order == QueueFilter::Order::Newest ? ", newest" : ", largest");
    }
  }
  QueueFilter paid;
  paid.status = redeemserver::SubmissionStatus::Paid;
  auto page = console->Queue(paid, std::nullopt, 7);
  ASSERT_TRUE(page && page->rows.size() == 1);
  EXPECT_EQ(page->rows[0].submission.reviewId, all[5].reviewId);
}

TEST_P(ConsoleStoreTest, EachSignalFlagsItsCaseAndNoOther) {
  const int64_t noon = kDay + int64_t{12} * 3600;
  // The catalogue offers 10 PayPal; "just under" is 9.5 to 10 from 3 devices that day.
  const std::vector<redeemserver::CatalogueItem> catalogue{{"PayPal", 10}};
  const Submission plain = Make("quiet", "own-account", 5, noon);
  // Three devices on one account, with different values so that no two rows are identical.
  Make("a1", "shared", 1, noon);
  Make("a2", "shared", 1.5, noon);
  const Submission shared = Make("a3", "shared", 2, noon);
  // 600 in one day, but an hour apart and on separate accounts, which keeps the burst and shared
  // account signals quiet.
  Make("rich", "rich-acct", 200, noon - 7200);
  Make("rich", "rich-acct2", 200, noon - 3600);
  const Submission rich = Make("rich", "rich-acct3", 200, noon);
  // Three rows within 100 seconds from one device, worth only 3 together.
  Make("fast", "fast1", 1, noon - 100);
  Make("fast", "fast2", 1, noon - 50);
  const Submission burst = Make("fast", "fast3", 1, noon);
  Make("twin1", "twin", 2, noon - int64_t{86400} * 3, "PayPal", "AllAmount",
       "older build");  // outside the window
  // Two devices with the same account and value a minute apart. Two are too few for the shared
  // account signal, so only "identical" may show.
  Make("twin1", "twin", 2, noon - 60);
  const Submission twin = Make("twin2", "twin", 2, noon);
  // The values differ, so the rows are not identical, and their empty accounts must not count as
  // one shared account.
  Make("u1", "", 9.6, noon);
  Make("u2", "", 9.8, noon - 10);
  const Submission under = Make("u3", "", 9.9, noon);
  const Submission lone = Make("u4", "", 9.9, noon + 86400);  // the only one on its day

  redeemserver::FraudSignals signals(*console, {}, catalogue);
  struct Case {
    const char* what;
    Submission s;
    std::vector<std::string> codes;
  } cases[] = {
      {"plain", plain, {}},
      {"shared account", shared, {"shared account"}},
      {"daily total", rich, {"daily total"}},
      {"burst", burst, {"burst"}},
      {"identical", twin, {"identical"}},
      {"just under", under, {"just under"}},
      {"just under alone on its day", lone, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> codes;
    for (const auto& signal : signals.For(Row(c.s.reviewId))) codes.push_back(signal.code);
    // The full list of codes is compared, so an extra signal fails the case as much as a missing
    // one.
    EXPECT_EQ(codes, c.codes) << c.what;
  }
  // Thresholds kept in the store move the line.
  ASSERT_TRUE(console->PutSetting("burst_count", 4, {kDay, "t", "set-threshold", "", ""}));
  // Settings are handed over at construction, so the new threshold needs a second object. The
  // device's three rows now fall short of 4.
  redeemserver::FraudSignals raised(*console, *console->Settings(), catalogue);
  EXPECT_TRUE(raised.For(Row(burst.reviewId)).empty());
}

MC_STORES_INSTANTIATE(ConsoleStoreTest);

}  // namespace
