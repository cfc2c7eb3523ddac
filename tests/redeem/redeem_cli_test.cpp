// redeem-cli against a scripted server: it judges clock and submission answers with the client's
// own checks, and refuses an amount that is not a finite number before anything is sent.
#include <gtest/gtest.h>

#include <atomic>

#include "redeem/child_process.h"
#include "redeem/jex_base.h"
#include "redeem/redeem_client_fixture.h"
#include "support/loopback_http_server.h"

namespace {

// Answers with whatever text a test puts in clockAnswer and submitAnswer: the clock answer goes
// out as it is, the submission answer encrypted with the test key. The routes are registered
// before Start, and posts is atomic because handlers run on the server's threads while the test
// reads it.
class ScriptedServer : public testsupport::LoopbackHttpServer {
 public:
  ScriptedServer() {
    Routes().Get("/timestamp", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(clockAnswer, "application/json");
    });
    Routes().Post("/submitV2_1", [this](const httplib::Request&, httplib::Response& res) {
      ++posts;
      res.set_content(*JexNS::JexBase::AesEncryptorBase64(submitAnswer, redeemtest::kKey), "text/plain");
    });
    Start();
  }

  std::string clockAnswer;
  std::string submitAnswer;
  std::atomic<int> posts{0};
};

class RedeemCliTest : public ::testing::Test {
 protected:
  // Puts the server and key options after the subcommand, giving for example submit --base URL
  // --key KEY --email and so on; args must therefore hold at least the subcommand.
  redeemtest::ChildResult Cli(std::vector<std::string> args) {
    args.insert(args.begin() + 1, {"--base", server.Url(), "--key", redeemtest::kKey});
    return redeemtest::RunChild(MC_REDEEM_CLI, args);
  }
  redeemtest::ChildResult Submit(const std::string& value, const std::string& balance = "150") {
    return Cli({"submit", "--email", "e@example.com", "--account", "pp", "--item", "PayPal 100", "--value",
                value, "--balance", balance});
  }
  ScriptedServer server;
};

}  // namespace

TEST_F(RedeemCliTest, ClockAnswersGetTheClientsChecks) {
  // Milliseconds are cut, not rounded: 1700000000999 gives 1700000000, and the newline in the
  // expected text rules out further digits. 1.7e12 is a whole number but not written as an
  // integer, and is refused like the quoted one.
  struct Case {
    std::string answer;
    int exitCode;
    std::string shown;
  } cases[] = {
      {R"({"timestamp":1700000000999})", 0, "1700000000\n"},
      {R"({"timestamp":12345678901234567})", 1, "unusable clock answer"},  // 17 digits: beyond 32-bit seconds
      {R"({"timestamp":1.7e12})", 1, "unusable clock answer"},
      {R"({"timestamp":"1700000000000"})", 1, "unusable clock answer"},
      {"\xff\xfe", 1, "unusable clock answer: 2 bytes \"\\xff\\xfe\""},
  };
  for (const auto& c : cases) {
    server.clockAnswer = c.answer;
    auto run = Cli({"time"});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.answer << ": " << run.output;
    EXPECT_NE(run.output.find(c.shown), std::string::npos) << c.answer << ": " << run.output;
  }
}

TEST_F(RedeemCliTest, SubmissionAnswersGetTheClientsChecks) {
  // Exit codes tell the outcomes apart: 0 accepted, 3 refused by the server, 1 an answer that
  // cannot be used. 4294967296 is 2^32, which no longer fits in 32 bits.
  struct Case {
    std::string answer;
    int exitCode;
    std::string shown;
  } cases[] = {
      {R"({"isSuccess":true,"data":{"reviewId":"rv1","timestamp":1700000000}})", 0, "rv1"},
      {R"({"isSuccess":false,"msg":"limit"})", 3, "limit"},
      {R"({"isSuccess":true,"data":{"reviewId":"rv2","timestamp":4294967296}})", 1,
       "unusable submission answer (no 32-bit timestamp)"},
      {R"({"isSuccess":true,"data":{"reviewId":7,"timestamp":1}})", 1,
       "unusable submission answer (no reviewId)"},
      {R"({"isSuccess":"yes"})", 1, "unusable submission answer (no boolean isSuccess)"},
  };
  int sent = 0;
  for (const auto& c : cases) {
    server.submitAnswer = c.answer;
    auto run = Submit("100");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.answer << ": " << run.output;
    EXPECT_NE(run.output.find(c.shown), std::string::npos) << c.answer << ": " << run.output;
    // One POST per run, even after an unusable answer.
    EXPECT_EQ(server.posts, ++sent);
  }
}

TEST_F(RedeemCliTest, NonFiniteAmountsAreNotSent) {
  // A good answer is ready, so a submission that got out would be accepted and the run would not
  // fail.
  server.submitAnswer = R"({"isSuccess":true,"data":{"reviewId":"rv1","timestamp":1700000000}})";
  // 1e39 is finite as a double but above the float maximum of about 3.4e38.
  const std::pair<std::string, std::string> cases[] = {
      {"inf", "150"}, {"nan", "150"}, {"1e39", "150"}, {"100", "-inf"}};
  for (const auto& [value, balance] : cases) {
    auto run = Submit(value, balance);
    EXPECT_NE(run.exitCode, 0) << value << " " << balance << ": " << run.output;
    EXPECT_NE(run.output.find("not a finite number; nothing was sent"), std::string::npos)
        << value << " " << balance << ": " << run.output;
  }
  EXPECT_EQ(server.posts, 0);
}
