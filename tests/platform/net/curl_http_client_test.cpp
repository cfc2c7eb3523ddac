// The libcurl client against a loopback server: answers come only through Poll, failures carry
// their status and text, time-outs and the size cap hold.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/net/curl_http_client.h"

using platform::CurlHttpClient;

namespace {

struct Answer {
  bool done = false;
  long status = -1;
  std::string body;
  std::string error;
};

class LoopbackServer {
 public:
  LoopbackServer() {
    _server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    _server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    _server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    _server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(64 * 1024, 'x'), "text/plain");
    });
    _server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("late", "text/plain");
    });
    _server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this]() { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    _server.stop();
    _thread.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
};

void Pump(CurlHttpClient& client, const Answer& answer) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!answer.done && std::chrono::steady_clock::now() < until) {
    client.Wait(20);
    client.Poll();
  }
}

platform::HttpCallback Into(Answer& answer) {
  return [&answer](long status, std::string body, std::string error) {
    answer = {true, status, std::move(body), std::move(error)};
  };
}

}  // namespace

class CurlHttpClientTest : public ::testing::Test {
 protected:
  LoopbackServer server;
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
    EXPECT_TRUE(answer.body.empty()) << c.url;
  }
}

TEST_F(CurlHttpClientTest, TimeOutEndsTheRequest) {
  Answer answer;
  auto start = std::chrono::steady_clock::now();
  client.Get(server.Url("/slow"), {}, 0.3, Into(answer));
  Pump(client, answer);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
  EXPECT_EQ(answer.status, 0);
  EXPECT_NE(answer.error.find("imed out"), std::string::npos) << answer.error;
}

TEST_F(CurlHttpClientTest, CancelledRequestNeverAnswers) {
  Answer cancelled, other;
  auto id = client.Get(server.Url("/ok"), {}, 5, Into(cancelled));
  client.Get(server.Url("/ok"), {}, 5, Into(other));
  client.Cancel(id);
  Pump(client, other);
  for (int i = 0; i < 10; ++i) client.Poll();
  EXPECT_FALSE(cancelled.done);
  EXPECT_TRUE(other.done);
}

TEST_F(CurlHttpClientTest, CallbackMayStartTheNextRequest) {
  Answer second;
  Answer first;
  client.Get(server.Url("/ok"), {}, 5, [&](long, std::string, std::string) {
    first.done = true;
    client.Get(server.Url("/ok"), {}, 5, Into(second));
  });
  Pump(client, first);
  Pump(client, second);
  EXPECT_EQ(second.body, "hello");
}
