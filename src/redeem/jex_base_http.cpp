// The two HTTP helpers of JexBase; apart from the rest of it because they need the engine's loop.
#include "redeem/jex_base.h"
#include "redeem/jex_host.h"

namespace JexNS {
namespace {

// Failure reporting shared by GET and POST: a transport error or an HTTP error status.
bool ReportFailure(long status, const std::string& error, const JexFailCallback& fail) {
  if (error.empty()) return false;
  JexBase::Log(" http request failed");
  JexBase::Log(error);
  if (fail) fail(status, error);
  return true;
}

}  // namespace

void JexBase::HttpGET(JexHost& host, const std::string& url, JexTextCallback success, JexFailCallback fail,
                      platform::Lifetime caller) {
  host.Get(
      url, GET_TIMEOUT_SECONDS,
      [success = std::move(success), fail = std::move(fail)](long status, std::string body,
                                                             const std::string& error) {
        if (ReportFailure(status, error, fail)) return;
        if (success) success(std::move(body));
      },
      caller);
}

void JexBase::HttpPostJson(JexHost& host, const std::string& url, const std::string& jsonBody,
                           const std::string& aesSecret, JexTextCallback success, JexFailCallback fail,
                           platform::Lifetime caller) {
  auto body = AesEncryptorBase64(jsonBody, aesSecret);
  if (!body) {
    // Reported like a transport failure, but on the next frame as every answer is.
    host.After(0.0, [fail, caller]() {
      if (fail && caller.Alive()) fail(CODE_NO_SETTINGS, "the request could not be encrypted");
    });
    return;
  }
  host.Post(
      url, {{"Content-Type", "text/plain"}}, *body, POST_TIMEOUT_SECONDS,
      [aesSecret, success = std::move(success), fail = std::move(fail)](
          long status, const std::string& answer, const std::string& error) {
        if (ReportFailure(status, error, fail)) return;
        if (success) success(AesDecryptorBase64(answer, aesSecret));
      },
      caller);
}

}  // namespace JexNS
