// A whole-balance redemption ("AllAmount") is held to the document: a currency it has and no more
// than that currency's dearest item; an amount past the range of a number is refused; the
// accepted-value metrics stay finite.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "platform/net/aes128_ecb.h"
#include "platform/net/base64.h"
#include "server_fixture.h"
#include "submission_store.h"

namespace {

// The encrypted submission of `itemName` in `currency`, with `value` and the balance written as
// given (so that a number past the range of a double reaches the server as text).
std::string Body(const std::string& itemName, const std::string& currency, const std::string& value) {
  const std::string plain =
      R"({"gameId":"g","packageName":"p","system":"android","deviceId":"whole","idfa":"i",)"
      R"("cashInfo":{"amount":)" +
      value + R"(,"paypalAccount":"pp","email":"a@example.com","itemName":")" + itemName +
      R"(","itemValue":)" + value + R"(,"itemCurrency":")" + currency + R"("},"achievement":{}})";
  return platform::Base64::Encode(*platform::Aes128Ecb::Encrypt(plain, servertest::kKey));
}

class WholeBalance : public servertest::ServerTest {};

TEST_F(WholeBalance, IsHeldToTheDocumentsCurrenciesAndPrices) {
  redeemserver::ServerOptions options;
  options.metricsPort = 0;
  options.submissionsPerDevice = 100;
  StartServer(options);
  httplib::Client client("127.0.0.1", server->Port());
  struct Case {
    const char* name;
    const char* currency;
    const char* value;
    int status;
    const char* msg;  // of a 200 answer: empty when accepted
  } cases[] = {
      {"AllAmount", "PayPal", "1e308", 200, "unknown item"},
      {"AllAmount", "Bitcoin", "5e307", 200, "unknown item"},
      {"AllAmount", "Bitcoin", "5", 200, "unknown item"},
      {"AllAmount", "PayPal", "1000.5", 200, "unknown item"},
      {"AllAmount", "PayPal", "1e309", 400, ""},
      {"PayPal 100", "PayPal", "1e309", 400, ""},
      {"AllAmount", "PayPal", "150.25", 200, ""},
      {"AllAmount", "Amazon", "200", 200, ""},
  };
  int accepted = 0;
  for (const Case& c : cases) {
    auto res = client.Post("/submitV2_1", Body(c.name, c.currency, c.value), "text/plain");
    ASSERT_TRUE(res) << c.value;
    EXPECT_EQ(res->status, c.status) << c.currency << " " << c.value;
    if (res->status != 200) continue;
    const auto answer = nlohmann::json::parse(
        *platform::Aes128Ecb::Decrypt(*platform::Base64::Decode(res->body), servertest::kKey));
    EXPECT_EQ(answer.value("msg", ""), c.msg) << c.currency << " " << c.value;
    accepted += answer["isSuccess"].get<bool>() ? 1 : 0;
  }
  EXPECT_EQ(accepted, 2);
  EXPECT_EQ(server->Database().CountForDevice("whole"), 2);

  const std::string url = server->MetricsUrl();
  const size_t path = url.find('/', std::string("http://").size());
  auto metrics = httplib::Client(url.substr(0, path)).Get(url.substr(path));
  ASSERT_TRUE(metrics);
  EXPECT_EQ(metrics->body.find("inf"), std::string::npos) << metrics->body;
  EXPECT_NE(metrics->body.find("redeem_accepted_value_total{currency=\"PayPal\"} 150.25"), std::string::npos)
      << metrics->body;
}

}  // namespace
