/*
 * Wraps the real HTTP client and spoils the answers to submit requests, so that a test can see how
 * the game copes when the server has received a request but its answer is lost. Requests still go
 * out unchanged; the chosen loss only alters what the callback is told. Held answers are kept
 * until a release is asked for and are then delivered from Poll.
 */
#include "support/flow/answer_losing_http_client.h"

#include "platform/net/curl_http_client.h"

namespace testsupport {

const char* AnswerLosingHttpClient::Name(Loss loss) {
  switch (loss) {
    case Loss::None: return "none";
    case Loss::Held: return "held";
    case Loss::TimedOut: return "slow past the limit";
    case Loss::Dropped: return "dropped mid-answer";
    case Loss::Http500: return "HTTP 500";
    case Loss::Garbage: return "garbage";
  }
  return "?";
}

AnswerLosingHttpClient& AnswerLosingHttpClient::Install() {
  auto client = std::make_unique<AnswerLosingHttpClient>(std::make_unique<platform::CurlHttpClient>());
  // Taken before the move: the object stays where it is on the heap, so the reference holds for as
  // long as the client is installed.
  AnswerLosingHttpClient& installed = *client;
  platform::HttpClient::Install(std::move(client));
  return installed;
}

AnswerLosingHttpClient::AnswerLosingHttpClient(std::unique_ptr<platform::HttpClient> real)
    : _real(std::move(real)) {}

platform::HttpClient::RequestId AnswerLosingHttpClient::Get(const std::string& url,
                                                            const platform::HttpHeaders& headers,
                                                            double timeoutSeconds,
                                                            platform::HttpCallback callback) {
  return _real->Get(url, headers, timeoutSeconds, std::move(callback));
}

platform::HttpClient::RequestId AnswerLosingHttpClient::Post(const std::string& url,
                                                             const platform::HttpHeaders& headers,
                                                             const std::string& body, double timeoutSeconds,
                                                             platform::HttpCallback callback) {
  // The loss is fixed when the request is sent, so changing the setting later does not affect
  // requests already under way.
  const Loss loss = url.ends_with("/submitV2_1") ? _loss : Loss::None;
  if (loss == Loss::None) return _real->Post(url, headers, body, timeoutSeconds, std::move(callback));
  ++_lost;
  return _real->Post(url, headers, body, timeoutSeconds,
                     [this, loss, callback = std::move(callback)](long status, std::string answer,
                                                                  const std::string& error) {
                       switch (loss) {
                         case Loss::Held:
                           // The real status, body and error are kept, so a late delivery looks
                           // like the answer that came.
                           _held.push_back({callback, status, std::move(answer), error});
                           return;
                         case Loss::TimedOut:
                           // Status 0 with an error text stands for a failed transfer, unlike the
                           // 500 below, where a server did answer.
                           callback(0, "", "Operation timed out after 15000 milliseconds");
                           return;
                         case Loss::Dropped:
                           callback(0, "", "Recv failure: Connection reset by peer");
                           return;
                         case Loss::Http500: callback(500, "", "HTTP 500"); return;
                         case Loss::Garbage: callback(200, "%%% not base64 %%%", ""); return;
                         case Loss::None: callback(status, std::move(answer), error); return;
                       }
                     });
}

void AnswerLosingHttpClient::Poll() {
  // Polling first lets an answer that arrives in this very call be held and released with the
  // others.
  _real->Poll();
  if (!_release) return;
  _release = false;
  std::vector<Held> held;
  // The list is emptied before the callbacks run, since a callback may send a new request whose
  // answer is held in its turn.
  held.swap(_held);
  for (auto& answer : held) answer.callback(answer.status, std::move(answer.body), answer.error);
}

}  // namespace testsupport
