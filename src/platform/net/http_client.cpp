/*
 * Holds the process-wide client in a function-local static, which Current fills on first use with
 * the platform's default.
 */
#include "platform/net/http_client.h"

#ifdef __EMSCRIPTEN__
#include "platform/net/web/fetch_http_client.h"
#else
#include "platform/net/curl_http_client.h"
#endif

namespace platform {
namespace {

std::unique_ptr<HttpClient>& Slot() {
  static std::unique_ptr<HttpClient> client;
  return client;
}

}  // namespace

HttpClient& HttpClient::Current() {
#ifdef __EMSCRIPTEN__
  if (!Slot()) Slot() = std::make_unique<FetchHttpClient>();
#else
  if (!Slot()) Slot() = std::make_unique<CurlHttpClient>();
#endif
  return *Slot();
}

HttpClient* HttpClient::IfMade() { return Slot().get(); }

// The old client is destroyed here, ending references from Current; after a null, Current makes
// the default again.
void HttpClient::Install(std::unique_ptr<HttpClient> client) { Slot() = std::move(client); }

}  // namespace platform
