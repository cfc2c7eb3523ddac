#pragma once
// A server with its console on a free loopback port over either store, on a virtual clock, with an
// admin and a reviewer; a client that keeps its cookies like a browser and reads each page's form
// token; submissions made through the game's own exchange.
#include <httplib.h>

#include <atomic>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "console_store.h"
#include "redeem_server.h"
#include "store_fixture.h"

namespace servertest {

inline constexpr const char* kAdmin = "ada";
inline constexpr const char* kReviewer = "rex";
inline constexpr const char* kPassword = "correct horse battery";

class ConsoleClient {
 public:
  struct Answer {
    int status = 0;
    std::string body;
    httplib::Headers headers;
    std::string Header(const std::string& name) const;
  };

  explicit ConsoleClient(std::string url) : _url(std::move(url)) {}
  Answer Get(const std::string& path);
  // `form` as sent; the token is added only by PostForm.
  Answer Post(const std::string& path, const httplib::Params& form);
  // `form` with the CSRF token of the last page seen.
  Answer PostForm(const std::string& path, httplib::Params form);
  // GET /login, then POST it; the answer of the POST.
  Answer SignIn(const std::string& name, const std::string& password);
  // The CSRF token of the last page seen.
  const std::string& Csrf() const { return _csrf; }
  std::map<std::string, std::string>& Cookies() { return _cookies; }

 private:
  Answer Take(const httplib::Result& result);

  std::string _url;
  std::map<std::string, std::string> _cookies;
  std::string _csrf;
};

class ConsoleTest : public StoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Another server with a console on the same store (a second instance behind a balancer).
  std::unique_ptr<redeemserver::RedeemServer> LaunchInstance();
  ConsoleClient Client() const { return ConsoleClient(server->ConsoleUrl()); }
  ConsoleClient SignedIn(const std::string& name);
  void AddOperator(const std::string& name, redeemserver::OperatorRole role);
  // Stores a submission through the game's exchange; its review id (empty, with a failure, if refused).
  std::string Submit(const nlohmann::json& body);
  // A valid submission body from `deviceId` for the sample document's first item.
  nlohmann::json Body(const std::string& deviceId, const std::string& account = "payee@example.com");
  void Advance(int64_t seconds) { nowMillis += seconds * 1000; }

  redeemserver::ServerOptions options;
  std::unique_ptr<redeemserver::RedeemServer> server;
  std::unique_ptr<redeemserver::ConsoleStore> console;
  std::shared_ptr<std::atomic<int64_t>> clock = std::make_shared<std::atomic<int64_t>>(int64_t{1798761600} *
                                                                                       1000);
  std::atomic<int64_t>& nowMillis = *clock;
};

}  // namespace servertest
