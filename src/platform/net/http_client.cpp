/*
 * Holds the process-wide HTTP client in one slot that Current() fills on demand; installing null
 * empties it, and the next Current() makes a libcurl client.
 */
#include "platform/net/http_client.h"

#include "platform/net/curl_http_client.h"

namespace platform {
namespace {

std::unique_ptr<HttpClient>& Slot() {
  static std::unique_ptr<HttpClient> client;
  return client;
}

}  // namespace

HttpClient& HttpClient::Current() {
  if (!Slot()) Slot() = std::make_unique<CurlHttpClient>();
  return *Slot();
}

HttpClient* HttpClient::IfMade() { return Slot().get(); }

void HttpClient::Install(std::unique_ptr<HttpClient> client) { Slot() = std::move(client); }

}  // namespace platform
