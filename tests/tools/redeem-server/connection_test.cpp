// How the server treats connections: idle and stalled ones neither block nor delay real requests
// and are dropped after the idle time; a wrong method on a known path is 405.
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
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // every one is with a worker now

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
