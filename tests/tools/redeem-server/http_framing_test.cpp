// Where a request ends, read strictly: one length or none, digits only, never with
// Transfer-Encoding; a request cut short waits for the rest.
#include "http_framing.h"

#include <gtest/gtest.h>

namespace {

using redeemserver::HttpFraming;

// Each case puts its headers into the same POST and checks the verdict; `status` is the HTTP
// answer for a refused request and 0 otherwise.
TEST(HttpFraming, ReadsOneLengthStrictly) {
  const std::string get = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
  struct Case {
    std::string headers;
    std::string body;
    HttpFraming::Kind kind;
    int status;
  } cases[] = {
      {"Content-Length: 4\r\n", "abcd", HttpFraming::Kind::Complete, 0},
      {"content-length:4\r\n", "abcd", HttpFraming::Kind::Complete, 0},
      {"Content-Length: 4\r\nContent-Length: 4\r\n", "abcd", HttpFraming::Kind::Complete, 0},
      {"Content-Length: 4\r\n", "ab", HttpFraming::Kind::Incomplete, 0},
      {"Content-Length: 4\r\nContent-Length: 5\r\n", "abcd", HttpFraming::Kind::Refused, 400},
      {"Content-Length: +4\r\n", "abcd", HttpFraming::Kind::Refused, 400},
      {"Content-Length: 4 abc\r\n", "abcd", HttpFraming::Kind::Refused, 400},
      {"Content-Length: 4, 4\r\n", "abcd", HttpFraming::Kind::Refused, 400},
      {"Content-Length: -1\r\n", "", HttpFraming::Kind::Refused, 400},
      {"Content-Length:\r\n", "", HttpFraming::Kind::Refused, 400},
      {"Content-Length: 99999999999999999999\r\n", "", HttpFraming::Kind::Refused, 400},
      {"Content-Length : 4\r\n", "abcd", HttpFraming::Kind::Refused, 400},
      {" Content-Length: 4\r\n", "abcd", HttpFraming::Kind::Refused, 400},
      {"Content-Length: 4\r\nTransfer-Encoding: chunked\r\n", "abcd", HttpFraming::Kind::Refused, 400},
      {"Transfer-Encoding: chunked\r\n", "4\r\nabcd\r\n0\r\n\r\n", HttpFraming::Kind::Refused, 411},
      {"Content-Length: 101\r\n", "", HttpFraming::Kind::Refused, 413},
      {"Content-Length: 100\r\n", std::string(100, 'a'), HttpFraming::Kind::Complete, 0},
  };
  for (const Case& c : cases) {
    const std::string head = "POST /submitV2_1 HTTP/1.1\r\nHost: x\r\n" + c.headers + "\r\n";
    // A complete request is followed by the next one, which it must not swallow.
    const std::string next = c.kind == HttpFraming::Kind::Complete ? get : "";
    std::string bytes = head + c.body;
    bytes += next;
    // The body may have 100 bytes: a length of 100 is complete, while 101 is refused with 413
    // before any of the body has come.
    const HttpFraming::Frame frame = HttpFraming::First(bytes, 100);
    EXPECT_EQ(frame.kind, c.kind) << c.headers;
    EXPECT_EQ(frame.status, c.status) << c.headers;
    if (c.kind == HttpFraming::Kind::Complete) {
      // The length covers the head with its blank line and the body, and stops before the next
      // request. For the first case that is 57 + 4 = 61 bytes.
      EXPECT_EQ(frame.length, head.size() + c.body.size()) << c.headers;
    }
  }
}

TEST(HttpFraming, WaitsForTheRestAndBoundsTheHead) {
  const std::string get = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
  // Each proper prefix, the empty one included, must wait: even without its last byte the blank
  // line is not there yet.
  for (size_t cut = 0; cut < get.size(); ++cut)
    EXPECT_EQ(HttpFraming::First(get.substr(0, cut), 100).kind, HttpFraming::Kind::Incomplete) << cut;
  // With two whole requests in the buffer, only the first is measured.
  EXPECT_EQ(HttpFraming::First(get + get, 100).length, get.size());

  const std::string expecting =
      "POST /submitV2_1 HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\n";
  HttpFraming::Frame frame = HttpFraming::First(expecting, 100);
  // A client that sends Expect may hold its body back until it is told to go on. The frame is
  // incomplete, yet it must report the finished head and the wish, or both sides would wait.
  EXPECT_EQ(frame.kind, HttpFraming::Kind::Incomplete);
  EXPECT_TRUE(frame.headComplete && frame.expectsContinue);

  // No blank line ends this head and it is longer than kMaxHeadBytes, so it is refused with 431;
  // waiting for the rest would let the buffer grow without end.
  const std::string endless = "GET / HTTP/1.1\r\nX: " + std::string(HttpFraming::kMaxHeadBytes, 'a');
  EXPECT_EQ(HttpFraming::First(endless, 100).status, 431);
}

}  // namespace
