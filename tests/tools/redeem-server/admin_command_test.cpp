// The operator's commands: masked listings, one decision per submission, the day's payout file
// (quoted, formula-safe, full accounts) and an audit line for each action.
#include "admin_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console_store.h"
#include "csv_writer.h"
#include "password_hash.h"
#include "submission_store.h"
#include "support/test_env.h"

namespace {

using redeemserver::AdminCommand;
using redeemserver::CsvWriter;
using redeemserver::SubmissionStore;

// An address keeps up to two characters before the @ and its whole domain. Other accounts keep two
// at each end, unless they are as short as "short", which is hidden entirely. "@nolocal" has
// nothing before the @, so it is masked like a plain account and gives "@n***al".
TEST(AdminFormats, AccountsAreMasked) {
  struct Case {
    const char* account;
    const char* shown;
  } cases[] = {{"jonathan@example.com", "jo***@example.com"},
               {"j@example.com", "j***@example.com"},
               {"pp-123456", "pp***56"},
               {"short", "***"},
               {"", ""},
               {"@nolocal", "@n***al"}};
  for (const auto& c : cases) EXPECT_EQ(AdminCommand::MaskAccount(c.account), c.shown) << c.account;
}

TEST(AdminFormats, DaysAreUtcDates) {
  EXPECT_EQ(AdminCommand::DayStart("1970-01-02"), 86400);
  // This is 19782 whole days of 86400 seconds, with the leap day accepted because 2024 has one.
  EXPECT_EQ(AdminCommand::DayStart("2024-02-29"), 1709164800);
  // These cover a leap day in a common year, a month past 12, missing zero padding, words,
  // trailing text and nothing at all. Each gives no value instead of a nearby date.
  for (const char* bad : {"2023-02-29", "2024-13-01", "2024-1-5", "yesterday", "2024-01-01x", ""})
    EXPECT_EQ(AdminCommand::DayStart(bad), std::nullopt) << bad;
}

// Every field is quoted and inner quotes are doubled. A leading =, +, -, @ or tab also gets an
// apostrophe inside the quotes, so a spreadsheet reads text. "a=b" stays as it is because its sign
// is not at the start.
TEST(AdminFormats, CsvFieldsAreQuotedAndNeverFormulas) {
  struct Case {
    const char* value;
    const char* field;
  } cases[] = {{"plain", "\"plain\""},
               {"a,b", "\"a,b\""},
               {"say \"hi\"", "\"say \"\"hi\"\"\""},
               {"two\nlines", "\"two\nlines\""},
               {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
               {"+1", "\"'+1\""},
               {"-2+3", "\"'-2+3\""},
               {"@SUM(A1)", "\"'@SUM(A1)\""},
               {"\tcmd", "\"'\tcmd\""},
               {"a=b", "\"a=b\""},
               {"", "\"\""}};
  for (const auto& c : cases) EXPECT_EQ(CsvWriter::Field(c.value), c.field) << c.value;
  std::ostringstream out;
  CsvWriter(out).Row({"a", "b"});
  // Rows end with a carriage return and a line feed, while a line break inside a field is kept as
  // it was.
  EXPECT_EQ(out.str(), "\"a\",\"b\"\r\n");
}

class Admin : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    store = SubmissionStore::Open(dataDir->File("subs.db"));
    // The accounts are chosen to be an address, a spreadsheet formula and a plain id, so the
    // listing and the export meet all three. The device ids differ, so no device comes near the
    // limit of 5.
    for (const auto& [id, account] :
         std::vector<std::pair<std::string, std::string>>{{"rv1", "alice.payee@example.com"},
                                                          {"rv2", "=HYPERLINK(\"http://evil\")"},
                                                          {"rv3", "pp-998877"}}) {
      redeemserver::Submission s;
      s.reviewId = id;
      s.deviceId = "device-" + id;
      s.account = account;
      s.email = "mail-" + id + "@example.com";
      s.itemCurrency = "USD";
      s.itemName = "PayPal 0.1";
      s.itemValue = 0.1;
      ASSERT_EQ(store->InsertWithinLimit(s, 5), SubmissionStore::InsertResult::Stored);
    }
  }
  // Each command gets a new AdminCommand and emptied streams, so a check sees the last command's
  // text alone and anything carried over must come from the store.
  int Run(const std::function<int(AdminCommand&)>& command) {
    out.str("");
    err.str("");
    AdminCommand admin(*store, "operator-olga", out, err);
    return command(admin);
  }
  static std::string Today() {
    // The date is taken in UTC because the export counts its days in UTC; a local date could name
    // a different day.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
  }

