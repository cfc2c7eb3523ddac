// The console against a running server on both stores: nothing without a session, roles, form
// tokens, sessions that ended, markup and SQL in what operators see and type, the sign-in limit
// under a burst, and decisions that are taken once, also by two operators on two instances at once.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "console_fixture.h"
#include "html.h"
#include "password_hash.h"
#include "submission_store.h"

namespace {

using servertest::ConsoleClient;
using servertest::ConsoleTest;
using servertest::kAdmin;
using servertest::kPassword;
using servertest::kReviewer;

// Reads results from the store through the fixture's own link, so a check does not depend on what
// a console page chooses to show.
class ConsoleSecurity : public ConsoleTest {
 protected:
  int64_t AuditCount(const std::string& action) {
    auto lines = console->AuditPage(0, 10000);
    EXPECT_TRUE(lines);
    int64_t count = 0;
    // The comparison adds 1 for a match and 0 otherwise. A failed read is reported above and
    // counts as no lines.
    for (const auto& line : lines.value_or(std::vector<redeemserver::AuditLine>{}))
      count += line.entry.action == action;
    return count;
  }
  redeemserver::Submission Stored(const std::string& reviewId) {
    // Exactly one row must carry the id. If none does, the test fails but goes on with a default
    // submission, so callers need no check of their own.
    auto found = console->Find(reviewId);
    EXPECT_TRUE(found && found->size() == 1) << reviewId;
    return found && !found->empty() ? found->front().submission : redeemserver::Submission{};
  }
};

// Every POST route with a form that would act if it were let through.
std::vector<std::pair<std::string, httplib::Params>> Actions(const std::string& reviewId) {
  // No form carries a token, so each test adds the one it wants to try. The operator name and the
  // threshold here are the traces that ExpectNoEffect looks for, so the two must change together.
  // The export day is the day on which the virtual clock starts.
  return {{"/decide", {{"id", reviewId}, {"action", "paid"}, {"reference", "PAY-1"}}},
          {"/reveal", {{"id", reviewId}}},
          {"/settings", {{"burst_count", "9"}}},
          {"/operators",
           {{"name", "mallory"},
            {"role", "admin"},
            {"password", "long enough pw"},
            {"password2", "long enough pw"}}},
          {"/export", {{"day", "2027-01-01"}}},
          {"/logout", {}}};
}

// Nothing an action would have left behind.
void ExpectNoEffect(redeemserver::ConsoleStore& console, const std::string& reviewId) {
  // An ASSERT leaves only this helper, and the calling test carries on.
  auto found = console.Find(reviewId);
  ASSERT_TRUE(found && found->size() == 1);
  EXPECT_EQ(found->front().submission.status, redeemserver::SubmissionStatus::Pending);
  EXPECT_FALSE(console.FindOperator("mallory"));
  auto settings = console.Settings();
  ASSERT_TRUE(settings);
  // The setting must be absent, not merely different from 9, so this holds only in tests where
  // nobody has set it before.
  EXPECT_EQ(settings->count("burst_count"), 0u);
}

TEST_P(ConsoleSecurity, NoPageWithoutASession) {
  const std::string id = Submit(Body("device-a"));
  for (const std::string cookie :
       {"", "mc_session=", "mc_session=0123456789abcdef", "mc_session=' OR '1'='1"}) {
    // A new client for each cookie, so that nothing the server set in one round reaches the next.
    ConsoleClient client = Client();
    // Cuts at the first equals sign only, so the SQL value keeps the one inside it.
    if (!cookie.empty()) client.Cookies()["mc_session"] = cookie.substr(cookie.find('=') + 1);
    for (const std::string& path :
         std::vector<std::string>{"/", "/queue", "/submission?id=" + id, "/audit", "/config", "/operators"}) {
      auto answer = client.Get(path);
      EXPECT_EQ(answer.status, 303) << path << " with " << cookie;
      EXPECT_EQ(answer.Header("Location"), "/login") << path;
      // A redirect could still carry the page in its body, so the body is searched for the review
      // id too.
      EXPECT_EQ(answer.body.find(id), std::string::npos) << path;
    }
    for (const auto& [path, form] : Actions(id)) {
      httplib::Params withToken = form;
      // With a token present, though a wrong one, the expected 401 shows that the missing session
      // is what refuses the form. A bad token within a session gives 403 instead.
      withToken.emplace("csrf", "0123");
      EXPECT_EQ(client.Post(path, withToken).status, 401) << path << " with " << cookie;
    }
  }
  // Checked once after all the rounds, since an action let through in an earlier one would still
  // show in the store.
  ExpectNoEffect(*console, id);
  // The sign-in page and the stylesheet are the only things served, and with the strict policy.
  auto login = Client().Get("/login");
  EXPECT_EQ(login.status, 200);
  EXPECT_EQ(
      login.Header("Content-Security-Policy"),
      "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; frame-ancestors 'none'; "
      "base-uri 'none'");
  EXPECT_NE(login.Header("Set-Cookie").find("HttpOnly; SameSite=Strict"), std::string::npos);
}

TEST_P(ConsoleSecurity, ReviewersAreRefusedAdminActions) {
  const std::string first = Submit(Body("device-a"));
  const std::string second = Submit(Body("device-b"));
  ConsoleClient reviewer = SignedIn(kReviewer);
  EXPECT_EQ(reviewer.Get("/operators").status, 403);
  struct Case {
    std::string path;
    httplib::Params form;
  } cases[] = {
      {"/operators",
       {{"name", "mallory"},
        {"role", "admin"},
        {"password", "long enough pw"},
        {"password2", "long enough pw"}}},
      {"/settings", {{"burst_count", "9"}}},
      {"/export", {{"day", "2027-01-01"}}},
      {"/reveal", {{"id", first}, {"id", second}}},  // in bulk
  };
  for (const Case& c : cases) {
    // PostForm sends the reviewer's own valid token, so the 403 comes from the role and not from
    // the form check.
    auto answer = reviewer.PostForm(c.path, c.form);
    EXPECT_EQ(answer.status, 403) << c.path;
    // The account is the default one from Body, so finding it would mean that a refused answer
    // still revealed it.
    EXPECT_EQ(answer.body.find("payee@example.com"), std::string::npos) << c.path;
  }
  ExpectNoEffect(*console, first);
  // A refused attempt must not be logged as if the account had been shown.
  EXPECT_EQ(AuditCount("reveal-account"), 0);
  EXPECT_EQ(AuditCount("export"), 0);

  // A reviewer reveals one account (audited) and decides; an admin may do what was refused.
  auto one = reviewer.PostForm("/reveal", {{"id", first}});
  EXPECT_EQ(one.status, 200);
  EXPECT_NE(one.body.find("payee@example.com"), std::string::npos);
  EXPECT_EQ(AuditCount("reveal-account"), 1);
  ConsoleClient admin = SignedIn(kAdmin);
  // The very same forms succeed for the admin, which proves that the refusals above were not
  // caused by malformed input.
  for (const Case& c : cases) EXPECT_EQ(admin.PostForm(c.path, c.form).status, 200) << c.path;
  EXPECT_TRUE(console->FindOperator("mallory"));
  EXPECT_EQ(console->Settings()->at("burst_count"), 9);
  // One line from the reviewer's single reveal and two from the admin's bulk reveal, since each
  // account shown is logged separately.
  EXPECT_EQ(AuditCount("reveal-account"), 3);
  // Only the admin's change counts; the reviewer's refused one left no line.
  EXPECT_EQ(AuditCount("set-threshold"), 1);
}

TEST_P(ConsoleSecurity, FormsWithoutTheSessionsTokenAreRefused) {
  const std::string id = Submit(Body("device-a"));
  ConsoleClient admin = SignedIn(kAdmin);
  // A second live session, whose token is real but belongs to somebody else.
  ConsoleClient other = SignedIn(kReviewer);
  for (const auto& [path, form] : Actions(id)) {
    EXPECT_EQ(admin.Post(path, form).status, 403) << path << " without a token";
    // The wrong tokens are an empty one, a short one, the right one with a character added and the
    // other session's. The third would pass if only the beginning were compared, the last if any
    // live token were accepted.
    for (const std::string& token : std::vector<std::string>{"", "00", admin.Csrf() + "0", other.Csrf()}) {
      httplib::Params wrong = form;
      wrong.emplace("csrf", token);
      EXPECT_EQ(admin.Post(path, wrong).status, 403) << path << " with " << token;
    }
  }
  ExpectNoEffect(*console, id);
  // The refused forms include the one for signing out, so a page here shows that it did not end
  // the session.
  EXPECT_EQ(admin.Get("/queue").status, 200) << "the session outlived the refused forms";
  // The sign-in form is tied to its own cookie.
  ConsoleClient stranger = Client();
  // The client keeps the token it read from the page, so with the cookie erased only the tie
  // between the two can refuse the right password.
  stranger.Get("/login");
  stranger.Cookies().erase("mc_login");
  EXPECT_EQ(stranger.PostForm("/login", {{"name", kAdmin}, {"password", kPassword}}).status, 403);
  EXPECT_EQ(stranger.Cookies().count("mc_session"), 0u);
}

TEST_P(ConsoleSecurity, CookiesOfEndedOrForeignSessionsAreRefused) {
  const std::string id = Submit(Body("device-a"));
  ConsoleClient admin = SignedIn(kAdmin);
  const std::string live = admin.Cookies()["mc_session"];
  struct Case {
    const char* what;
    // A function rather than a value, because making some of these cookies moves the shared clock.
    // Each one is made just before it is tried, in table order.
    std::function<std::string()> cookie;  // the session cookie presented
  } cases[] = {
      {"signed out",
       [&] {
         ConsoleClient c = SignedIn(kReviewer);
         // Copied before signing out, because the answer may remove the cookie from the client's
         // map.
         std::string kept = c.Cookies()["mc_session"];
         EXPECT_EQ(c.PostForm("/logout", {}).status, 303);
         return kept;
       }},
      {"idle too long",
       [&] {
         ConsoleClient c = SignedIn(kReviewer);
         Advance(options.console.idleSeconds + 1);
         return c.Cookies()["mc_session"];
       }},
      {"past its length",
       [&] {
         ConsoleClient c = SignedIn(kReviewer);
         // Steps of half the idle limit keep the session in use until its total length has passed.
         // With an idle limit of 600 and a length of 3600, the steps run from 0 to 12, which is 13
         // moves of 300, or 3900 seconds. The page fetched after each step is what counts as use;
         // without it this would only repeat the idle case.
         for (int step = 0; step * options.console.idleSeconds / 2 <= options.console.sessionSeconds;
              ++step) {
           Advance(options.console.idleSeconds / 2);
           c.Get("/queue");
         }
         return c.Cookies()["mc_session"];
       }},
      {"the digest kept in the store", [&] { return redeemserver::PasswordHash::Sha256Hex(live); }},
      {"a live one changed by a character",
       [&] { return live.substr(0, live.size() - 1) + (live.back() == 'a' ? "b" : "a"); }},
  };
  for (const Case& c : cases) {
    ConsoleClient thief = Client();
    thief.Cookies()["mc_session"] = c.cookie();
    EXPECT_EQ(thief.Get("/queue").status, 303) << c.what;
    // The admin's token goes along with the form, and the answer must still be 401, as for a
    // visitor with no session.
    EXPECT_EQ(
        thief.Post("/decide", {{"id", id}, {"action", "paid"}, {"reference", "x"}, {"csrf", admin.Csrf()}})
            .status,
        401)
        << c.what;
  }
  ExpectNoEffect(*console, id);
}

TEST_P(ConsoleSecurity, MarkupInEverySubmittedFieldIsShownAsText) {
  // Holds a script, a quote sequence that would break out of an attribute, an image with a
  // handler, and a ready-made entity.
  const std::string markup = "<script>alert(1)</script>\"'><img src=x onerror=alert(2)>&amp;";
  nlohmann::json body = Body("dev" + markup, "acct" + markup);
  body["gameId"] = "game" + markup;
  body["cashInfo"]["email"] = "mail" + markup;
  body["achievement"] = {{"JEX_key" + markup, "value" + markup}};
  const std::string id = Submit(body);
  ASSERT_FALSE(id.empty());
  // The item and currency are checked on the wire; a row stored by another build may hold anything.
  redeemserver::Submission stored = Stored(id);
  stored.reviewId = "rv-stored";
  stored.deviceId += "2";
  stored.itemName = "item" + markup;
  stored.itemCurrency = "cur" + markup;
  ASSERT_EQ(server->Database().InsertWithinLimit(stored, 50),
            redeemserver::SubmissionStore::InsertResult::Stored);
  ConsoleClient admin = SignedIn(kAdmin);
  const std::string device = "dev" + markup;
  // Every page that shows a submitted value, an operator's note or a typed filter.
  std::vector<std::pair<std::string, ConsoleClient::Answer>> pages;  // each shows the markup
  std::vector<std::pair<std::string, ConsoleClient::Answer>> quiet;  // each shows only ids
  pages.emplace_back("queue", admin.Get("/queue"));
  pages.emplace_back("filtered queue", admin.Get("/queue?device=" + redeemserver::Html::UrlEncode(device) +
                                                 "&item=" + redeemserver::Html::UrlEncode(markup)));
  pages.emplace_back("submission", admin.Get("/submission?id=" + id));
  pages.emplace_back("stored elsewhere", admin.Get("/submission?id=rv-stored"));
  pages.emplace_back("revealed", admin.PostForm("/reveal", {{"id", id}}));
  pages.emplace_back("bulk reveal", admin.PostForm("/reveal", {{"id", id}, {"id", "rv-stored"}}));
  // The reference carries markup too, and the pages fetched after this show it as the decision's
  // note. The reveals come first, while the submission is still pending.
  quiet.emplace_back(
      "decision", admin.PostForm("/decide", {{"id", id}, {"action", "paid"}, {"reference", "ref" + markup}}));
  pages.emplace_back("paid queue", admin.Get("/queue?status=paid"));
  pages.emplace_back("decided submission", admin.Get("/submission?id=" + id));
  pages.emplace_back("audit", admin.Get("/audit"));
  // Markup is no number, so this may be answered with 400, but the page must still show the typed
  // text, escaped.
  pages.emplace_back("bad filter", admin.Get("/queue?min=" + redeemserver::Html::UrlEncode(markup)));
  for (const auto* list : {&pages, &quiet})
    for (const auto& [name, page] : *list) {
      EXPECT_TRUE(page.status == 200 || page.status == 400) << name << ": " << page.status;
      // Each piece would appear unchanged only if a field had been written without escaping. The
      // last one is the part that closes an attribute.
      for (const char* raw : {"<script", "<img", "onerror=alert(2)>", "\"'>"})
        EXPECT_EQ(page.body.find(raw), std::string::npos) << name << " shows " << raw << " as markup";
      if (list == &pages) {
        // The escaped text must be there as well, otherwise a page that simply dropped the value
        // would pass.
        EXPECT_NE(page.body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos) << name;
      }
    }
  // Shown as text, stored as given.
  EXPECT_EQ(Stored(id).deviceId, device);
  // For a paid submission the reference is kept in the reason field, and without any escaping.
  EXPECT_EQ(Stored(id).reason, "ref" + markup);
}

TEST_P(ConsoleSecurity, SqlInFiltersIsOnlyAValue) {
  const std::string quoted = "o'brien\"; DROP TABLE submissions; --";
  const std::string plain = Submit(Body("device-a"));
  // The same text serves as device and account, so both filters can be tried against this one row.
  const std::string tricky = Submit(Body(quoted, quoted));
  ConsoleClient reviewer = SignedIn(kReviewer);
  // Besides quotes and comments, the list has the LIKE wildcards, a lone backslash and text
  // spelled like a statement parameter. A percent sign used as a pattern would match every row.
  const char* metas[] = {"' OR '1'='1",
                         "\" OR \"\"=\"",
                         "'; DROP TABLE submissions; --",
                         ") OR 1=1 --",
                         "%",
                         "_",
                         "\\",
                         "' UNION SELECT * FROM operators --",
                         "$1",
                         "?1"};
  for (const char* field :
       {"currency", "item", "device", "account", "min", "max", "from", "to", "status", "order", "after"}) {
    for (const char* meta : metas) {
      auto answer = reviewer.Get(std::string("/queue?") + field + "=" + redeemserver::Html::UrlEncode(meta));
      // A filter may ignore or reject the value, but a server error would suggest that the text
      // had reached the SQL.
      EXPECT_TRUE(answer.status == 200 || answer.status == 400) << field << "=" << meta;
      EXPECT_EQ(answer.body.find(plain), std::string::npos) << field << "=" << meta << " matched a row";
      EXPECT_EQ(answer.body.find(">" + tricky + "<"), std::string::npos) << field << "=" << meta;
    }
  }
  // A value full of SQL finds its own row and nothing else; the table is still there.
  for (const char* field : {"device", "account"}) {
    // This is the other half of the check: the quotes must survive encoding, binding and
    // comparison for the row to be found.
    auto answer = reviewer.Get(std::string("/queue?") + field + "=" + redeemserver::Html::UrlEncode(quoted));
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find(tricky), std::string::npos) << field;
    EXPECT_EQ(answer.body.find(plain), std::string::npos) << field;
  }
  // As a condition this text would be true for every row; as an id it matches none.
  auto id = reviewer.Get("/submission?id=" + redeemserver::Html::UrlEncode("' OR '1'='1"));
  EXPECT_EQ(id.status, 404);
  // Both submissions are still stored, so none of the statements in the filters ran.
  EXPECT_EQ(server->Database().Count(), 2);
}

