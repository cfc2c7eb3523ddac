/*
 * Speaks to a running server over HTTP, as a browser at its console and as a game sending
 * submissions. Console requests made through the client pass their answers to one place, which
 * stores cookies and the form token for later requests, so a page has to be fetched before its
 * form is posted. The fixture starts the server on the store prepared by its base class, then adds
 * two operators over a store link of its own. Server and tests read one shared clock, so moving it
 * ages sessions without waiting.
 */
#include "console_fixture.h"

#include <gtest/gtest.h>

#include <regex>

#include "password_hash.h"
#include "platform/net/aes128_ecb.h"
#include "platform/net/base64.h"
#include "server_fixture.h"

namespace servertest {
namespace {

// The test operators' hashes are cheap to make; the server reads the cost from each hash.
constexpr int kTestCost = 10;

}  // namespace

std::string ConsoleClient::Answer::Header(const std::string& name) const {
  auto found = headers.find(name);
  return found != headers.end() ? found->second : "";
}

// A request with no answer returns status 0 and leaves the cookies and token as they were.
ConsoleClient::Answer ConsoleClient::Take(const httplib::Result& result) {
  Answer answer;
  if (!result) return answer;
  answer.status = result->status;
  answer.body = result->body;
  answer.headers = result->headers;
  auto [begin, end] = result->headers.equal_range("Set-Cookie");
  for (auto it = begin; it != end; ++it) {
    const std::string& cookie = it->second;
    const size_t equals = cookie.find('=');
    // For "mc_session=abc; HttpOnly" the positions are 10 and 14, so the value takes 14 - 10 - 1 =
    // 3 characters. Without a semicolon the count becomes huge and substr stops at the end.
    const size_t semicolon = cookie.find(';');
    const std::string name = cookie.substr(0, equals);
    const std::string value = cookie.substr(equals + 1, semicolon - equals - 1);
    if (cookie.find("Max-Age=0") != std::string::npos)
      _cookies.erase(name);
    else
      _cookies[name] = value;
  }
  static const std::regex token(R"re(name="csrf" value="([0-9a-f]+)")re");
  std::smatch match;
  // An answer without a token, such as a bare redirect, keeps the earlier one.
  if (std::regex_search(answer.body, match, token)) _csrf = match[1];
  return answer;
}

namespace {
httplib::Headers CookieHeader(const std::map<std::string, std::string>& cookies) {
  std::string header;
  for (const auto& [name, value] : cookies) {
    if (!header.empty()) header += "; ";
    header += name;
    header += "=";
    header += value;
  }
  return header.empty() ? httplib::Headers{} : httplib::Headers{{"Cookie", header}};
}
}  // namespace

namespace {
// A loaded machine may take its time over a burst of slow password checks.
constexpr int kReadSeconds = 30;
}  // namespace

ConsoleClient::Answer ConsoleClient::Get(const std::string& path) {
  // Each request gets a new connection, and httplib does not follow redirects unless told to, so
  // tests see the 303 itself.
  httplib::Client client(_url);
  client.set_read_timeout(kReadSeconds, 0);
  return Take(client.Get(path, CookieHeader(_cookies)));
}

ConsoleClient::Answer ConsoleClient::Post(const std::string& path, const httplib::Params& form) {
  httplib::Client client(_url);
  client.set_read_timeout(kReadSeconds, 0);
  return Take(client.Post(path, CookieHeader(_cookies), form));
}

ConsoleClient::Answer ConsoleClient::PostForm(const std::string& path, httplib::Params form) {
  form.emplace("csrf", _csrf);
  return Post(path, form);
}

ConsoleClient::Answer ConsoleClient::SignIn(const std::string& name, const std::string& password) {
  // The page supplies both the cookie and the token that the POST must carry.
  Get("/login");
  return PostForm("/login", {{"name", name}, {"password", password}});
}

void ConsoleTest::SetUp() {
  StoreTest::SetUp();
  // A skip or fatal failure in the base class returns only from that function, so it has to be
  // checked here.
  if (IsSkipped() || HasFatalFailure()) return;
  options.database = Target();
  options.console.port = 0;
  options.submissionsPerDevice = 50;
  // Copying the shared pointer keeps the clock alive for as long as the server holds this
  // function.
  options.nowMillis = [clock = clock] { return clock->load(); };
  std::string error;
  server = LaunchServer(options, &error);
  ASSERT_TRUE(server) << error;
  console = std::make_unique<redeemserver::ConsoleStore>(redeemserver::SqlLink::Open(Target(), 1));
  AddOperator(kAdmin, redeemserver::OperatorRole::Admin);
  AddOperator(kReviewer, redeemserver::OperatorRole::Reviewer);
}

void ConsoleTest::TearDown() {
  // Null if the set-up skipped or the launch failed.
  if (server) server->Stop();
  StoreTest::TearDown();
}

std::unique_ptr<redeemserver::RedeemServer> ConsoleTest::LaunchInstance() {
  std::string error;
  // The same options give it the same database and clock, while port 0 lets it listen beside the
  // first. The result is null after a failed launch, so callers check it.
  auto instance = LaunchServer(options, &error);
  EXPECT_TRUE(instance) << error;
  return instance;
}

void ConsoleTest::AddOperator(const std::string& name, redeemserver::OperatorRole role) {
  auto hash = redeemserver::PasswordHash::Make(kPassword, kTestCost);
  ASSERT_TRUE(hash);
  ASSERT_EQ(console->AddOperator({name, role, *hash, nowMillis / 1000},
                                 {nowMillis / 1000, "test", "add-operator", "", name}),
            redeemserver::ConsoleStore::AddResult::Added);
}

ConsoleClient ConsoleTest::SignedIn(const std::string& name) {
  ConsoleClient client = Client();
  auto answer = client.SignIn(name, kPassword);
  EXPECT_EQ(answer.status, 303) << answer.body;
  EXPECT_EQ(answer.Header("Location"), "/queue");
  client.Get("/queue");  // the session's form token
  return client;
}

nlohmann::json ConsoleTest::Body(const std::string& deviceId, const std::string& account) {
  return {{"gameId", "mergecubes"},
          {"packageName", "com.example"},
          {"system", "android"},
          {"deviceId", deviceId},
          {"idfa", ""},
          {"cashInfo",
           {{"amount", 20.0},
            {"paypalAccount", account},
            {"email", "mail-" + account},
            {"itemName", "AllAmount"},
            {"itemValue", 10.0},
            {"itemCurrency", "PayPal"}}},
          {"achievement", {{"JEX_level", "3"}}}};
}

std::string ConsoleTest::Submit(const nlohmann::json& body) {
  auto cipher = platform::Aes128Ecb::Encrypt(body.dump(), kKey);
  httplib::Client client(server->BaseUrl());
  auto res = client.Post("/submitV2_1", platform::Base64::Encode(*cipher), "text/plain");
  if (!res || res->status != 200) {
    ADD_FAILURE() << "submission not answered: " << (res ? res->body : "no answer");
    return "";
  }
  auto plain = platform::Aes128Ecb::Decrypt(*platform::Base64::Decode(res->body), kKey);
  // With exceptions off, bad JSON gives a discarded value, which the object check below turns into
  // a test failure.
  auto answer = nlohmann::json::parse(plain.value_or(""), nullptr, false);
  if (!answer.is_object() || !answer.value("isSuccess", false)) {
    ADD_FAILURE() << "submission refused: " << plain.value_or("");
    return "";
  }
  return answer["data"]["reviewId"];
}

}  // namespace servertest
