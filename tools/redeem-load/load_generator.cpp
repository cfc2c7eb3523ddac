/*
 * Sends submissions to one or more redeem servers for a set time and records the answers in a
 * LoadReport. Run checks the options, fetches the configuration to learn which items can be
 * submitted, and then starts one chain of requests per client, in which the callback for an answer
 * sends the next request. Drain drives the transfers until none is pending, and the locals the
 * callbacks refer to must live until it returns.
 */
#include "load_generator.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/net/aes128_ecb.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/url_policy.h"

namespace redeemload {
namespace {

using Clock = std::chrono::steady_clock;
const platform::HttpHeaders kHeaders = {{"Content-Type", "text/plain"}};

// Based on the steady clock, so a change of the system time does not distort a latency.
double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A random part keeps this run's devices apart from those of earlier runs, whose stored rows would
// upset the limit and database checks. A draw of 255 gives "load-ff-", and the first device is
// then "load-ff-0".
std::string RunPrefix() {
  std::ostringstream prefix;
  prefix << "load-" << std::hex << std::random_device{}() << "-";
  return prefix.str();
}

// Reads a submission answer as the game's client does.
Answer Classify(long status, const std::string& body, const std::string& error,
                const SubmissionMaker& maker) {
  // The order of tests matters: status 0 means nothing came back, an error with another status is
  // an HTTP failure, and only after both is the body worth decrypting.
  if (status == 0) return {Outcome::NoAnswer, "", error};
  if (!error.empty()) return {Outcome::HttpError, "", "HTTP " + std::to_string(status)};
  auto text = maker.Decrypt(body);
  if (!text) return {Outcome::BadAnswer, "", "does not decrypt"};
  // The last argument turns exceptions off, so malformed text comes back as a discarded value and
  // is tested for below.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("isSuccess") ||
      !json["isSuccess"].is_boolean())
    return {Outcome::BadAnswer, "", "not an object with isSuccess"};
  if (!json["isSuccess"].get<bool>()) {
    bool hasMessage = json.contains("msg") && json["msg"].is_string();
    return {Outcome::Refused, "", hasMessage ? json["msg"].get<std::string>() : ""};
  }
  // Missing data becomes a JSON null, which the is_object tests below turn into a bad answer.
  const auto& data = json.contains("data") ? json["data"] : nlohmann::json();
  bool hasId = data.is_object() && data.contains("reviewId") &&
               (data["reviewId"].is_string() || data["reviewId"].is_null());
  bool hasTime = data.is_object() && data.contains("timestamp") && data["timestamp"].is_number_integer() &&
                 data["timestamp"].get<int64_t>() >= 0 && data["timestamp"].get<int64_t>() <= INT32_MAX;
  if (!hasId || !hasTime)
    return {Outcome::BadAnswer, "", "accepted without a review id or a 32-bit timestamp"};
  // A null id is recorded as an empty string, which LoadCheck::Database matches by count only.
  return {Outcome::Accepted, data["reviewId"].is_string() ? data["reviewId"].get<std::string>() : "", ""};
}

// Runs the client's transfers until none is left.
void Drain(platform::HttpClient& http) {
  // Pending is asked again each round because a callback run for one answer may have started the
  // next transfer.
  while (http.Pending() > 0) {
    http.Poll();
    http.Wait(100);
  }
}

}  // namespace

