// How the server treats connections: idle and stalled ones neither block nor delay real requests
// and are dropped after the idle time, trickling ones at the request time-out, the idle longest
// first when the connections held reach their cap; a request with an ambiguous length is refused
// and its connection closed; requests sent back to back are answered in order; a wrong method on a
// known path is 405.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "server_fixture.h"
#include "submission_store.h"

namespace {

using Clock = std::chrono::steady_clock;
using servertest::ServerTest;

// A raw loopback connection that sends `prefix` and then nothing.
int OpenStalled(int port, const std::string& prefix) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  if (!prefix.empty()) {
    EXPECT_EQ(::send(fd, prefix.data(), prefix.size(), 0), static_cast<ssize_t>(prefix.size()));
  }
  return fd;
}

// True when the server closes `fd` (end of stream or reset) before `deadline`.
bool ClosedBy(int fd, Clock::time_point deadline) {
  char buffer[512];
  while (Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    int wait = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    if (::poll(&p, 1, std::max(wait, 1)) <= 0) continue;
    ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return true;  // answers to a stalled request (408 and the like) are read past
  }
  return false;
}

// Everything the server sends on `fd` until it closes the connection or 5 s pass; `closed` tells
// which.
std::string ReadToClose(int fd, bool* closed) {
  std::string got;
  char buffer[4096];
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  *closed = false;
  while (Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
      *closed = true;
      break;
    }
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// The status codes of the answers in `text`, in order.
std::vector<int> Statuses(const std::string& text) {
  std::vector<int> statuses;
  for (size_t at = text.find("HTTP/1.1 "); at != std::string::npos; at = text.find("HTTP/1.1 ", at + 1))
    statuses.push_back(std::atoi(text.c_str() + at + 9));
  return statuses;
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class Connections : public ServerTest {};

TEST_F(Connections, SixtyFourIdleConnectionsDoNotDelayARealRequest) {
  redeemserver::ServerOptions options;
  options.idleSeconds = 3;
  StartServer(options);
  httplib::Client client("127.0.0.1", server->Port());
  // The same two requests with no idle connections about: the delay is measured against them, so a
  // slow or loaded machine (a synced commit can take a while) does not count as blocking.
  auto timed = [&](auto&& request) {
    auto start = Clock::now();
    auto result = request();
    EXPECT_TRUE(result);
    if (result) {
      EXPECT_EQ(result->status, 200);
    }
    return MillisecondsSince(start);
  };
  const std::string quietBody = ValidBody("quiet-device");
  const std::string busyBody = ValidBody("busy-device");
  double clockAlone = timed([&] { return client.Get("/timestamp"); });
  double submitAlone = timed([&] { return client.Post("/submitV2_1", quietBody, "text/plain"); });
  // Half say nothing, half stall in the middle of a request.
  const std::string stalled = "POST /submitV2_1 HTTP/1.1\r\nHost: x\r\nContent-Length: 400\r\n\r\nAAAA";
  std::vector<int> idle;
  idle.reserve(64);
  for (int i = 0; i < 64; ++i) idle.push_back(OpenStalled(server->Port(), i % 2 ? stalled : ""));
  for (int fd : idle) ASSERT_GE(fd, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // every one is held now

  double clockMs = timed([&] { return client.Get("/timestamp"); });
  double submitMs = timed([&] { return client.Post("/submitV2_1", busyBody, "text/plain"); });
  // A bound on blocking, not a speed figure: a request that queued behind the idle connections
  // would wait for the idle time or more, so half of it leaves room for a loaded machine.
  const double blocked = options.idleSeconds * 1000.0 / 2;
  EXPECT_LT(clockMs - clockAlone, blocked);
  EXPECT_LT(submitMs - submitAlone, blocked);
  EXPECT_EQ(server->Database().CountForDevice("busy-device"), 1);

  auto deadline = Clock::now() + std::chrono::seconds(options.idleSeconds + 3);
  for (int fd : idle) {
    EXPECT_TRUE(ClosedBy(fd, deadline)) << "an idle connection was kept past the idle time";
    ::close(fd);
  }
}

TEST_F(Connections, AnAmbiguousLengthIsRefusedAndTheConnectionClosed) {
  StartServer();
  const std::string body = ValidBody("smuggler");
  const std::string length = std::to_string(body.size());
  const std::string smuggled = "GET /timestamp HTTP/1.1\r\nHost: x\r\n\r\n";
  struct Case {
    std::string headers;
    int status;
  } cases[] = {
      {"Content-Length: " + length + "\r\nContent-Length: 0\r\n", 400},
      {"Content-Length: +" + length + "\r\n", 400},
      {"Content-Length: " + length + " abc\r\n", 400},
      {"Content-Length: " + length + "\r\nTransfer-Encoding: chunked\r\n", 400},
      {"Transfer-Encoding: chunked\r\n", 411},
  };
  for (const Case& c : cases) {
    std::string request = "POST /submitV2_1 HTTP/1.1\r\nHost: x\r\n" + c.headers + "\r\n";
    request += body;
    request += smuggled;
    int fd = OpenStalled(server->Port(), request);
    ASSERT_GE(fd, 0);
    bool closed = false;
    const std::string answer = ReadToClose(fd, &closed);
    ::close(fd);
    EXPECT_EQ(Statuses(answer), std::vector<int>{c.status}) << c.headers << answer;
    EXPECT_TRUE(closed) << c.headers;
  }
  EXPECT_EQ(server->Database().Count(), 0);
}

TEST_F(Connections, RequestsSentBackToBackAreAnsweredInOrder) {
  StartServer();
  const std::string body = ValidBody("pipelined");
  int fd = OpenStalled(server->Port(),
                       "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"
                       "POST /submitV2_1 HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\n\r\n" + body +
                           "GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n"
                           "GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  ASSERT_GE(fd, 0);
  bool closed = false;
  const std::string answers = ReadToClose(fd, &closed);
  ::close(fd);
  EXPECT_EQ(Statuses(answers), (std::vector<int>{200, 200, 404, 200})) << answers;
  EXPECT_TRUE(closed);
  EXPECT_EQ(server->Database().CountForDevice("pipelined"), 1);
}

TEST_F(Connections, ATricklingRequestIsCutAtTheRequestTimeOut) {
  redeemserver::ServerOptions options;
  options.idleSeconds = 3;
  options.requestSeconds = 1;
  StartServer(options);
  const std::string request = "POST /submitV2_1 HTTP/1.1\r\nHost: x\r\nContent-Length: 400\r\n\r\n";
  int fd = OpenStalled(server->Port(), "");
  ASSERT_GE(fd, 0);
  // One byte every 200 ms: never idle for long, never done.
  std::string answer;
  bool closed = false;
  for (size_t i = 0; i < request.size() && !closed; ++i) {
    if (::send(fd, &request[i], 1, MSG_NOSIGNAL) != 1) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 200) > 0) answer = ReadToClose(fd, &closed);
  }
  ::close(fd);
  EXPECT_TRUE(closed) << "a trickling request was kept for " << request.size() * 200 << " ms";
  EXPECT_EQ(Statuses(answer), std::vector<int>{408}) << answer;
}

TEST_F(Connections, AtTheCapTheConnectionIdleLongestMakesRoom) {
  redeemserver::ServerOptions options;
  options.maxConnections = 4;
  options.idleSeconds = 30;
  StartServer(options);
  std::vector<int> idle;
  for (int i = 0; i < 4; ++i) {
    idle.push_back(OpenStalled(server->Port(), ""));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // held in this order
  }
  // A request half sent counts as busier than silence: it is dropped only after every idle one.
  int partial = OpenStalled(server->Port(), "GET /healthz HTTP/1.1\r\n");
  httplib::Client client("127.0.0.1", server->Port());
  auto res = client.Get("/healthz");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // The partial one took the first idle one's place, the client the second's.
  const auto soon = Clock::now() + std::chrono::milliseconds(500);
  EXPECT_TRUE(ClosedBy(idle[0], soon));
  EXPECT_TRUE(ClosedBy(idle[1], soon));
  EXPECT_FALSE(ClosedBy(idle[2], Clock::now() + std::chrono::milliseconds(200)));
  EXPECT_FALSE(ClosedBy(idle[3], Clock::now() + std::chrono::milliseconds(200)));
  EXPECT_GE(::send(partial, "Host: x\r\nConnection: close\r\n\r\n", 30, MSG_NOSIGNAL), 0);
  bool closed = false;
  EXPECT_EQ(Statuses(ReadToClose(partial, &closed)), std::vector<int>{200});
  for (int fd : idle) ::close(fd);
  ::close(partial);
}

TEST_F(Connections, WrongMethodOnAKnownPathIs405) {
  redeemserver::ServerOptions options;
  options.controlEndpoint = true;
  StartServer(options);
  httplib::Client client("127.0.0.1", server->Port());
  struct Case {
    const char* method;
    const char* path;
    int status;
    const char* allow;
  } cases[] = {
      {"GET", "/submitV2_1", 405, "POST"},
      {"PUT", "/submitV2_1", 405, "POST"},
      {"DELETE", "/mulitConfigV2_1", 405, "POST"},
      {"GET", "/mulitConfigV2_1", 405, "POST"},
      {"POST", "/timestamp", 405, "GET, HEAD"},
      {"PATCH", "/timestamp", 405, "GET, HEAD"},
      {"OPTIONS", "/timestamp", 405, "GET, HEAD"},
      {"GET", "/control/fault", 405, "POST"},
      {"HEAD", "/timestamp", 200, ""},
      {"GET", "/timestamp", 200, ""},
      {"GET", "/nothing", 404, ""},
      {"POST", "/submitV2_1/extra", 404, ""},
  };
  for (const auto& c : cases) {
    httplib::Request request;
    request.method = c.method;
    request.path = c.path;
    auto res = client.send(request);
    ASSERT_TRUE(res) << c.method << " " << c.path;
    EXPECT_EQ(res->status, c.status) << c.method << " " << c.path;
    EXPECT_EQ(res->get_header_value("Allow"), c.allow) << c.method << " " << c.path;
  }
  EXPECT_EQ(server->Database().Count(), 0);
}

}  // namespace