// "401: 5, 429: 11" for a failure message.
std::string Shown(const std::map<int, int>& statuses) {
  std::string text;
  for (auto [status, count] : statuses) text += std::to_string(status) + ": " + std::to_string(count) + ", ";
  return text;
}

TEST_P(ConsoleSecurity, SignInLimitHoldsUnderABurst) {
  // Signs in from many threads at once and counts the answers by status. Each try uses a new
  // client, so no cookies are shared. The futures are all collected before returning, which keeps
  // the captured references valid, while the index is captured by value because the loop changes
  // it.
  auto burst = [&](int size, const std::function<std::string(int)>& name, const std::string& password) {
    std::vector<std::future<int>> tries;
    tries.reserve(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
      tries.push_back(
          std::async(std::launch::async, [&, i] { return Client().SignIn(name(i), password).status; }));
    std::map<int, int> statuses;
    for (auto& t : tries) ++statuses[t.get()];
    return statuses;
  };
  // One name: only the allowed number of wrong passwords is even checked.
  // Below the address's limit, so that only the name's holds.
  constexpr int kNameBurst = 16;
  auto byName = burst(
      kNameBurst, [](int) { return std::string(kAdmin); }, "wrong password");
  // The count must match exactly. If failures were recorded only after a slow password check,
  // tries running side by side would slip past the limit and give more 401s. With a limit of five,
  // 16 tries give five 401s and eleven 429s.
  EXPECT_EQ(byName[401], options.console.failuresPerName) << Shown(byName);
  EXPECT_EQ(byName[429], kNameBurst - options.console.failuresPerName) << Shown(byName);
  EXPECT_EQ(Client().SignIn(kAdmin, kPassword).status, 429) << "the right password waits too";
  EXPECT_EQ(Client().SignIn(kReviewer, kPassword).status, 303) << "other names are not held";
  // One second past the window also clears the failures counted against the address, so the second
  // burst starts from nothing.
  Advance(options.console.attemptWindowSeconds + 1);
  EXPECT_EQ(Client().SignIn(kAdmin, kPassword).status, 303) << "the window passed";
  // One address, many names.
  constexpr int kAddressBurst = 30;
  // Every try has a different name, so no name comes near its own limit and only the shared
  // address can hold them back.
  auto byAddress = burst(
      kAddressBurst, [](int i) { return "guess" + std::to_string(i); }, "wrong password");
  EXPECT_EQ(byAddress[401], options.console.failuresPerAddress) << Shown(byAddress);
  EXPECT_EQ(byAddress[429], kAddressBurst - options.console.failuresPerAddress) << Shown(byAddress);
  // The name is unused in this burst and the password is right, so the refusal can come only from
  // the address.
  EXPECT_EQ(Client().SignIn(kReviewer, kPassword).status, 429);
}

TEST_P(ConsoleSecurity, ADecidedSubmissionIsNotChangedAgain) {
  const std::string id = Submit(Body("device-a"));
  ConsoleClient reviewer = SignedIn(kReviewer);
  EXPECT_EQ(reviewer.PostForm("/decide", {{"id", id}, {"action", "paid"}, {"reference", "PAY-1"}}).status,
            200);
  // One form repeats the decision with another reference and the other tries to reverse it, so
  // neither the same action nor the opposite one may overwrite the first.
  for (const auto& again :
       std::vector<httplib::Params>{{{"id", id}, {"action", "paid"}, {"reference", "PAY-2"}},
                                    {{"id", id}, {"action", "refused"}, {"reason", "fraud"}}}) {
    // Sent by an admin, to show that the higher role does not override a reviewer's decision.
    auto answer = SignedIn(kAdmin).PostForm("/decide", again);
    EXPECT_EQ(answer.status, 409);
    EXPECT_NE(answer.body.find("decided already"), std::string::npos);
  }
  redeemserver::Submission s = Stored(id);
  EXPECT_EQ(s.status, redeemserver::SubmissionStatus::Paid);
  EXPECT_EQ(s.reason, "PAY-1");
  EXPECT_EQ(s.decidedBy, kReviewer);
  // The two refused attempts leave no audit line, so only the first decision is counted.
  EXPECT_EQ(AuditCount("mark-paid") + AuditCount("mark-refused"), 1);
}

TEST_P(ConsoleSecurity, TwoOperatorsOnTwoInstancesDecideEachSubmissionOnce) {
  constexpr int kSubmissions = 30;
  httplib::Params batch{{"action", "paid"}};
  std::vector<std::string> ids;
  for (int i = 0; i < kSubmissions; ++i) {
    ids.push_back(Submit(Body("device-" + std::to_string(i))));
    // Params is a multimap, so each id is added beside the others under the same key.
    batch.emplace("id", ids.back());
  }
  auto second = LaunchInstance();
  ASSERT_TRUE(second);
  ConsoleClient first = SignedIn(kAdmin);
  // Built by hand because the fixture's own helpers connect to the first server.
  ConsoleClient other(second->ConsoleUrl());
  ASSERT_EQ(other.SignIn(kReviewer, kPassword).status, 303);
  // Loads the token of the new session, which the form below needs.
  other.Get("/queue");
  // Both send the whole batch at the same moment, one paying and one refusing.
  httplib::Params paying = batch, refusing{{"action", "refused"}, {"reason", "duplicate"}};
  paying.emplace("reference", "PAY-9");
  for (const auto& id : ids) refusing.emplace("id", id);
  std::promise<void> go;
  // Both threads wait on this one signal, so neither gets a head start from being launched first.
  std::shared_future<void> start = go.get_future().share();
  auto a = std::async(std::launch::async, [&] {
    start.wait();
    return first.PostForm("/decide", paying);
  });
  auto b = std::async(std::launch::async, [&] {
    start.wait();
    return other.PostForm("/decide", refusing);
  });
  go.set_value();
  // Waits for both answers, so the store is read only after the race is over.
  auto paid = a.get(), refused = b.get();
  auto count = [](const std::string& page, const std::string& text) {
    int n = 0;
    for (size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + 1)) ++n;
    return n;
  };
  // Who wins each submission is left open, and only the sums are fixed. If the first operator pays
  // 18, the second must refuse 12; the late answers are then 12 and 18, which is again 30.
  EXPECT_EQ(count(paid.body, "marked paid") + count(refused.body, "marked refused"), kSubmissions);
  EXPECT_EQ(count(paid.body, "decided already") + count(refused.body, "decided already"), kSubmissions);
  int decided = 0;
  for (const auto& id : ids) {
    redeemserver::Submission s = Stored(id);
    decided += s.status != redeemserver::SubmissionStatus::Pending;
    // Status and reason must come from the same operator. A paid row with the refusal's reason
    // would mean that two decisions were mixed.
    EXPECT_EQ(s.reason, s.status == redeemserver::SubmissionStatus::Paid ? "PAY-9" : "duplicate") << id;
  }
  EXPECT_EQ(decided, kSubmissions);
  // One audit line for each submission, so the operator who came second has left none.
  EXPECT_EQ(AuditCount("mark-paid") + AuditCount("mark-refused"), kSubmissions);
  second->Stop();
}

// A parameterised suite runs only if it is instantiated, so a new suite needs a line like this
// one.
MC_STORES_INSTANTIATE(ConsoleSecurity);

}  // namespace
