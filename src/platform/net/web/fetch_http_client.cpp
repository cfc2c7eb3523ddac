/*
 * Sends requests through emscripten's fetch and holds the answers until the main loop asks. Start
 * files a Transfer in _transfers; the browser calls Ended, which closes the fetch and hands the
 * outcome to Finished; Poll matches the queued answers to their transfers and runs the callbacks.
 * A transfer missing from the map counts as cancelled, and its answer is dropped.
 */
#include "platform/net/web/fetch_http_client.h"

#include <emscripten/fetch.h>

#include <cstring>

#include "platform/core/log.h"

namespace platform {

struct FetchHttpClient::Transfer {
  FetchHttpClient* client = nullptr;
  RequestId id = 0;
  std::string body;                  // kept alive for the upload
  std::vector<std::string> strings;  // header names and values
  std::vector<const char*> headers;  // name, value, ..., null
  HttpCallback callback;
  emscripten_fetch_t* fetch = nullptr;
  bool ended = false;
};

namespace {

// Closes a fetch without hearing from it again (closing one in flight reports it as failed).
void Close(emscripten_fetch_t* fetch) {
  // The close can call Ended, which takes null user data as the sign to do nothing.
  fetch->userData = nullptr;
  emscripten_fetch_close(fetch);
}

void Ended(emscripten_fetch_t* fetch) {
  auto* transfer = static_cast<FetchHttpClient::Transfer*>(fetch->userData);
  if (!transfer) return;  // cancelled
  // Status, body and error text are copied out first, as Close frees the fetch.
  std::string body;
  std::string error;
  const long status = fetch->status;
  if (fetch->readyState == 4 && status >= 200 && status < 300) {
    body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  } else if (status == 0) {
    error = fetch->statusText[0] ? fetch->statusText : "no answer (refused, cut off or timed out)";
  } else {
    error = HttpTransport::StatusError(status);
  }
  // Cleared before the close so that Cancel and the destructor do not close the fetch again; the
  // ended flag tells Start the same when this runs inside emscripten_fetch.
  transfer->fetch = nullptr;
  transfer->ended = true;
  Close(fetch);
  transfer->client->Finished(transfer->id, status, std::move(body), std::move(error));
}

}  // namespace

FetchHttpClient::FetchHttpClient(size_t maxAnswerBytes) : _maxAnswerBytes(maxAnswerBytes) {}

FetchHttpClient::~FetchHttpClient() {
  for (auto& [id, transfer] : _transfers)
    if (transfer->fetch) Close(transfer->fetch);
}

HttpClient::RequestId FetchHttpClient::Start(const std::string& url, const HttpHeaders& headers,
                                             const std::string* body, double timeoutSeconds,
                                             HttpCallback callback) {
  auto transfer = std::make_unique<Transfer>();
  const RequestId id = _nextId++;
  transfer->client = this;
  transfer->id = id;
  transfer->callback = std::move(callback);
  for (const auto& [name, value] : headers) {
    transfer->strings.push_back(name);
    transfer->strings.push_back(value);
  }
  // A second loop, because growing the vector moves short strings and would leave earlier c_str
  // pointers dangling.
  for (const std::string& text : transfer->strings) transfer->headers.push_back(text.c_str());
  transfer->headers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, body ? "POST" : "GET", sizeof(attr.requestMethod) - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned long>(timeoutSeconds * 1000.0);
  attr.requestHeaders = transfer->headers.data();
  attr.onsuccess = Ended;
  attr.onerror = Ended;
  attr.userData = transfer.get();
  if (body) {
    // The request reads this memory after Start returns, so the body lives in the Transfer.
    transfer->body = *body;
    attr.requestData = transfer->body.data();
    attr.requestDataSize = transfer->body.size();
  }
  Transfer* started = transfer.get();
  // Filed before the fetch begins: Ended may run inside emscripten_fetch, and Finished ignores an
  // id that is not in the map.
  _transfers.emplace(id, std::move(transfer));
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!started->ended) started->fetch = fetch;  // it may have failed at once
  if (!fetch && !started->ended) {
    // Reported through Poll like every other failure, never from inside the call.
    Log::Error("http: could not start a request");
    Finished(id, 0, {}, "could not start the request");
  }
  return id;
}

void FetchHttpClient::Finished(RequestId id, long status, std::string body, std::string error) {
  if (!_transfers.count(id)) return;
  // A body of exactly the cap passes; one byte more becomes an error with an empty body, while the
  // status stays, say, 200.
  if (error.empty() && body.size() > _maxAnswerBytes) {
    error = TooLargeError(_maxAnswerBytes);
    body.clear();
  }
  _answers.push_back({id, status, std::move(body), std::move(error)});
}

void FetchHttpClient::Cancel(RequestId id) {
  auto it = _transfers.find(id);
  if (it == _transfers.end()) return;
  if (it->second->fetch) Close(it->second->fetch);  // aborts it in the browser
  _transfers.erase(it);
}

void FetchHttpClient::Poll() {
  std::vector<Answer> answers;
  // Swapped out, so answers that arrive during the callbacks wait for the next Poll.
  answers.swap(_answers);
  // Callbacks run last: they may start or cancel requests.
  std::vector<std::pair<HttpCallback, Answer>> ready;
  for (Answer& answer : answers) {
    auto it = _transfers.find(answer.id);
    if (it == _transfers.end()) continue;  // cancelled after it ended
    ready.emplace_back(std::move(it->second->callback), std::move(answer));
    _transfers.erase(it);
  }
  for (auto& [callback, answer] : ready)
    if (callback) callback(answer.status, std::move(answer.body), std::move(answer.error));
}

}  // namespace platform
