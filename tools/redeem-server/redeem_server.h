#pragma once
// The reference redeem server: serves the configuration document, the clock, and takes redemption
// submissions, speaking the redeem client's wire format (AES-128-ECB + Base64 POST bodies).
// Every request is checked (size, cipher, JSON shape); a bad one gets an error status.
#include <atomic>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <thread>

#include "console_options.h"
#include "fault_mode.h"
#include "store_timeouts.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace redeemserver {

class ConsoleServer;
class Metrics;
class StrictHttpServer;
class SubmissionStore;

struct ServerOptions {
  std::string bindAddress = "127.0.0.1";
  int port = 0;                       // 0: any free port
  std::string configPath;             // the configuration document (JSON)
  bool configFromDatabase = false;    // serve the document kept in the database instead
  std::string database = ":memory:";  // SQLite file or postgresql:// URL
  int databaseConnections = 8;        // PostgreSQL connections shared by the workers
  StoreTimeouts databaseTimeouts;
  // A submission not committed this long after its request began is rolled back and answered 503:
  // well under the client's 15 s, so a client that gave up never has it stored.
  double submitDeadlineSeconds = 10.0;
  std::string key;               // the 16-character transport key
  int submissionsPerDevice = 5;  // accepted submissions per device id
  size_t maxBodyBytes = size_t{256} * 1024;
  // Workers serve whole requests only; the connections waiting for one are watched by one thread.
  // A connection is dropped after `idleSeconds` without a request, or `requestSeconds` after a
  // request began without it having arrived whole (answered 408). At `maxConnections` held, the
  // one idle longest is dropped to take a new one.
  int workers = 128;
  int idleSeconds = 3;
  int requestSeconds = 5;
  int maxConnections = 1024;
  double slowSeconds = 20.0;     // delay of the "slow" fault
  bool controlEndpoint = false;  // POST /control/fault from loopback peers
  FaultMode fault = FaultMode::None;
  // Folder of the browser game's page, served under / beside the endpoints (one origin); empty: none.
  std::string webRoot;
  // Prometheus scrape endpoint GET /metrics on a port of its own; -1: none, 0: any free port.
  std::string metricsBind = "127.0.0.1";
  int metricsPort = -1;
  // The server's clock in milliseconds since 1970 (the clock endpoint and submission times); empty:
  // the system clock. A simulation on a virtual clock sets its own.
  std::function<int64_t()> nowMillis;
  ConsoleOptions console;  // the operators' console on a port of its own
};

class RedeemServer {
 public:
  explicit RedeemServer(ServerOptions options);
  ~RedeemServer();
  RedeemServer(const RedeemServer&) = delete;
  RedeemServer& operator=(const RedeemServer&) = delete;

  // Checks the options, loads the document and binds. False (with `error`) when it cannot serve.
  bool Start(std::string* error);
  // Serves on a thread of its own (after Start).
  void RunInBackground();
  // Serves on the calling thread until Stop; false when serving failed.
  bool Run();
  void Stop();

  int Port() const { return _port; }
  std::string BaseUrl() const;
  // The metrics address, empty without one.
  std::string MetricsUrl() const;
  // The console's address, empty without one.
  std::string ConsoleUrl() const;
  void SetFault(FaultMode fault) { _fault = fault; }
  SubmissionStore& Database() { return *_db; }

 private:
  // Sets up the HTTP server (workers, time-outs, routes) and binds it.
  bool Bind(std::string* error);
  bool BindMetrics(std::string* error);
  bool BindConsole(std::string* error);
  bool LoadDocument(std::string* error);
  void Route();
  void ServeWebRoot();
  // Routes POST or GET `path` to `handler`, which answers and names the outcome for the metrics.
  template <typename Handler>
  void Serve(const char* method, const std::string& path, const std::string& endpoint, Handler handler);
  // Answers 405 (with the allowed methods) for every method but `own` ("GET" or "POST") on a path.
  void RefuseOtherMethods(const std::string& path, const std::string& own);
  // True when a fault answered the request already.
  bool ApplyFault(httplib::Response& res, bool encrypted);
  std::string HandleConfig(const httplib::Request& req, httplib::Response& res);
  std::string HandleSubmit(const httplib::Request& req, httplib::Response& res);
  std::string HandleTimestamp(httplib::Response& res);
  int64_t NowMillis() const;
  std::string HandleReady(httplib::Response& res);
  void HandleControl(const httplib::Request& req, httplib::Response& res);
  void Reply(httplib::Response& res, const std::string& text);
  static void BadRequest(httplib::Response& res, int status, const std::string& message);

  ServerOptions _options;
  std::unique_ptr<StrictHttpServer> _server;
  std::unique_ptr<SubmissionStore> _db;
  std::unique_ptr<Metrics> _metrics;
  std::unique_ptr<httplib::Server> _metricsServer;
  std::thread _metricsThread;
  std::unique_ptr<ConsoleServer> _console;
  std::thread _consoleThread;
  int _metricsPort = -1;
  std::string _document;
  std::unique_ptr<nlohmann::json> _parsedDocument;
  std::atomic<FaultMode> _fault;
  int _port = 0;
  std::thread _thread;
};

}  // namespace redeemserver
