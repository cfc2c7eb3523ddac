// The simulator's HTTP: every answer reaches the game in the frame after its request, however long
// the server took, so a seeded run plays the same on a busy machine.
#include "lockstep_http_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/net/curl_http_client.h"
#include "support/loopback_http_server.h"

namespace {

// A zero `calls` means not delivered yet and two would mean delivered twice, which the status and
// body alone could not show.
struct Answer {
  int calls = 0;
  long status = 0;
  std::string body, error;
};

// The callback keeps a reference, so the Answer has to outlive the Poll that delivers into it.
platform::HttpCallback Into(Answer& answer) {
  return [&answer](long status, std::string body, std::string error) {
    ++answer.calls;
    answer.status = status;
    answer.body = std::move(body);
    answer.error = std::move(error);
  };
}

class LockstepHttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Routes().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(80));
      res.set_content("late", "text/plain");
    });
    server.Routes().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "text/plain");
    });
    server.Start();
  }
  // Members are destroyed in reverse order, so the client declared below goes away while the
  // server still runs.
  testsupport::LoopbackHttpServer server;
  economysim::LockstepHttpClient http{std::make_unique<platform::CurlHttpClient>()};
};

TEST_F(LockstepHttpClientTest, ASlowAnswerArrivesInTheNextFrameAndNotBefore) {
  Answer answer;
  http.Get(server.Url("/slow"), {}, 5, Into(answer));
  EXPECT_EQ(answer.calls, 0);  // never inside the call
  EXPECT_EQ(http.Pending(), 1u);
  // There is no retry here: the route sleeps 80 ms, so this one Poll has to wait for the answer
  // instead of returning empty-handed.
  http.Poll();
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "late");
  EXPECT_EQ(http.Pending(), 0u);
  http.Poll();
  EXPECT_EQ(answer.calls, 1);
}

TEST_F(LockstepHttpClientTest, ARequestMadeByAnAnswerWaitsForTheFrameAfter) {
  Answer first, second;
  // The second Post is made while the first Poll is still delivering. That same Poll must not hand
  // over its answer, which is why `second.calls` is still 0 afterwards.
  http.Post(server.Url("/echo"), {}, "one", 5, [&](long status, std::string body, std::string error) {
    Into(first)(status, std::move(body), std::move(error));
    http.Post(server.Url("/echo"), {}, "two", 5, Into(second));
  });
  http.Poll();
  EXPECT_EQ(first.body, "one");
  EXPECT_EQ(second.calls, 0);
  http.Poll();
  EXPECT_EQ(second.body, "two");
}

TEST_F(LockstepHttpClientTest, ACancelledRequestsAnswerIsNeverDelivered) {
  Answer kept, cancelled;
  const auto id = http.Post(server.Url("/echo"), {}, "dropped", 5, Into(cancelled));
  http.Post(server.Url("/echo"), {}, "kept", 5, Into(kept));
  // The cancel comes before the first Poll, and the other request shows that only the given id is
  // dropped.
  http.Cancel(id);
  http.Poll();
  EXPECT_EQ(cancelled.calls, 0);
  EXPECT_EQ(kept.body, "kept");
}

TEST_F(LockstepHttpClientTest, NobodyListeningIsAFailureInTheNextFrame) {
  Answer answer;
  http.Get("http://127.0.0.1:1/nothing", {}, 2, Into(answer));
  EXPECT_EQ(answer.calls, 0);
  http.Poll();
  EXPECT_EQ(answer.calls, 1);
  // With no HTTP response to report, the status is 0 and the reason is in the error text.
  EXPECT_EQ(answer.status, 0);
  EXPECT_FALSE(answer.error.empty());
}

}  // namespace