bool LoadGenerator::Run(LoadReport& report, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const LoadOptions& o = _options;
  if (o.baseUrls.empty()) return fail("no base address");
  for (const std::string& base : o.baseUrls)
    if (!platform::UrlPolicy::IsSecureOrLoopback(base))
      return fail("the base address must be https://…, or http:// to this machine");
  if (o.key.size() != platform::Aes128Ecb::kKeyBytes) return fail("the transport key must be 16 characters");
  // The conditions on fractions are written as negated ranges so that NaN, which fails every
  // comparison, is refused too.
  if (o.clients < 1 || o.devices < 1 || !(o.seconds > 0) || !(o.invalidShare >= 0 && o.invalidShare <= 1) ||
      !(o.hotShare >= 0 && o.hotShare <= 1))
    return fail("clients and devices must be at least 1, seconds above 0, the shares within 0 to 1");
  _prefix = RunPrefix();
  platform::CurlHttpClient http;

  // This maker has no items yet and serves only to ask for the configuration and decrypt it. A
  // wrong key therefore shows here, before any load is sent.
  SubmissionMaker probe(o.key, {});
  std::string document, failure = "no answer";
  http.Post(o.baseUrls.front() + "/mulitConfigV2_1", kHeaders, probe.ConfigRequest(_prefix + "config"),
            o.timeoutSeconds, [&](long status, const std::string& body, const std::string& text) {
              if (!text.empty())
                failure = text + " (status " + std::to_string(status) + ")";
              else if (auto plain = probe.Decrypt(body))
                document = *plain;
              else
                failure = "the answer does not decrypt";
            });
  Drain(http);
  // An empty document is the sign of failure; the text in failure stays "no answer" unless the
  // callback replaced it.
  if (document.empty()) return fail("configuration request failed: " + failure);
  auto items = SubmissionMaker::ItemsOf(document);
  if (!items || items->empty()) return fail("the configuration offers no item with a price");
  SubmissionMaker maker(o.key, *items);

  std::vector<std::string> devices;
  devices.reserve(static_cast<size_t>(std::max(o.devices, 0)));
  for (int i = 0; i < o.devices; ++i) devices.push_back(_prefix + std::to_string(i));
  // Devices are registered up front, so one that is never drawn still appears in the report.
  for (const auto& id : devices) report.AddDevice(id);
  std::mt19937 random(o.seed);
  std::bernoulli_distribution invalid(o.invalidShare);
  // Drawing starts at 1 to leave out the valid kind, which relies on SubmissionKind::Valid having
  // the value 0.
  std::uniform_int_distribution<int> invalidKind(1, kSubmissionKinds - 1);
  // Both bounds are inclusive, hence size minus 1; the check for at least one device keeps that
  // from wrapping around.
  std::uniform_int_distribution<size_t> device(0, devices.size() - 1);
  std::bernoulli_distribution hot(o.hotShare);
  size_t turn = 0;
  // Taken after the configuration exchange, so that setup does not count towards the run's time.
  const Clock::time_point start = Clock::now();
  const auto deadline = start +
                        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));

  int started = 0;
  // Held in a std::function so that the callback can call it by name and continue the chain.
  std::function<void()> submit = [&]() {
    ++started;
    auto kind = invalid(random) ? static_cast<SubmissionKind>(invalidKind(random)) : SubmissionKind::Valid;
    // The first device gets the hot share plus its part of the rest: with a share of 0.5 and 10
    // devices, 0.5 + 0.5 × 0.1 = 0.55 of the submissions.
    const std::string& deviceId = devices[hot(random) ? 0 : device(random)];
    // Servers take turns across all chains; with three of them the order is 0, 1, 2, 0.
    const std::string& base = o.baseUrls[turn++ % o.baseUrls.size()];
    Clock::time_point sent = Clock::now();
    // Kind, device and send time are copied because this call returns before the answer arrives;
    // the other captures refer to Run's own locals.
    http.Post(base + "/submitV2_1", kHeaders, maker.Body(kind, deviceId, random), o.timeoutSeconds,
              [&, kind, deviceId, sent](long status, const std::string& body, const std::string& text) {
                report.Record(kind, deviceId, Classify(status, body, text, maker), MillisecondsSince(sent));
                // A chain ends only when the time is up and the minimum is reached: with a minimum
                // of 100 and 80 started at the deadline, sending goes on.
                if (Clock::now() < deadline || started < o.minRequests) submit();
              });
  };
  for (int c = 0; c < o.clients; ++c) submit();
  Drain(http);
  // Measured after the drain, so answers that arrive past the deadline are covered by the duration
  // as well as by the counts.
  report.Finish(MillisecondsSince(start) / 1000.0);
  return true;
}

}  // namespace redeemload
