#pragma once
// Where one HTTP/1.1 request ends in the bytes a connection sent, read strictly: a request whose
// length is ambiguous (two different Content-Length values, a malformed one, or one together with
// Transfer-Encoding) is refused, so no proxy in front can read it differently from the server.
#include <cstddef>
#include <string>
#include <string_view>

namespace redeemserver {

class HttpFraming {
 public:
  enum class Kind { Incomplete, Complete, Refused };
  struct Frame {
    Kind kind = Kind::Incomplete;
    size_t length = 0;             // Complete: bytes of the request, head and body
    bool headComplete = false;     // the blank line after the headers has arrived
    bool expectsContinue = false;  // the client waits for "100 Continue" before its body
    int status = 0;                // Refused: the answer's status and why
    std::string reason;
  };

  // Heads longer than this are refused (431); the server's own line limits answer below it.
  static constexpr size_t kMaxHeadBytes = size_t{64} * 1024;

  // The first request in `buffered`; bodies longer than `maxBody` are refused (413).
  static Frame First(std::string_view buffered, size_t maxBody);
};

}  // namespace redeemserver
