// The Prometheus counts: requests by endpoint and outcome, cumulative latency buckets, accepted
// amounts by currency; served on their own loopback port, not on the game's.
#include "metrics.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "server_fixture.h"

namespace {

using redeemserver::Metrics;
using servertest::ServerTest;

// The added newline ties the match to the end of a line, so a sample with the value 2 is not found
// in one with the value 20. The start of the line is not checked.
bool Has(const std::string& text, const std::string& line) {
  return text.find(line + "\n") != std::string::npos;
}

TEST(Metrics, CountsBucketsAndCurrencies) {
  Metrics metrics;
  // Amounts in currencies outside this list are counted together under "other".
  metrics.SetCurrencies({"USD", "Amazon"});
  // The buckets are cumulative. 0.0005 falls within 0.001, 0.003 first counts at 0.005, and 7 lies
  // above the 5 second bound and so only in +Inf. That gives 1, 1, 2, 2 and 3 in the lines below,
  // with a sum of 7.0035.
  metrics.Record("submit", "accepted", 0.0005);
  metrics.Record("submit", "accepted", 0.003);
  metrics.Record("submit", "refused", 7);
  metrics.Record("config", "ok", 0.01);  // on a bound: counted in it
  metrics.AddAccepted("USD", 0.1);
  metrics.AddAccepted("USD", 0.2);
  metrics.AddAccepted("Amazon", 5);
  // This name and the next are not in the list, so they share one series with 2 submissions and a
  // value of 1000 + 1 = 1001.
  metrics.AddAccepted("made \"up\"\n", 1000);
  metrics.AddAccepted("another", 1);
  std::string text = metrics.Text();
  for (const char* line : {
           "# TYPE redeem_requests_total counter",
           "redeem_requests_total{endpoint=\"submit\",outcome=\"accepted\"} 2",
           "redeem_requests_total{endpoint=\"submit\",outcome=\"refused\"} 1",
           "# TYPE redeem_request_duration_seconds histogram",
           "redeem_request_duration_seconds_bucket{endpoint=\"submit\",le=\"0.001\"} 1",
           "redeem_request_duration_seconds_bucket{endpoint=\"submit\",le=\"0.0025\"} 1",
           "redeem_request_duration_seconds_bucket{endpoint=\"submit\",le=\"0.005\"} 2",
           "redeem_request_duration_seconds_bucket{endpoint=\"submit\",le=\"5\"} 2",
           "redeem_request_duration_seconds_bucket{endpoint=\"submit\",le=\"+Inf\"} 3",
           "redeem_request_duration_seconds_count{endpoint=\"submit\"} 3",
           "redeem_request_duration_seconds_sum{endpoint=\"submit\"} 7.0035",
           "redeem_request_duration_seconds_bucket{endpoint=\"config\",le=\"0.005\"} 0",
           "redeem_request_duration_seconds_bucket{endpoint=\"config\",le=\"0.01\"} 1",
           "redeem_accepted_submissions_total{currency=\"USD\"} 2",
           "redeem_accepted_value_total{currency=\"USD\"} 0.30000000000000004",
           "redeem_accepted_value_total{currency=\"Amazon\"} 5",
           "redeem_accepted_submissions_total{currency=\"other\"} 2",
           "redeem_accepted_value_total{currency=\"other\"} 1001",
       })
    EXPECT_TRUE(Has(text, line)) << line << "\n" << text;
  // An unlisted name must not appear anywhere in the text, or submitted values could add series
  // without end.
  EXPECT_EQ(text.find("made"), std::string::npos);
}

TEST(Metrics, LabelsAreEscaped) {
  Metrics metrics;
  // The label holds a real quote, backslash and newline. The expected raw string shows each as two
  // characters; an unescaped newline would cut the sample line in two.
  metrics.Record("a\"b\\c\nd", "ok", 0);
  EXPECT_TRUE(Has(metrics.Text(), R"(redeem_requests_total{endpoint="a\"b\\c\nd",outcome="ok"} 1)"))
      << metrics.Text();
}

class MetricsEndpoint : public ServerTest {};

TEST_F(MetricsEndpoint, ServedOnItsOwnLoopbackPort) {
  redeemserver::ServerOptions options;
  options.metricsPort = 0;
  StartServer(options);
  const std::string url = server->MetricsUrl();
  ASSERT_TRUE(url.starts_with("http://127.0.0.1:")) << url;
  httplib::Client game(server->BaseUrl());
  // One accepted and one undecodable submission give the two counts of 1 expected from the scrape.
  ASSERT_TRUE(game.Post("/submitV2_1", ValidBody("metrics-device"), "text/plain"));
  ASSERT_TRUE(game.Post("/submitV2_1", "%%%", "text/plain"));
  auto notHere = game.Get("/metrics");
  ASSERT_TRUE(notHere);
  EXPECT_EQ(notHere->status, 404);

  // Looks for the first slash after the scheme, because the client takes the base address and the
  // path separately.
  const size_t path = url.find('/', std::string("http://").size());
  httplib::Client scrape(url.substr(0, path));
  auto res = scrape.Get(url.substr(path));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_TRUE(res->get_header_value("Content-Type").starts_with("text/plain; version=0.0.4"));
  EXPECT_TRUE(Has(res->body, "redeem_requests_total{endpoint=\"submit\",outcome=\"accepted\"} 1"))
      << res->body;
  EXPECT_TRUE(Has(res->body, "redeem_requests_total{endpoint=\"submit\",outcome=\"bad_request\"} 1"));
  // Some currency must be labelled, whichever the submission used. That none is "other" shows that
  // the server gave the configuration's currencies to its metrics.
  EXPECT_NE(res->body.find("redeem_accepted_submissions_total{currency=\""), std::string::npos);
  EXPECT_EQ(res->body.find("currency=\"other\""), std::string::npos);
}

}  // namespace
