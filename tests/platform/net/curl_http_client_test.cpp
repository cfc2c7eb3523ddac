// The libcurl client against a loopback server: answers come only through Poll, failures carry
// their status and text, time-outs and the size cap hold.
#include "platform/net/curl_http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "support/loopback_http_server.h"

using platform::CurlHttpClient;

namespace {

struct Answer {
  bool done = false;
  // Starts at -1 because 0 is a real outcome, reported when no HTTP response came; an unanswered
  // request cannot pass a check for 0.
  long status = -1;
  std::string body;
  std::string error;
};

class LoopbackServer : public testsupport::LoopbackHttpServer {
 public:
  // The routes go in before Start, so the server knows them when the first request comes.
  LoopbackServer() {
    auto& routes = Routes();
    routes.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    routes.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // Joins header and body in one string, so a single comparison proves that both reached the
      // server.
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    routes.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    routes.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(size_t{64} * 1024, 'x'), "text/plain");
    });
    routes.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("late", "text/plain");
    });
    routes.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    Start();
  }
};

// Returns once the callback has run, or after 10 seconds. That limit is longer than the 5 seconds
// most requests here are given, so a request's own time-out comes first. If Pump does give up,
// done stays false and the caller's checks fail.
void Pump(CurlHttpClient& client, const Answer& answer) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!answer.done && std::chrono::steady_clock::now() < until) {
    client.Wait(20);
    client.Poll();
  }
}

// The callback keeps a reference, so the Answer has to outlive its request.
platform::HttpCallback Into(Answer& answer) {
  return [&answer](long status, std::string body, std::string error) {
    answer = {true, status, std::move(body), std::move(error)};
  };
}

}  // namespace

class CurlHttpClientTest : public ::testing::Test {
 protected:
  // Declared before the client, so it is destroyed after it and still exists while the client
  // shuts down.
  LoopbackServer server;
  // Caps a body at 4096 bytes: the 65536 bytes of /big exceed it, the short replies of the other
  // routes do not.
  CurlHttpClient client{4096};
};

TEST_F(CurlHttpClientTest, AnswersArriveOnlyThroughPoll) {
  Answer answer;
  client.Get(server.Url("/ok"), {}, 5, Into(answer));
  EXPECT_FALSE(answer.done);
  EXPECT_EQ(client.Pending(), 1u);
  Pump(client, answer);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "hello");
  EXPECT_EQ(answer.error, "");
  EXPECT_EQ(client.Pending(), 0u);
}

TEST_F(CurlHttpClientTest, PostSendsHeadersAndBody) {
  Answer answer;
  client.Post(server.Url("/echo"), {{"Content-Type", "text/plain"}}, "c2VjcmV0", 5, Into(answer));
  Pump(client, answer);
  EXPECT_EQ(answer.body, "text/plain|c2VjcmV0");
}

TEST_F(CurlHttpClientTest, FailuresCarryStatusAndText) {
  struct Case {
    std::string url;
    // 0 stands for no HTTP response at all, as with a refused connection or a scheme other than
    // HTTP. The 302 shows that a redirect is reported and not followed.
    long status;
  } cases[] = {{server.Url("/fail"), 500},
               {server.Url("/big"), 200},  // over the cap: reported as a failure, no body
               {server.Url("/redirect"), 302},
               {"http://127.0.0.1:1/none", 0},
               {"file:///etc/hostname", 0}};
  for (const auto& c : cases) {
    Answer answer;
    client.Get(c.url, {}, 5, Into(answer));
    Pump(client, answer);
    EXPECT_TRUE(answer.done) << c.url;
    EXPECT_EQ(answer.status, c.status) << c.url;
    EXPECT_FALSE(answer.error.empty()) << c.url;
    // Holds for /fail too, although that route does send a body: a failure hands over its error
    // text only.
    EXPECT_TRUE(answer.body.empty()) << c.url;
  }
}

TEST_F(CurlHttpClientTest, TimeOutEndsTheRequest) {
  Answer answer;
  auto start = std::chrono::steady_clock::now();
  client.Get(server.Url("/slow"), {}, 0.3, Into(answer));
  Pump(client, answer);
  // The handler sleeps 1500 ms, so an end before 1400 ms can only come from the 0.3 second limit,
  // not from the late answer.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
  EXPECT_EQ(answer.status, 0);
  // The first letter is left out so that either capitalisation matches.
  EXPECT_NE(answer.error.find("imed out"), std::string::npos) << answer.error;
}

TEST_F(CurlHttpClientTest, CancelledRequestNeverAnswers) {
  Answer cancelled, other;
  auto id = client.Get(server.Url("/ok"), {}, 5, Into(cancelled));
  client.Get(server.Url("/ok"), {}, 5, Into(other));
  client.Cancel(id);
  Pump(client, other);
  // The other request has finished by now; ten more polls give a callback that was wrongly kept
  // the chance to run.
  for (int i = 0; i < 10; ++i) client.Poll();
  EXPECT_FALSE(cancelled.done);
  EXPECT_TRUE(other.done);
}

