/*
 * Turns Get and Post into one Start call, told apart by whether the body pointer is null, and
 * words the errors that clients share.
 */
#include "platform/net/http_transport.h"

namespace platform {

HttpClient::RequestId HttpTransport::Get(const std::string& url, const HttpHeaders& headers,
                                         double timeoutSeconds, HttpCallback callback) {
  return Start(url, headers, nullptr, timeoutSeconds, std::move(callback));
}

HttpClient::RequestId HttpTransport::Post(const std::string& url, const HttpHeaders& headers,
                                          const std::string& body, double timeoutSeconds,
                                          HttpCallback callback) {
  // Even an empty body is passed by address, so it stays a POST. Start must copy what it needs
  // after the call.
  return Start(url, headers, &body, timeoutSeconds, std::move(callback));
}

std::string HttpTransport::StatusError(long status) { return "HTTP " + std::to_string(status); }

std::string HttpTransport::TooLargeError(size_t maxAnswerBytes) {
  return "answer larger than " + std::to_string(maxAnswerBytes) + " bytes";
}

}  // namespace platform
