#include "redeem_server.h"

#include <httplib.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>

#include "console_server.h"
#include "console_store.h"
#include "exception_text.h"
#include "http_listener.h"
#include "json_fields.h"
#include "metrics.h"
#include "platform/core/log.h"
#include "platform/net/aes128_ecb.h"
#include "platform/net/base64.h"
#include "strict_http_server.h"
#include "submission_request.h"
#include "submission_store.h"

namespace redeemserver {
namespace {

using nlohmann::json;

constexpr size_t kReservedDescriptors = 64;
// A new review id that another instance took already is drawn again, this many times at most.
constexpr int kReviewIdAttempts = 3;
// What a 503 tells the client to wait before it tries again.
constexpr int kRetryAfterSeconds = 2;

int64_t SystemMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The generator is shared by the request threads and is not thread-safe, hence the mutex. The
// number is written in hex without padding (255 would give "rvff"). Nothing here checks that an id
// is new; the store reports a taken one.
std::string NewReviewId() {
  static std::mutex mutex;
  static std::mt19937_64 generator(std::random_device{}());
  std::lock_guard lock(mutex);
  std::ostringstream id;
  id << "rv" << std::hex << generator();
  return id.str();
}

bool IsLoopback(const std::string& address) {
  return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1";
}

// The document's redeemable items: currency + name -> price.
bool ItemExists(const json& document, const std::string& currency, const std::string& name, double value) {
  const json* currencies = nullptr;
  if (document.contains("data") && document["data"].contains("mulit_currency"))
    currencies = &document["data"]["mulit_currency"];
  // A document without a currency list offers no items, so each lookup answers false.
  if (!currencies || !currencies->is_array()) return false;
  for (const auto& block : *currencies) {
    if (block.value("currency", "") != currency || !block.contains("item_configs")) continue;
    for (const auto& item : block["item_configs"]) {
      if (item.value("item_name", "") != name) continue;
      // Prices are strings in the document. A missing one becomes NaN, whose comparison below is
      // false, so such an item matches no value.
      double price = std::strtod(item.value("value", "nan").c_str(), nullptr);
      // Allows for rounding on the client: for a price of "5", 5.0004 matches and 5.01 does not.
      // Without a match the search goes on, since a name may be listed at several prices.
      if (std::abs(price - value) < 1e-3) return true;
    }
  }
  return false;
}

// A whole-balance redemption ("AllAmount") is made on the spot by the client, so the document
// does not list it: it must be in a currency the document has, and worth no more than the
// currency's dearest item (a balance above that was never earned under the document's rules).
bool WholeBalanceAllowed(const json& document, const std::string& currency, double value) {
  const json* currencies = nullptr;
  if (document.contains("data") && document["data"].contains("mulit_currency"))
    currencies = &document["data"]["mulit_currency"];
  if (!currencies || !currencies->is_array() || !std::isfinite(value)) return false;
  double dearest = 0;
  for (const auto& block : *currencies) {
    if (!block.is_object() || block.value("currency", "") != currency || !block.contains("item_configs"))
      continue;
    for (const auto& item : block["item_configs"])
      if (item.is_object())
        dearest = std::max(dearest, std::strtod(item.value("value", "0").c_str(), nullptr));
  }
  return value <= dearest + 1e-3;
}

// The currencies the document offers items in.
std::set<std::string> CurrenciesOf(const json& document) {
  // Checks types at each level, because this runs during Start, where no exception handler of the
  // HTTP server would catch a JSON type error.
  std::set<std::string> currencies;
  if (!document.contains("data") || !document["data"].contains("mulit_currency")) return currencies;
  const json& blocks = document["data"]["mulit_currency"];
  if (!blocks.is_array()) return currencies;
  for (const auto& block : blocks)
    if (block.is_object() && block.contains("currency") && block["currency"].is_string())
      currencies.insert(block["currency"].get<std::string>());
  return currencies;
}

std::string UrlOf(const std::string& address, int port) {
  std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
  return "http://" + host + ":" + std::to_string(port);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  // The steady clock does not jump when the system time is corrected, so a duration cannot come
  // out negative.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// _fault is read from _options, as the parameter has been moved from by then.
RedeemServer::RedeemServer(ServerOptions options) : _options(std::move(options)), _fault(_options.fault) {}

RedeemServer::~RedeemServer() { Stop(); }

// Uses the port actually bound, so it is meaningful only after Start; with port 0 in the options
// it shows the one the system chose.
std::string RedeemServer::BaseUrl() const { return UrlOf(_options.bindAddress, _port); }

std::string RedeemServer::MetricsUrl() const {
  return _metricsPort < 0 ? "" : UrlOf(_options.metricsBind, _metricsPort) + "/metrics";
}

bool RedeemServer::Start(std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (_options.key.size() != platform::Aes128Ecb::kKeyBytes)
    return fail("the transport key must be 16 characters");
  if (_options.workers < 1 || _options.idleSeconds < 1 || _options.requestSeconds < 1 ||
      _options.maxConnections < 1)
    return fail("workers, connections, idle and request seconds must be at least 1");
  if (_options.databaseConnections < 1) return fail("the database needs at least 1 connection");
  if (!(_options.submitDeadlineSeconds > 0)) return fail("the submission deadline must be positive");
  try {
    _db = SubmissionStore::Open(_options.database, SubmissionStore::Access::ReadWrite,
                                _options.databaseConnections, _options.databaseTimeouts);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  if (!LoadDocument(error)) return false;
  _metrics = std::make_unique<Metrics>();
  _metrics->SetCurrencies(CurrenciesOf(*_parsedDocument));
  return Bind(error) && BindMetrics(error) && BindConsole(error);
}

std::string RedeemServer::ConsoleUrl() const { return _console ? _console->Url() : ""; }

bool RedeemServer::BindConsole(std::string* error) {
  if (_options.console.port < 0) return true;
  if (_options.database == ":memory:") {
    if (error) *error = "the console needs the submissions in a file or in PostgreSQL (--db)";
    return false;
  }
  ConsoleServer::Context context;
  context.document = _document;
  context.catalogue = ConsoleServer::CatalogueOf(_document);
  context.settings = {
      {"configuration document", _options.configFromDatabase ? "kept in the database" : _options.configPath},
      {"store", SubmissionStore::Redacted(_options.database)},
      {"submissions per device", std::to_string(_options.submissionsPerDevice)},
      {"session length", std::to_string(_options.console.sessionSeconds) + " s"},
      {"session idle limit", std::to_string(_options.console.idleSeconds) + " s"},
      {"failed sign-ins allowed", std::to_string(_options.console.failuresPerName) + " per name, " +
                                      std::to_string(_options.console.failuresPerAddress) +
                                      " per address in " +
                                      std::to_string(_options.console.attemptWindowSeconds) + " s"},
  };
  context.nowSeconds = [this] { return NowMillis() / 1000; };
  try {
    auto store = std::make_unique<ConsoleStore>(SqlLink::Open(_options.database, 2));
    _console = std::make_unique<ConsoleServer>(_options.console, *_db, std::move(store), std::move(context));
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  return _console->Bind(error);
}

// Keeps the document twice: the text is sent to clients unchanged, the parsed form serves the item
// lookups. It is read once, so a changed file or database entry takes effect at the next Start.
bool RedeemServer::LoadDocument(std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (_options.configFromDatabase) {
    auto stored = _db->Document();
    if (!stored) return fail("the database holds no configuration document (redeem-server admin put-config)");
    _document = *stored;
  } else {
    std::ifstream in(_options.configPath, std::ios::binary);
    if (!in) return fail("cannot read the configuration document " + _options.configPath);
    std::stringstream text;
    text << in.rdbuf();
    _document = text.str();
  }
  // With false as the last argument bad JSON gives a discarded value and no exception, which the
  // check below turns into an error text.
  _parsedDocument = std::make_unique<json>(json::parse(_document, nullptr, false));
  if (_parsedDocument->is_discarded() || !_parsedDocument->is_object() ||
      !_parsedDocument->contains("isSuccess"))
    return fail("the configuration document is not a JSON object with isSuccess");
  return true;
}

// A negative port switches the metrics off, 0 lets the system pick one, and another value must be
// free.
bool RedeemServer::BindMetrics(std::string* error) {
  if (_options.metricsPort < 0) return true;
  _metricsServer = std::make_unique<httplib::Server>();
  // A server of its own with two threads, so a scrape is answered even while all request workers
  // are busy. The library owns the pool returned here.
  _metricsServer->new_task_queue = [] { return new httplib::ThreadPool(2); };
  _metricsServer->set_keep_alive_timeout(_options.idleSeconds);
  _metricsServer->set_read_timeout(_options.idleSeconds, 0);
  _metricsServer->Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(_metrics->Text(), "text/plain; version=0.0.4");
  });
  const std::string& bind = _options.metricsBind;
  _metricsPort = _options.metricsPort == 0
                     ? _metricsServer->bind_to_any_port(bind)
                     : (_metricsServer->bind_to_port(bind, _options.metricsPort) ? _options.metricsPort : -1);
  if (_metricsPort > 0) return true;
  if (error) *error = "cannot bind the metrics port " + bind + ":" + std::to_string(_options.metricsPort);
  return false;
}

bool RedeemServer::Bind(std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  ConnectionHub::Limits limits;
  limits.maxConnections = static_cast<size_t>(_options.maxConnections);
  // Each connection is a descriptor; the database, the files and the listener need some too.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY &&
      files.rlim_cur < limits.maxConnections + kReservedDescriptors) {
    limits.maxConnections = files.rlim_cur > 2 * kReservedDescriptors ? files.rlim_cur - kReservedDescriptors
                                                                      : files.rlim_cur / 2;
    platform::Log::Info("redeem-server: holding at most " + std::to_string(limits.maxConnections) +
                        " connections (the open-files limit)");
  }
  limits.idle = std::chrono::seconds(_options.idleSeconds);
  limits.request = std::chrono::seconds(_options.requestSeconds);
  limits.write = std::chrono::seconds(_options.idleSeconds);
  limits.maxBody = _options.maxBodyBytes;
  limits.workers = _options.workers;
  _server = std::make_unique<StrictHttpServer>(limits);
  _server->set_payload_max_length(_options.maxBodyBytes);
  // Headers and body go out as separate writes; without this each answer waits for the peer's
  // delayed acknowledgement.
  _server->set_tcp_nodelay(true);
  Route();
  _port = HttpListener::Bind(*_server, _options.bindAddress, _options.port);
  if (_port <= 0) return fail("cannot bind " + _options.bindAddress + ":" + std::to_string(_options.port));
  return true;
}

void RedeemServer::RunInBackground() {
  if (_console) _consoleThread = std::thread([this]() { _console->Listen(); });
  if (_metricsServer) _metricsThread = std::thread([this]() { _metricsServer->listen_after_bind(); });
  _thread = std::thread([this]() { _server->listen_after_bind(); });
  // Every port listening before Stop can come: a stop that ran before a thread's listen would leave
  // that thread waiting for a connection forever.
  while (!_server->is_running() || (_console && !_console->Running()) ||
         (_metricsServer && !_metricsServer->is_running()))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool RedeemServer::Run() {
  if (_console) _consoleThread = std::thread([this]() { _console->Listen(); });
  if (_metricsServer) _metricsThread = std::thread([this]() { _metricsServer->listen_after_bind(); });
  bool served = _server->listen_after_bind();
  // Stop may come from a signal handler, which must not wait for a thread: the connections and the
  // metrics end here.
  _server->Shutdown();
  if (_metricsServer) _metricsServer->stop();
  if (_metricsThread.joinable()) _metricsThread.join();
  if (_console) _console->Stop();
  if (_consoleThread.joinable()) _consoleThread.join();
  return served;
}

void RedeemServer::Stop() {
  if (_server) _server->stop();
  if (_metricsServer) _metricsServer->stop();
  if (_console) _console->Stop();
  if (!_thread.joinable()) return;
  _thread.join();
  _server->Shutdown();
  if (_metricsThread.joinable()) _metricsThread.join();
  if (_consoleThread.joinable()) _consoleThread.join();
}

template <typename Handler>
void RedeemServer::Serve(const char* method, const std::string& path, const std::string& endpoint,
                         Handler handler) {
  // Captures copies of `endpoint` and `handler`, because the library keeps this function long
  // after Serve has returned.
  auto timed = [this, endpoint, handler](const httplib::Request& req, httplib::Response& res) {
    auto start = std::chrono::steady_clock::now();
    std::string outcome = handler(req, res);
    // Reached when the handler returns. One that throws goes to the exception handler and is not
    // counted. The time covers the handler's work, including the pause of a slow fault.
    _metrics->Record(endpoint, outcome, SecondsSince(start));
  };
  if (std::string(method) == "GET")
    _server->Get(path, timed);
  else
    _server->Post(path, timed);
  RefuseOtherMethods(path, method);
}

// The page's files as they are; the library keeps paths inside the folder. A page update must reach
// the next load, so nothing is cached without asking.
void RedeemServer::ServeWebRoot() {
  _server->set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  _server->set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
  _server->set_file_extension_and_mimetype_mapping("ttf", "font/ttf");
  _server->set_file_extension_and_mimetype_mapping("ttc", "font/collection");
  _server->set_mount_point("/", _options.webRoot, {{"Cache-Control", "no-cache"}});
}

void RedeemServer::Route() {
  Serve("POST", "/mulitConfigV2_1", "config", [this](const httplib::Request& req, httplib::Response& res) {
    return ApplyFault(res, true) ? std::string("fault") : HandleConfig(req, res);
  });
  Serve("POST", "/submitV2_1", "submit", [this](const httplib::Request& req, httplib::Response& res) {
    return ApplyFault(res, true) ? std::string("fault") : HandleSubmit(req, res);
  });
  Serve("GET", "/timestamp", "timestamp", [this](const httplib::Request&, httplib::Response& res) {
    return ApplyFault(res, false) ? std::string("fault") : HandleTimestamp(res);
  });
  // Probes for a load balancer: the process answers; the process and its database answer.
  Serve("GET", "/healthz", "healthz", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("ok\n", "text/plain");
    return std::string("ok");
  });
  Serve("GET", "/readyz", "readyz",
        [this](const httplib::Request&, httplib::Response& res) { return HandleReady(res); });
  if (!_options.webRoot.empty()) ServeWebRoot();
  if (_options.controlEndpoint) {
    _server->Post("/control/fault",
                  [this](const httplib::Request& req, httplib::Response& res) { HandleControl(req, res); });
    RefuseOtherMethods("/control/fault", "POST");
  }
  _server->set_exception_handler(
      [](const httplib::Request& req, httplib::Response& res, const std::exception_ptr& error) {
        platform::Log::Error("redeem-server: " + req.method + " " + req.path +
                             " failed: " + ExceptionText(error));
        BadRequest(res, 500, "internal error");
      });
}

// Without these handlers the library would answer 404 for a known path with the wrong method. For
// a POST path a HEAD request is refused as well, through the GET handler registered here.
void RedeemServer::RefuseOtherMethods(const std::string& path, const std::string& own) {
  std::string allowed = own == "GET" ? "GET, HEAD" : own;  // HEAD is served by the GET handler
  auto refuse = [allowed](const httplib::Request&, httplib::Response& res) {
    res.set_header("Allow", allowed);
    BadRequest(res, 405, "method not allowed; use " + allowed);
  };
  if (own != "GET") _server->Get(path, refuse);
  if (own != "POST") _server->Post(path, refuse);
  _server->Put(path, refuse);
  _server->Patch(path, refuse);
  _server->Delete(path, refuse);
  _server->Options(path, refuse);
}

// True means the answer is already written and the handler must not run; false lets the request go
// on.
bool RedeemServer::ApplyFault(httplib::Response& res, bool encrypted) {
  switch (_fault.load()) {
    case FaultMode::Http500: BadRequest(res, 500, "fault: http500"); return true;
    case FaultMode::Slow:
      // Holds the worker for the whole pause, then lets the normal answer follow.
      std::this_thread::sleep_for(std::chrono::duration<double>(_options.slowSeconds));
      return false;
    case FaultMode::Garbage:
      // Broken in the way each client would notice: text that is not Base64 where a cipher is
      // expected, JSON cut short elsewhere.
      res.set_content(encrypted ? "%%% not base64 %%%" : "{\"timestamp\":", "text/plain");
      return true;
    // Not handled here, since a refusal is a well-formed encrypted answer; HandleConfig and
    // HandleSubmit give it once the request has been read.
    case FaultMode::Refuse:
    case FaultMode::None: break;
  }
  return false;
}

// Serves other error statuses too (403, 405, 500, 503). The text goes out unencrypted, unlike the
// answers from Reply.
void RedeemServer::BadRequest(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(message, "text/plain");
}

// Encrypts first and encodes second, the reverse of DecryptBody. The status is left alone, so a
// refusal sent this way still counts as a success in HTTP terms.
void RedeemServer::Reply(httplib::Response& res, const std::string& text) {
  auto cipher = platform::Aes128Ecb::Encrypt(text, _options.key);
  if (!cipher) return BadRequest(res, 500, "cannot encrypt the answer");
  res.set_content(platform::Base64::Encode(*cipher), "text/plain");
}

namespace {

// The decrypted text of a POST body; none (and an error status on `res`) otherwise.
std::optional<std::string> DecryptBody(const httplib::Request& req, httplib::Response& res,
                                       const std::string& key) {
  auto cipher = platform::Base64::Decode(req.body);
  // Bad Base64 and a failed decryption end in the same 400, so the client does not learn which
  // step failed.
  std::optional<std::string> plain = cipher ? platform::Aes128Ecb::Decrypt(*cipher, key) : std::nullopt;
  if (!plain) {
    res.status = 400;
    res.set_content("the body does not decrypt", "text/plain");
  }
  return plain;
}

// The decrypted JSON object of a POST body; none (and an error status on `res`) otherwise.
std::optional<json> ReadBody(const httplib::Request& req, httplib::Response& res, const std::string& key) {
  const std::optional<std::string> plain = DecryptBody(req, res, key);
  if (!plain) return std::nullopt;
  json body = json::parse(*plain, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    res.status = 400;
    res.set_content("the body is not a JSON object", "text/plain");
    return std::nullopt;
  }
  return body;
}

}  // namespace

// Checks the request in full before answering, so even under the refuse fault a malformed one gets
// a 400.
std::string RedeemServer::HandleConfig(const httplib::Request& req, httplib::Response& res) {
  auto body = ReadBody(req, res, _options.key);
  if (!body) return "bad_request";
  if (!HasStrings(*body, {"gameId", "system", "packageName", "deviceId", "idfa", "channel", "appVersion"})) {
    BadRequest(res, 400, "the configuration request lacks a field");
    return "bad_request";
  }
  if (_fault.load() == FaultMode::Refuse) {
    Reply(res, R"({"isSuccess":false})");
    return "refused";
  }
  Reply(res, _document);
  return "ok";
}

std::string RedeemServer::HandleSubmit(const httplib::Request& req, httplib::Response& res) {
  const auto commitBy = StrictHttpServer::RequestBegan() +
                        std::chrono::duration_cast<SubmissionStore::Clock::duration>(
                            std::chrono::duration<double>(_options.submitDeadlineSeconds));
  const std::optional<std::string> plain = DecryptBody(req, res, _options.key);
  if (!plain) return "bad_request";
  std::string why;
  std::optional<Submission> read = SubmissionRequest::Read(*plain, &why);
  if (!read) {
    BadRequest(res, 400, why);
    return "bad_request";
  }
  Submission& s = *read;
  auto refuse = [this, &res](const std::string& message) {
    json answer = {{"isSuccess", false}, {"msg", message}};
    Reply(res, answer.dump());
    return std::string("refused");
  };
  if (_fault.load() == FaultMode::Refuse) return refuse("refused by the fault switch");
  if (s.deviceId.empty()) return refuse("no device id");
  if (s.email.empty() && s.account.empty()) return refuse("no account");
  if (!(s.itemValue > 0) || s.amount + 1e-4 < s.itemValue) return refuse("balance too low");
  // An item the document no longer offers takes no new row (a limit of 0), but a repeat of one
  // stored while it was offered still gets its first answer: the store looks for the repeat first.
  const bool offered = s.itemName == "AllAmount"
                           ? WholeBalanceAllowed(*_parsedDocument, s.itemCurrency, s.itemValue)
                           : ItemExists(*_parsedDocument, s.itemCurrency, s.itemName, s.itemValue);
  s.createdSeconds = NowMillis() / 1000;
  auto result = SubmissionStore::InsertResult::DuplicateReview;
  for (int attempt = 0;
       attempt < kReviewIdAttempts && result == SubmissionStore::InsertResult::DuplicateReview; ++attempt) {
    s.reviewId = NewReviewId();
    result = _db->InsertWithinLimit(s, offered ? _options.submissionsPerDevice : 0, commitBy, &s);
  }
  switch (result) {
    case SubmissionStore::InsertResult::LimitReached: return refuse(offered ? "limit" : "unknown item");
    case SubmissionStore::InsertResult::Busy:
      // Nothing was stored; the client's own retry (or the player's) may send it again.
      res.set_header("Retry-After", std::to_string(kRetryAfterSeconds));
      BadRequest(res, 503, "the store is busy; try again later");
      return "busy";
    case SubmissionStore::InsertResult::DuplicateReview:
    case SubmissionStore::InsertResult::Failed:
      platform::Log::Error("redeem-server: a submission from " + s.deviceId + " could not be stored");
      BadRequest(res, 500, "cannot store the submission");
      return "error";
    case SubmissionStore::InsertResult::Repeated:
    case SubmissionStore::InsertResult::Stored: break;
  }
  const bool repeated = result == SubmissionStore::InsertResult::Repeated;
  if (!repeated) _metrics->AddAccepted(s.itemCurrency, s.itemValue);
  json answer = {{"isSuccess", true}, {"data", {{"reviewId", s.reviewId}, {"timestamp", s.createdSeconds}}}};
  Reply(res, answer.dump());
  return repeated ? "repeated" : "accepted";
}

// The options may supply a clock; without one the system time is used.
int64_t RedeemServer::NowMillis() const { return _options.nowMillis ? _options.nowMillis() : SystemMillis(); }

std::string RedeemServer::HandleTimestamp(httplib::Response& res) {
  // Plain JSON in milliseconds, while the timestamp in a submission's answer is in seconds:
  // 1700000000123 here is 1700000000 there.
  res.set_content("{\"timestamp\":" + std::to_string(NowMillis()) + "}", "application/json");
  return "ok";
}

std::string RedeemServer::HandleReady(httplib::Response& res) {
  if (_db->CanWrite()) {
    res.set_content("ready\n", "text/plain");
    return "ok";
  }
  BadRequest(res, 503, "the database does not take writes");
  return "unavailable";
}

void RedeemServer::HandleControl(const httplib::Request& req, httplib::Response& res) {
  if (!IsLoopback(req.remote_addr)) return BadRequest(res, 403, "control only from this machine");
  auto mode = ParseFaultMode(req.body);
  if (!mode) return BadRequest(res, 400, "unknown fault; use none, http500, slow, garbage or refuse");
  // Applies to requests that read the switch from now on; one already past its check finishes as
  // it began.
  _fault = *mode;
  res.set_content(FaultModeName(*mode), "text/plain");
}

}  // namespace redeemserver