  std::unique_ptr<SubmissionStore> store;
  std::ostringstream out, err;
};

TEST_F(Admin, ListsWithMaskedAccounts) {
  ASSERT_EQ(Run([](AdminCommand& c) { return c.List("pending", 10); }), 0) << err.str();
  EXPECT_NE(out.str().find("al***@example.com"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("pp***77"), std::string::npos);
  // Finding the masked form is not enough, since the full account could be printed beside it.
  // These searches rule that out.
  EXPECT_EQ(out.str().find("alice.payee"), std::string::npos);
  EXPECT_EQ(out.str().find("998877"), std::string::npos);
  EXPECT_NE(out.str().find("3 submission(s)"), std::string::npos);
  EXPECT_EQ(Run([](AdminCommand& c) { return c.List("waiting", 10); }), 1);
  EXPECT_NE(err.str().find("unknown status"), std::string::npos);
}

TEST_F(Admin, ClientTextCannotDrawOnTheOperatorsTerminal) {
  redeemserver::Submission s;
  s.reviewId = "rv-forger";
  s.deviceId = "dev\x1b[2J\nrv-fake  2026-01-01 00:00:00  paid\\";
  s.account = "pp-forger\r";
  s.itemCurrency = "USD\x07";
  ASSERT_EQ(store->InsertWithinLimit(s, 5), SubmissionStore::InsertResult::Stored);
  store->Audit({1, "op\x1b]0;title\x07", "list", "rv\n", "detail\x7f", "terminal"});
  ASSERT_EQ(Run([](AdminCommand& c) { return c.ShowAudit(10); }), 0) << err.str();
  const std::string audit = out.str();
  ASSERT_EQ(Run([](AdminCommand& c) { return c.List("all", 10); }), 0) << err.str();
  for (const std::string& shown : {out.str(), audit}) {
    for (char c : shown) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7f)) << static_cast<int>(c);
  }
  EXPECT_NE(out.str().find("dev\\x1b[2J\\x0arv-fake  2026-01-01 00:00:00  paid\\x5c"), std::string::npos)
      << out.str();
  const std::string listed = out.str();
  EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 6);  // the header, 4 rows, the count
  EXPECT_NE(audit.find("op\\x1b]0;title\\x07  list  rv\\x0a  detail\\x7f"), std::string::npos) << audit;
}

TEST_F(Admin, AnUnusableLimitIsRefusedBeforeItIsAudited) {
  const size_t before = store->AuditLog(100)->size();
  for (int limit : {0, -1}) {
    EXPECT_EQ(Run([limit](AdminCommand& c) { return c.List("all", limit); }), 1);
    EXPECT_NE(err.str().find("the limit must be at least 1"), std::string::npos);
    EXPECT_EQ(Run([limit](AdminCommand& c) { return c.ShowAudit(limit); }), 1);
  }
  EXPECT_EQ(store->AuditLog(100)->size(), before);
}

