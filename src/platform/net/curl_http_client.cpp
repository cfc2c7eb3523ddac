/*
 * Runs HTTP requests on one libcurl multi handle, driven from the calling thread. Start builds a
 * Transfer that owns the easy handle, headers, upload and answer, and keeps it in _transfers under
 * its id. Poll advances the transfers while Collect fills their answers, then takes finished ones
 * out of the map and runs their callbacks. A request that could not start takes the same path,
 * marked by a null easy handle.
 */
#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include "platform/core/log.h"

namespace platform {

struct CurlHttpClient::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;  // kept alive for the upload
  std::string answer;
  size_t maxAnswerBytes = 0;
  bool tooLarge = false;
  HttpCallback callback;
  char errorText[CURL_ERROR_SIZE] = {};

  // The easy handle points at the header list, so it goes first. It must already be out of the
  // multi handle, which Cancel, Poll and the client's destructor see to.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

namespace {

// Returning a count other than the one offered makes libcurl fail the transfer with a write error.
// With a cap of 10 and 8 bytes held, 2 more are kept and 3 more abort.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<CurlHttpClient::Transfer*>(user);
  size_t bytes = size * count;
  if (transfer->answer.size() + bytes > transfer->maxAnswerBytes) {
    transfer->tooLarge = true;
    return 0;  // aborts the transfer
  }
  transfer->answer.append(data, bytes);
  return bytes;
}

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

}  // namespace

CurlHttpClient::CurlHttpClient(size_t maxAnswerBytes) : _maxAnswerBytes(maxAnswerBytes) {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) Log::Error("http: libcurl did not initialise");
  _multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  // Easy handles leave the multi handle before either is freed. The callbacks of open requests are
  // dropped without running.
  for (auto& [id, transfer] : _transfers) curl_multi_remove_handle(Multi(_multi), transfer->easy);
  _transfers.clear();
  curl_multi_cleanup(Multi(_multi));
}

HttpClient::RequestId CurlHttpClient::Start(const std::string& url, const HttpHeaders& headers,
                                            const std::string* body, double timeoutSeconds,
                                            HttpCallback callback) {
  auto transfer = std::make_unique<Transfer>();
  transfer->callback = std::move(callback);
  transfer->maxAnswerBytes = _maxAnswerBytes;
  transfer->easy = curl_easy_init();
  RequestId id = _nextId++;
  CURL* easy = transfer->easy;
  bool ok = easy != nullptr;
  if (ok) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect therefore ends in Poll as an error such as "HTTP 302".
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000.0));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // The pointer carries the id itself, not an address; Poll casts it back to find the transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    for (const auto& [name, value] : headers) {
      const std::string line = std::string(name).append(": ").append(value);
      transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    if (body) {
      // libcurl does not copy POSTFIELDS, so the caller's string is copied into the Transfer,
      // which stays at one heap address until the request ends. The explicit size lets the body
      // hold zero bytes.
      transfer->body = *body;
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
      // No "Expect: 100-continue" round trip.
      transfer->headers = curl_slist_append(transfer->headers, "Expect:");
      // A POST is not idempotent: libcurl sends a request again by itself when a reused connection
      // drops before the answer, so a POST never rides on a reused connection (nor leaves one).
      curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
      curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    }
    // Set after the last append, since the first append turns the null list into a real one.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    ok = curl_multi_add_handle(Multi(_multi), easy) == CURLM_OK;
  }
  if (!ok) {
    // Reported through Poll like every other failure, never from inside the call.
    Log::Error("http: could not start a request");
    curl_easy_cleanup(transfer->easy);
    // Null marks the request for Poll and keeps ~Transfer from freeing the handle twice.
    transfer->easy = nullptr;
  }
  _transfers.emplace(id, std::move(transfer));
  return id;
}

void CurlHttpClient::Cancel(RequestId id) {
  auto it = _transfers.find(id);
  if (it == _transfers.end()) return;
  if (it->second->easy) curl_multi_remove_handle(Multi(_multi), it->second->easy);
  _transfers.erase(it);
}

void CurlHttpClient::Poll() {
  int running = 0;
  curl_multi_perform(Multi(_multi), &running);
  std::vector<std::pair<std::unique_ptr<Transfer>, CURLcode>> finished;
  // Requests that could not even start.
  for (auto it = _transfers.begin(); it != _transfers.end();) {
    if (!it->second->easy) {
      finished.emplace_back(std::move(it->second), CURLE_FAILED_INIT);
      it = _transfers.erase(it);
    } else {
      ++it;
    }
  }
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(Multi(_multi), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* privateData = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
    auto id = static_cast<RequestId>(reinterpret_cast<uintptr_t>(privateData));
    // Removing the handle invalidates the message, so the result is copied first.
    CURLcode result = message->data.result;
    curl_multi_remove_handle(Multi(_multi), message->easy_handle);
    auto it = _transfers.find(id);
    if (it == _transfers.end()) continue;
    finished.emplace_back(std::move(it->second), result);
    _transfers.erase(it);
  }
  // Callbacks run last: they may start or cancel requests.
  for (auto& [transfer, result] : finished) {
    long status = 0;
    std::string error;
    if (transfer->easy) curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    // Checked before the result, because an abort in Collect also shows up as a libcurl write
    // error.
    if (transfer->tooLarge) {
      error = TooLargeError(transfer->maxAnswerBytes);
    } else if (result != CURLE_OK) {
      error = transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(result);
    } else if (status < 200 || status >= 300) {
      error = StatusError(status);
    }
    // A 404 reaches the callback as status 404, an empty body and "HTTP 404".
    if (!error.empty()) transfer->answer.clear();
    if (transfer->callback) transfer->callback(status, std::move(transfer->answer), std::move(error));
  }
}

void CurlHttpClient::Wait(int maxMilliseconds) {
  // With nothing in flight curl_multi_poll would sleep out the whole time. This only waits; Poll
  // still has to advance the transfers.
  if (_transfers.empty()) return;
  curl_multi_poll(Multi(_multi), nullptr, 0, maxMilliseconds, nullptr);
}

}  // namespace platform
