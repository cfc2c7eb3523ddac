// The headless clock and a real network: while a request is in flight the virtual clock does not
// run ahead of the real time the request has been waiting, so a slow answer is still handled
// within a short run, at about the virtual moment a window would handle it.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/engine.h"
#include "platform/net/curl_http_client.h"
#include "support/loopback_http_server.h"
#include "support/test_env.h"

using namespace platform;

namespace {

class SlowServer : public testsupport::LoopbackHttpServer {
 public:
  SlowServer() {
    Routes().Get("/late", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      res.set_content("late", "text/plain");
    });
    Routes().Get("/never", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("too late", "text/plain");
    });
    Start();
  }
};

class NetworkPaceTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    Engine::Instance().Reset();
    HttpClient::Install(std::make_unique<CurlHttpClient>());
    // As the redeem client does: answers are polled once a frame.
    Engine::Instance().AddPoller([]() { HttpClient::Current().Poll(); });
  }
  void TearDown() override {
    Engine::Instance().Reset();
    HttpClient::Install(nullptr);
    QuietTest::TearDown();
  }
};

}  // namespace

TEST_F(NetworkPaceTest, AnswersAndTimeOutsArriveWithinAShortRun) {
  SlowServer server;
  struct Case {
    const char* path;
    double timeout;
    const char* body;  // null: the request times out
  } cases[] = {{"/late", 5.0, "late"}, {"/never", 0.3, nullptr}};
  for (const auto& c : cases) {
    HeadlessBackend backend;
    std::optional<std::string> body, error;
    double virtualAt = -1, realAt = -1;
    const auto start = std::chrono::steady_clock::now();
    HttpClient::Current().Get(server.Url(c.path), {}, c.timeout, [&](long, std::string b, std::string e) {
      body = std::move(b);
      error = std::move(e);
      virtualAt = static_cast<double>(backend.FramesRun()) * backend.StepSeconds();
      realAt = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    backend.Advance(2.0);  // far less real time than that, unpaced
    ASSERT_TRUE(body.has_value()) << c.path << ": not handled within the run";
    if (c.body) {
      EXPECT_EQ(*body, c.body) << c.path;
      EXPECT_EQ(*error, "") << c.path;
    } else {
      EXPECT_NE(error->find("imed out"), std::string::npos) << *error;
    }
    // The virtual clock never ran ahead of the real wait (one frame of slack).
    EXPECT_LE(virtualAt, realAt + 2 * backend.StepSeconds()) << c.path;
    EXPECT_EQ(HttpClient::Current().Pending(), 0u);
  }
}
