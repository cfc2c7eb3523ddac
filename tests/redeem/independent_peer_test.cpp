// The client against a peer written only from the wire description (its own cipher code and JSON
// library, nothing shared with the client or the reference server): key order, encodings, methods.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/net/http_client.h"
#include "redeem/jex_api.h"
#include "redeem/jex_store.h"
#include "redeem/redeem_client_fixture.h"
#include "redeem/redeem_test_data.h"

using namespace JexNS;
using ordered = nlohmann::ordered_json;

namespace {

// AES-128-ECB, PKCS#7, standard Base64, exactly as the wire description says.
std::string PeerCipher(const std::string& input, bool encrypt) {
  // Decrypting undoes Base64 first and the cipher second; encrypting goes the other way round. A
  // failed step gives an empty string, which the handlers' non-throwing parse turns into a
  // discarded value, and the test then fails on is_object.
  std::string bytes = input;
  if (!encrypt) {
    std::string decoded(input.size(), '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                            reinterpret_cast<const unsigned char*>(input.data()),
                            static_cast<int>(input.size()));
    if (n < 0) return "";
    // EVP_DecodeBlock counts the bytes that "=" stands for as data, so they are taken off here:
    // "QQ==" gives n = 3 and pad = 2, which leaves one byte.
    size_t pad = input.size() >= 2 && input[input.size() - 2] == '='
                     ? 2
                     : (!input.empty() && input.back() == '=');
    bytes = decoded.substr(0, static_cast<size_t>(n) - pad);
  }
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // ECB takes no IV, hence the null; PKCS#7 padding is what OpenSSL applies unless told otherwise.
  EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(redeemtest::kKey),
                    nullptr, encrypt);
  // Padding adds at most one 16-byte block, so 32 spare bytes hold the output of both calls below.
  std::string out(bytes.size() + 32, '\0');
  int a = 0, b = 0;
  EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &a,
                   reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  int ok = EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + a, &b);
  EVP_CIPHER_CTX_free(ctx);
  // When decrypting, the final call fails if the padding does not fit, as with a wrong key or a
  // body cut short.
  if (ok != 1) return "";
  const int total = a + b;
  out.resize(static_cast<size_t>(total));
  if (!encrypt) return out;
  // Base64 writes 4 characters for each 3 bytes begun, and EVP_EncodeBlock adds a NUL: 16 bytes
  // need 4 * 6 + 1 = 25, and n is then 24.
  std::string text(4 * ((out.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                          reinterpret_cast<const unsigned char*>(out.data()), static_cast<int>(out.size()));
  text.resize(static_cast<size_t>(n));
  return text;
}

// Works as an order check only because ordered_json keeps the keys as they stood in the text;
// plain nlohmann::json would sort them.
std::vector<std::string> Keys(const ordered& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// NOLINTNEXTLINE(bugprone-exception-escape): what the check sees thrown is inside the json members
struct Seen {
  // The handlers write these fields on the server's threads while the test reads them on its own,
  // so both sides hold the mutex.
  std::mutex mutex;
  std::vector<std::string> lines;  // "METHOD path content-type"
  ordered configRequest;
  ordered submitRequest;
  std::string timestampBody;
};

}  // namespace

class IndependentPeerTest : public redeemtest::RedeemClientTest {
 protected:
  void SetUp() override {
    RedeemClientTest::SetUp();
    // This takes the lock itself, so a handler must call it before taking its own lock; std::mutex
    // cannot be locked twice by one thread.
    auto note = [this](const httplib::Request& req) {
      std::lock_guard lock(seen.mutex);
      seen.lines.push_back(req.method + " " + req.path + " " + req.get_header_value("Content-Type"));
    };
    peer.Post("/mulitConfigV2_1", [this, note](const httplib::Request& req, httplib::Response& res) {
      note(req);
      std::lock_guard lock(seen.mutex);
      seen.configRequest = ordered::parse(PeerCipher(req.body, false), nullptr, false);
      res.set_content(PeerCipher(redeemtest::SampleConfigText(), true), "text/plain");
    });
    peer.Post("/submitV2_1", [this, note](const httplib::Request& req, httplib::Response& res) {
      note(req);
      std::lock_guard lock(seen.mutex);
      seen.submitRequest = ordered::parse(PeerCipher(req.body, false), nullptr, false);
      res.set_content(
          PeerCipher(R"({"isSuccess":true,"data":{"reviewId":"peer-1","timestamp":1700000001}})", true),
          "text/plain");
    });
    peer.Get("/timestamp", [this, note](const httplib::Request& req, httplib::Response& res) {
      note(req);
      std::lock_guard lock(seen.mutex);
      seen.timestampBody = req.body;
      res.set_content(R"({"timestamp":1700000000999})", "application/json");
    });
    // Binding before the thread starts makes the port known here. The wait below keeps the client
    // from being pointed at a server that does not run yet.
    port = peer.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { peer.listen_after_bind(); });
    while (!peer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    UseServer("http://127.0.0.1:" + std::to_string(port) + "/");  // a trailing "/" is dropped
  }
  void TearDown() override {
    // The client and its transport go before the server they talk to. The join has to follow stop,
    // which is what makes listen_after_bind return.
    DestroySdk();
    platform::HttpClient::Install(nullptr);
    peer.stop();
    thread.join();
    RedeemClientTest::TearDown();
  }

  httplib::Server peer;
  int port = 0;
  std::thread thread;
  Seen seen;
};

TEST_F(IndependentPeerTest, SpeaksTheWireExactly) {
  CreateSdk();
  bool opened = false;
  JexApi::Init(
      Info(), [&](const JexConfig&) { opened = true; }, nullptr);
  // Waits for two separate answers: the callback shows that the configuration arrived, and the day
  // count that the clock did.
  ASSERT_TRUE(RunUntil([&] { return opened && JexApi::GetDayActive() == 1; }, 60));

  // 120.25 has an exact binary form, so the amount can be compared below as a double without a
  // tolerance.
  JexStore::SetFloat("cash_amount_PayPal", 120.25f);
  std::optional<std::string> reviewId;
  JexApi::SendReviewByItem(
      "player@example.com", "pp-account", *JexApi::GetJexItemByIndex("PayPal", 0),
      [&](const std::string& id, int) { reviewId = id; }, nullptr);
  ASSERT_TRUE(RunUntil([&] { return reviewId.has_value(); }, 60));
  EXPECT_EQ(reviewId, "peer-1");

  std::lock_guard lock(seen.mutex);
  EXPECT_NE(std::find(seen.lines.begin(), seen.lines.end(), "POST /mulitConfigV2_1 text/plain"),
            seen.lines.end());
  EXPECT_NE(std::find(seen.lines.begin(), seen.lines.end(), "POST /submitV2_1 text/plain"), seen.lines.end());
  // The clock request has no content type, so its line ends with the separating space.
  EXPECT_NE(std::find(seen.lines.begin(), seen.lines.end(), "GET /timestamp "), seen.lines.end());
  EXPECT_TRUE(seen.timestampBody.empty());

  ASSERT_TRUE(seen.configRequest.is_object());
  EXPECT_EQ(Keys(seen.configRequest), (std::vector<std::string>{"gameId", "system", "packageName", "deviceId",
                                                                "idfa", "channel", "appVersion"}));
  // The request format wants text throughout here, while the amounts in cashInfo must be real JSON
  // numbers.
  for (auto& value : seen.configRequest) EXPECT_TRUE(value.is_string());
  EXPECT_EQ(seen.configRequest["system"], "android");

  const ordered& s = seen.submitRequest;
  ASSERT_TRUE(s.is_object());
  EXPECT_EQ(Keys(s), (std::vector<std::string>{"gameId", "packageName", "system", "deviceId", "idfa",
                                               "cashInfo", "achievement"}));
  EXPECT_EQ(Keys(s["cashInfo"]), (std::vector<std::string>{"amount", "paypalAccount", "email", "itemName",
                                                           "itemValue", "itemCurrency"}));
  EXPECT_TRUE(s["cashInfo"]["amount"].is_number());
  EXPECT_EQ(s["cashInfo"]["amount"].get<double>(), 120.25);
  EXPECT_TRUE(s["cashInfo"]["itemValue"].is_number());
  EXPECT_EQ(s["cashInfo"]["email"], "player@example.com");
  EXPECT_EQ(s["cashInfo"]["paypalAccount"], "pp-account");
  EXPECT_EQ(s["achievement"]["JEX_active_day"], "1");
  for (auto& value : s["achievement"]) EXPECT_TRUE(value.is_string());
  // The accepted answer took the item's value off the balance: 120.25 - 100 = 20.25.
  EXPECT_FLOAT_EQ(JexApi::GetCash("PayPal"), 20.25f);
}