TEST_F(Admin, AnExportFileIsTheOwnersOnlyAndNeverFollowsALink) {
  namespace fs = std::filesystem;
  const std::string wide = dataDir->File("wide.csv");
  { std::ofstream(wide) << "old"; }
  ::chmod(wide.c_str(), 0644);
  const std::string elsewhere = dataDir->File("elsewhere.txt");
  { std::ofstream(elsewhere) << "not to be touched"; }
  const std::string link = dataDir->File("link.csv");
  fs::create_symlink(elsewhere, link);
  for (const std::string& path : {wide, link}) {
    ASSERT_EQ(Run([&](AdminCommand& c) { return c.ExportToFile(Today(), path); }), 0) << err.str();
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << path;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
    std::ifstream in(path);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header.rfind("\"review_id\"", 0), 0u) << header;
  }
  std::ifstream kept(elsewhere);
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "not to be touched");
  for (auto& entry : fs::directory_iterator(dataDir->Path()))
    EXPECT_EQ(entry.path().filename().string().find(".csv."), std::string::npos)
        << "a temporary file was left";
}

TEST_F(Admin, MarksEachSubmissionOnceAndExportsTheDay) {
  // The rows run in order and build on each other. rv1 cannot be refused once it is paid, while
  // rv3 stays undecided after the refusal without a reason, so the next attempt succeeds.
  struct Case {
    const char* reviewId;
    const char* status;
    const char* reason;
    int code;
    const char* message;
  } cases[] = {
      {"rv1", "paid", "PAYOUT-1", 0, ""},
      {"rv1", "refused", "late", 1, "decided already"},
      {"rv2", "paid", "", 0, ""},
      {"rv3", "refused", "", 1, "needs a reason"},
      {"rv3", "refused", "fraud ring", 0, ""},
      {"rv9", "paid", "", 1, "no submission rv9"},
      {"rv3", "pending", "x", 1, "paid or refused"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run([&](AdminCommand& a) { return a.Mark(c.reviewId, c.status, c.reason); }), c.code)
        << c.reviewId;
    // An empty message is found in any text, so the successful rows are checked by their code
    // alone.
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
  ASSERT_EQ(Run([](AdminCommand& c) { return c.List("pending", 10); }), 0);
  EXPECT_NE(out.str().find("0 submission(s)"), std::string::npos);

  std::ostringstream csv;
  ASSERT_EQ(Run([&](AdminCommand& c) { return c.Export(Today(), csv); }), 0) << err.str();
  std::string text = csv.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;  // the header and the two paid
  EXPECT_TRUE(text.starts_with("\"review_id\",\"paid_utc\",\"paid_by\",")) << text;
  EXPECT_NE(text.find("\"rv1\""), std::string::npos);
  EXPECT_NE(text.find("\"alice.payee@example.com\""), std::string::npos);  // the payer needs the account
  // The stored account is a formula, and it leaves with the apostrophe in front and its quotes
  // doubled.
  EXPECT_NE(text.find("\"'=HYPERLINK(\"\"http://evil\"\")\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"0.1\""), std::string::npos);
  EXPECT_NE(text.find("\"PAYOUT-1\""), std::string::npos);
  EXPECT_NE(text.find("\"operator-olga\""), std::string::npos);
  EXPECT_EQ(text.find("rv3"), std::string::npos);

  std::ostringstream other;
  // A day without payouts is no error: the command returns 0 and writes just the header row.
  ASSERT_EQ(Run([&](AdminCommand& c) { return c.Export("2001-01-01", other); }), 0);
  const std::string header = other.str();
  EXPECT_EQ(std::count(header.begin(), header.end(), '\n'), 1) << header;
  EXPECT_EQ(Run([&](AdminCommand& c) { return c.Export("01/01/2001", other); }), 1);

  // Every action that did something is on the trail, with its operator.
  auto audit = store->AuditLog(100);
  ASSERT_TRUE(audit);
  std::vector<std::string> actions;
  for (const auto& line : *audit) {
    EXPECT_EQ(line.operatorName, "operator-olga");
    EXPECT_GT(line.atSeconds, 0);
    actions.push_back(line.action + (line.reviewId.empty() ? "" : " " + line.reviewId));
  }
  // The trail runs from oldest to newest. The four rejected marks and the export with a malformed
  // date left no line, while the export of the empty day did.
  EXPECT_EQ(actions, (std::vector<std::string>{"mark-paid rv1", "mark-paid rv2", "mark-refused rv3", "list",
                                               "export", "export"}));
  // Six lines are on the trail and the exports are the last two, so a view of three has to show
  // the newest ones.
  ASSERT_EQ(Run([](AdminCommand& c) { return c.ShowAudit(3); }), 0);
  EXPECT_NE(out.str().find("operator-olga  export"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(Today() + ": 2 payout(s)"), std::string::npos) << out.str();
}

TEST_F(Admin, PutConfigTakesOnlyADocument) {
  std::ofstream(dataDir->File("good.json")) << R"({"isSuccess":true,"data":{}})";
  // This is valid JSON but an array, so being parseable is not enough to be taken as a document.
  std::ofstream(dataDir->File("bad.json")) << R"([1,2])";
  EXPECT_EQ(Run([&](AdminCommand& c) { return c.PutConfig(dataDir->File("bad.json")); }), 1);
  EXPECT_EQ(Run([&](AdminCommand& c) { return c.PutConfig(dataDir->File("missing.json")); }), 1);
  // Neither failed attempt may leave anything in the store.
  EXPECT_EQ(store->Document(), std::nullopt);
  EXPECT_EQ(Run([&](AdminCommand& c) { return c.PutConfig(dataDir->File("good.json")); }), 0) << err.str();
  // The text comes back exactly as it was in the file, not rewritten from parsed JSON.
  EXPECT_EQ(store->Document(), R"({"isSuccess":true,"data":{}})");
  EXPECT_EQ(store->AuditLog(1)->front().action, "put-config");
}

}  // namespace

namespace {

TEST_F(Admin, AddsConsoleOperatorsWithAPasswordTypedTwice) {
  redeemserver::ConsoleStore console(redeemserver::SqlLink::Open(dataDir->File("subs.db"), 1));
  auto add = [&](const std::string& name, const std::string& role, const std::string& typed) {
    std::istringstream in(typed);
    return Run([&](AdminCommand& c) { return c.AddOperator(console, name, role, in, 10); });
  };
  ASSERT_EQ(add("ada", "admin", "long password 1\nlong password 1\n"), 0) << err.str();
  auto ada = console.FindOperator("ada");
  ASSERT_TRUE(ada);
  EXPECT_EQ(ada->role, redeemserver::OperatorRole::Admin);
  EXPECT_EQ(ada->passwordHash.find("long password"), std::string::npos) << "only a hash is kept";
  EXPECT_TRUE(redeemserver::PasswordHash::Verify("long password 1", ada->passwordHash));
  EXPECT_FALSE(redeemserver::PasswordHash::Verify("long password 2", ada->passwordHash));
  auto audit = store->AuditLog(10);
  ASSERT_TRUE(audit && !audit->empty());
  EXPECT_EQ(audit->back().action, "add-operator");
  EXPECT_EQ(audit->back().operatorName, "operator-olga");
  EXPECT_EQ(audit->back().address, "terminal");
  struct Case {
    const char* name;
    const char* role;
    const char* typed;
    const char* message;
  } refused[] = {
      {"rex", "reviewer", "long password 1\nlong password 2\n", "differ"},
      {"rex", "reviewer", "short\nshort\n", "at least 10"},
      {"rex", "reviewer", "long password 1\n", "no password"},
      {"rex", "owner", "long password 1\nlong password 1\n", "reviewer or admin"},
      {"<rex>", "reviewer", "long password 1\nlong password 1\n", "letters, digits"},
      {"ada", "reviewer", "long password 1\nlong password 1\n", "already"},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(add(c.name, c.role, c.typed), 1) << c.name << " " << c.typed;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
  EXPECT_FALSE(console.FindOperator("rex"));
  EXPECT_EQ(console.FindOperator("ada")->role, redeemserver::OperatorRole::Admin);
}

}  // namespace
