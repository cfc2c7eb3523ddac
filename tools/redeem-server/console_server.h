#pragma once
// The operators' console: server-rendered pages on a port of their own (loopback by default) to
// review the queue of submissions, mark them paid or refused, read the audit trail and the
// configuration in force. Every page but the sign-in needs a session (a random token in an
// HttpOnly, SameSite=Strict cookie, kept in the database as its digest, with an expiry there);
// every form carries the session's CSRF token; sign-in attempts are limited per name and address.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console_options.h"
#include "console_view.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace redeemserver {

class ConsoleStore;
class SubmissionStore;

class ConsoleServer {
 public:
  // What the server knows that the console shows.
  struct Context {
    std::string document;                                       // the configuration document served
    std::vector<CatalogueItem> catalogue;                       // its items, for the signals
    std::vector<std::pair<std::string, std::string>> settings;  // the server's settings, shown read-only
    std::function<int64_t()> nowSeconds;
  };

  ConsoleServer(ConsoleOptions options, SubmissionStore& store, std::unique_ptr<ConsoleStore> console,
                Context context);
  ~ConsoleServer();
  ConsoleServer(const ConsoleServer&) = delete;
  ConsoleServer& operator=(const ConsoleServer&) = delete;

  bool Bind(std::string* error);
  // Serves until Stop; false when serving failed.
  bool Listen();
  bool Running() const;
  void Stop();
  std::string Url() const;

  static std::vector<CatalogueItem> CatalogueOf(const std::string& document);

 private:
  enum class Need { Nobody, Operator, Admin };
  struct Visit;
  using Handler = void (ConsoleServer::*)(Visit&);

  void Route();
  void On(const char* method, const char* path, Need need, Handler handler);
  // Finds the session and checks the form's token and the role; false (answered) when refused.
  bool Admit(Visit& visit, Need need);
  std::string PeerAddress(const httplib::Request& req) const;
  std::string Cookie(const std::string& name, const std::string& value, int maxAge,
                     const std::string& path) const;
  void Html(Visit& visit, int status, const std::string& page);
  AuditEntry AuditOf(const Visit& visit, const std::string& action, const std::string& reviewId,
                     const std::string& detail) const;
  FraudSignals Signals();

  void Stylesheet(Visit& visit);
  void LoginForm(Visit& visit);
  void Login(Visit& visit);
  void Logout(Visit& visit);
  void Home(Visit& visit);
  void Queue(Visit& visit);
  void ShowSubmission(Visit& visit);
  // A submission's page with its neighbours and signals; `revealed`: the account in full.
  void ShowStored(Visit& visit, StoredSubmission stored, bool revealed);
  void Reveal(Visit& visit);
  void Decide(Visit& visit);
  void AuditTrail(Visit& visit);
  void Configuration(Visit& visit);
  void SaveSettings(Visit& visit);
  void Operators(Visit& visit);
  void AddOperator(Visit& visit);
  void Export(Visit& visit);

  ConsoleOptions _options;
  SubmissionStore& _store;
  std::unique_ptr<ConsoleStore> _console;
  Context _context;
  std::unique_ptr<httplib::Server> _server;
  int _port = -1;
};

}  // namespace redeemserver
