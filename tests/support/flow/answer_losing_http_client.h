#pragma once
// The real HTTP client with the answers of redemption submissions taken out of the game's hands:
// every request reaches the server, which stores the submission, but while a loss is set its
// answer is held until released, or the game sees instead a time-out, a connection dropped during
// the answer, an HTTP 500 or garbage. The worst moment for each fault: the server took it.
#include <memory>
#include <vector>

#include "platform/net/http_client.h"

namespace testsupport {

class AnswerLosingHttpClient : public platform::HttpClient {
 public:
  enum class Loss { None, Held, TimedOut, Dropped, Http500, Garbage };
  static const char* Name(Loss loss);

  // Installs one over the real client (after every start of the app: a start drops the client).
  static AnswerLosingHttpClient& Install();

  explicit AnswerLosingHttpClient(std::unique_ptr<platform::HttpClient> real);
  // For the submissions sent from now on.
  void Lose(Loss loss) { _loss = loss; }
  // The held answers reach the game with the next Poll.
  void Release() { _release = true; }
  // Submission answers held or replaced so far.
  int Lost() const { return _lost; }

  RequestId Get(const std::string& url, const platform::HttpHeaders& headers, double timeoutSeconds,
                platform::HttpCallback callback) override;
  RequestId Post(const std::string& url, const platform::HttpHeaders& headers, const std::string& body,
                 double timeoutSeconds, platform::HttpCallback callback) override;
  void Cancel(RequestId id) override { _real->Cancel(id); }
  void Poll() override;
  size_t Pending() const override { return _real->Pending() + _held.size(); }
  void Wait(int maxMilliseconds) override { _real->Wait(maxMilliseconds); }
  bool AnswersInRealTime() const override { return _real->AnswersInRealTime(); }

 private:
  struct Held {
    platform::HttpCallback callback;
    long status;
    std::string body;
    std::string error;
  };
  std::unique_ptr<platform::HttpClient> _real;
  Loss _loss = Loss::None;
  bool _release = false;
  int _lost = 0;
  std::vector<Held> _held;
};

}  // namespace testsupport
