#include "redeem_server.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/net/aes128_ecb.h"
#include "platform/net/base64.h"
#include "submission_db.h"

namespace redeemserver {
namespace {

using nlohmann::json;

int64_t NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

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

// Shape checks: the fields the client sends, with their JSON types.
bool HasStrings(const json& object, std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (!object.contains(key) || !object[key].is_string()) return false;
  return true;
}

bool IsStringMap(const json& object) {
  if (!object.is_object()) return false;
  for (const auto& item : object.items())
    if (!item.value().is_string()) return false;
  return true;
}

// The document's redeemable items: currency + name -> price.
bool ItemExists(const json& document, const std::string& currency, const std::string& name, double value) {
  const json* currencies = nullptr;
  if (document.contains("data") && document["data"].contains("mulit_currency"))
    currencies = &document["data"]["mulit_currency"];
  if (!currencies || !currencies->is_array()) return false;
  for (const auto& block : *currencies) {
    if (block.value("currency", "") != currency || !block.contains("item_configs")) continue;
    for (const auto& item : block["item_configs"]) {
      if (item.value("item_name", "") != name) continue;
      double price = std::strtod(item.value("value", "nan").c_str(), nullptr);
      if (std::abs(price - value) < 1e-3) return true;
    }
  }
  return false;
}

}  // namespace

RedeemServer::RedeemServer(ServerOptions options) : _options(std::move(options)), _fault(_options.fault) {}

RedeemServer::~RedeemServer() { Stop(); }

std::string RedeemServer::BaseUrl() const {
  std::string host = _options.bindAddress.find(':') != std::string::npos ? "[" + _options.bindAddress + "]" : _options.bindAddress;
  return "http://" + host + ":" + std::to_string(_port);
}

bool RedeemServer::Start(std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (_options.key.size() != platform::Aes128Ecb::kKeyBytes) return fail("the transport key must be 16 characters");
  std::ifstream in(_options.configPath, std::ios::binary);
  if (!in) return fail("cannot read the configuration document " + _options.configPath);
  std::stringstream text;
  text << in.rdbuf();
  _document = text.str();
  _parsedDocument = std::make_unique<json>(json::parse(_document, nullptr, false));
  if (_parsedDocument->is_discarded() || !_parsedDocument->is_object() || !_parsedDocument->contains("isSuccess"))
    return fail("the configuration document is not a JSON object with isSuccess");
  try {
    _db = std::make_unique<SubmissionDb>(_options.databasePath);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  _server = std::make_unique<httplib::Server>();
  _server->set_payload_max_length(_options.maxBodyBytes);
  _server->set_read_timeout(10, 0);
  _server->set_write_timeout(10, 0);
  Route();
  _port = _options.port == 0 ? _server->bind_to_any_port(_options.bindAddress)
                             : (_server->bind_to_port(_options.bindAddress, _options.port) ? _options.port : -1);
  if (_port <= 0) return fail("cannot bind " + _options.bindAddress + ":" + std::to_string(_options.port));
  return true;
}

void RedeemServer::RunInBackground() {
  _thread = std::thread([this]() { _server->listen_after_bind(); });
  while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void RedeemServer::Run() { _server->listen_after_bind(); }

void RedeemServer::Stop() {
  if (_server) _server->stop();
  if (_thread.joinable()) _thread.join();
}

void RedeemServer::Route() {
  _server->Post("/mulitConfigV2_1", [this](const httplib::Request& req, httplib::Response& res) {
    if (!ApplyFault(res, true)) HandleConfig(req, res);
  });
  _server->Post("/submitV2_1", [this](const httplib::Request& req, httplib::Response& res) {
    if (!ApplyFault(res, true)) HandleSubmit(req, res);
  });
  _server->Get("/timestamp", [this](const httplib::Request&, httplib::Response& res) {
    if (!ApplyFault(res, false)) HandleTimestamp(res);
  });
  if (_options.controlEndpoint)
    _server->Post("/control/fault", [this](const httplib::Request& req, httplib::Response& res) { HandleControl(req, res); });
  _server->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    BadRequest(res, 500, "internal error");
  });
}

bool RedeemServer::ApplyFault(httplib::Response& res, bool encrypted) {
  switch (_fault.load()) {
    case FaultMode::Http500:
      BadRequest(res, 500, "fault: http500");
      return true;
    case FaultMode::Slow:
      std::this_thread::sleep_for(std::chrono::duration<double>(_options.slowSeconds));
      return false;
    case FaultMode::Garbage:
      res.set_content(encrypted ? "%%% not base64 %%%" : "{\"timestamp\":", "text/plain");
      return true;
    case FaultMode::Refuse:
    case FaultMode::None: break;
  }
  return false;
}

void RedeemServer::BadRequest(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(message, "text/plain");
}

void RedeemServer::Reply(httplib::Response& res, const std::string& text) {
  auto cipher = platform::Aes128Ecb::Encrypt(text, _options.key);
  if (!cipher) return BadRequest(res, 500, "cannot encrypt the answer");
  res.set_content(platform::Base64::Encode(*cipher), "text/plain");
}

namespace {

// The decrypted JSON object of a POST body; none (and an error status on `res`) otherwise.
std::optional<json> ReadBody(const httplib::Request& req, httplib::Response& res, const std::string& key) {
  auto cipher = platform::Base64::Decode(req.body);
  std::optional<std::string> plain = cipher ? platform::Aes128Ecb::Decrypt(*cipher, key) : std::nullopt;
  if (!plain) {
    res.status = 400;
    res.set_content("the body does not decrypt", "text/plain");
    return std::nullopt;
  }
  json body = json::parse(*plain, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    res.status = 400;
    res.set_content("the body is not a JSON object", "text/plain");
    return std::nullopt;
  }
  return body;
}

}  // namespace

void RedeemServer::HandleConfig(const httplib::Request& req, httplib::Response& res) {
  auto body = ReadBody(req, res, _options.key);
  if (!body) return;
  if (!HasStrings(*body, {"gameId", "system", "packageName", "deviceId", "idfa", "channel", "appVersion"}))
    return BadRequest(res, 400, "the configuration request lacks a field");
  if (_fault.load() == FaultMode::Refuse) return Reply(res, R"({"isSuccess":false})");
  Reply(res, _document);
}

void RedeemServer::HandleSubmit(const httplib::Request& req, httplib::Response& res) {
  auto body = ReadBody(req, res, _options.key);
  if (!body) return;
  const json& b = *body;
  bool shaped = HasStrings(b, {"gameId", "packageName", "system", "deviceId", "idfa"}) && b.contains("cashInfo") &&
                b["cashInfo"].is_object() && b.contains("achievement") && IsStringMap(b["achievement"]);
  const json& cash = shaped ? b["cashInfo"] : b;
  shaped = shaped && HasStrings(cash, {"paypalAccount", "email", "itemName", "itemCurrency"}) &&
           cash.contains("amount") && cash["amount"].is_number() && cash.contains("itemValue") &&
           cash["itemValue"].is_number();
  if (!shaped) return BadRequest(res, 400, "the submission lacks a field or has a wrong type");

  auto refuse = [this, &res](const std::string& message) {
    json answer = {{"isSuccess", false}, {"msg", message}};
    Reply(res, answer.dump());
  };
  if (_fault.load() == FaultMode::Refuse) return refuse("refused by the fault switch");
  Submission s;
  s.gameId = b["gameId"];
  s.deviceId = b["deviceId"];
  s.itemName = cash["itemName"];
  s.itemCurrency = cash["itemCurrency"];
  s.itemValue = cash["itemValue"];
  s.amount = cash["amount"];
  s.email = cash["email"];
  s.account = cash["paypalAccount"];
  s.achievement = b["achievement"].dump();
  if (s.deviceId.empty()) return refuse("no device id");
  if (s.email.empty() && s.account.empty()) return refuse("no account");
  if (!(s.itemValue > 0) || s.amount + 1e-4 < s.itemValue) return refuse("balance too low");
  if (s.itemName != "AllAmount" && !ItemExists(*_parsedDocument, s.itemCurrency, s.itemName, s.itemValue))
    return refuse("unknown item");
  if (_db->CountForDevice(s.deviceId) >= _options.submissionsPerDevice) return refuse("limit");
  s.reviewId = NewReviewId();
  s.createdSeconds = NowMillis() / 1000;
  if (!_db->Insert(s)) return BadRequest(res, 500, "cannot store the submission");
  json answer = {{"isSuccess", true}, {"data", {{"reviewId", s.reviewId}, {"timestamp", s.createdSeconds}}}};
  Reply(res, answer.dump());
}

void RedeemServer::HandleTimestamp(httplib::Response& res) {
  res.set_content("{\"timestamp\":" + std::to_string(NowMillis()) + "}", "application/json");
}

void RedeemServer::HandleControl(const httplib::Request& req, httplib::Response& res) {
  if (!IsLoopback(req.remote_addr)) return BadRequest(res, 403, "control only from this machine");
  auto mode = ParseFaultMode(req.body);
  if (!mode) return BadRequest(res, 400, "unknown fault; use none, http500, slow, garbage or refuse");
  _fault = *mode;
  res.set_content(FaultModeName(*mode), "text/plain");
}

}  // namespace redeemserver