TEST_F(CurlHttpClientTest, CallbackMayStartTheNextRequest) {
  Answer second;
  Answer first;
  // Runs inside Poll, so the nested Get adds a request while Poll is still delivering this one.
  client.Get(server.Url("/ok"), {}, 5, [&](long, const std::string&, const std::string&) {
    first.done = true;
    client.Get(server.Url("/ok"), {}, 5, Into(second));
  });
  Pump(client, first);
  Pump(client, second);
  EXPECT_EQ(second.body, "hello");
}

namespace {

// A server that answers GETs on a kept-alive connection and drops the connection of every POST
// once it has read the body, without a word: what a reused connection that dies looks like.
class DroppingServer {
 public:
  DroppingServer() {
    _listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address was zeroed, so bind gets port 0 and the system picks a free one; getsockname
    // then tells which, for use in Url.
    if (bind(_listen, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(_listen, 8) != 0 ||
        getsockname(_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "no loopback socket";
    _port = ntohs(address.sin_port);
    _acceptor = std::thread([this]() { Accept(); });
  }
  // Shutting the listening socket wakes accept and ends the acceptor; once it is joined, no
  // connection can be added. Shutting the open sockets then wakes threads blocked in recv. The
  // lock is released before the joins because Serve takes it on its way out, and holding it here
  // would deadlock.
  ~DroppingServer() {
    shutdown(_listen, SHUT_RDWR);
    _acceptor.join();
    {
      std::lock_guard<std::mutex> lock(_mutex);
      for (int fd : _open) shutdown(fd, SHUT_RDWR);
    }
    for (auto& thread : _connections) thread.join();
    close(_listen);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
  }
  int Posts() const { return _posts; }

 private:
  void Accept() {
    while (true) {
      int fd = accept(_listen, nullptr, nullptr);
      if (fd < 0) return;
      // Held over both additions, so a connection that ends at once cannot remove its descriptor
      // before it has been listed.
      std::lock_guard<std::mutex> lock(_mutex);
      _open.push_back(fd);
      _connections.emplace_back([this, fd]() { Serve(fd); });
    }
  }
  void Serve(int fd) {
    std::string buffer;
    char chunk[4096];
    while (true) {
      size_t end = buffer.find("\r\n\r\n");
      if (end == std::string::npos) {
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        buffer.append(chunk, static_cast<size_t>(n));
        continue;
      }
      std::string head = buffer.substr(0, end);
      size_t bodyLength = 0;
      size_t at = head.find("Content-Length: ");
      // The searched text is 16 characters long, so the number starts at + 16. Without the header
      // the length stays 0, as for a GET.
      if (at != std::string::npos) bodyLength = std::stoul(head.substr(at + 16));
      while (buffer.size() < end + 4 + bodyLength) {
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        buffer.append(chunk, static_cast<size_t>(n));
      }
      // Removes just this request, its blank line (4 bytes) and its body; bytes of a following
      // request stay for the next round.
      buffer.erase(0, end + 4 + bodyLength);
      if (head.rfind("POST", 0) == 0) {
        // Counted before the connection closes, so the count is already up when the client notices
        // the drop.
        ++_posts;
        break;  // the body was read; no answer
      }
      const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: text/plain\r\n\r\nok";
      // The - 1 leaves out the literal's closing zero byte. MSG_NOSIGNAL makes a send to a closed
      // peer return an error instead of raising SIGPIPE, which would end the test program.
      send(fd, answer, sizeof answer - 1, MSG_NOSIGNAL);
    }
    // Unlisting and closing share one lock, so the destructor cannot shut down a descriptor number
    // that was closed and given out again.
    std::lock_guard<std::mutex> lock(_mutex);
    std::erase(_open, fd);
    close(fd);
  }

  int _listen = -1;
  int _port = 0;
  std::atomic<int> _posts{0};
  std::mutex _mutex;
  std::vector<int> _open;
  std::vector<std::thread> _connections;
  std::thread _acceptor;
};

}  // namespace

TEST(CurlHttpClientPost, GoesOnTheWireOncePerCall) {
  DroppingServer server;
  CurlHttpClient client;
  // A GET first leaves a kept-alive connection behind, the one a POST would reuse.
  Answer warm;
  client.Get(server.Url("/warm"), {}, 5, Into(warm));
  Pump(client, warm);
  ASSERT_EQ(warm.body, "ok") << warm.error;
  // libcurl may resend a request when a reused connection dies before any reply. Such a resend
  // would make the count 2 after the first call, where exactly 1 is expected; the second round
  // checks the same after a drop.
  for (int call = 1; call <= 2; ++call) {
    Answer dropped;
    client.Post(server.Url("/submit"), {{"Content-Type", "text/plain"}}, "c2VjcmV0", 5, Into(dropped));
    Pump(client, dropped);
    ASSERT_TRUE(dropped.done);
    EXPECT_EQ(dropped.status, 0);
    EXPECT_FALSE(dropped.error.empty());
    EXPECT_EQ(server.Posts(), call);
  }
  // GETs may still share a connection, and the client goes on after the drops.
  Answer after;
  client.Get(server.Url("/again"), {}, 5, Into(after));
  Pump(client, after);
  EXPECT_EQ(after.body, "ok") << after.error;
}
