// Several server instances on one store, as behind a load balancer: under the load generator the
// per-device limit is exact, no review id is given twice and every accepted submission is stored;
// every instance serves the same document; the probes tell whether the database answers.
#include <gtest/gtest.h>
#include <httplib.h>

#include <sstream>

#include "load_check.h"
#include "load_generator.h"
#include "pg_cluster.h"
#include "server_fixture.h"
#include "store_fixture.h"
#include "submission_maker.h"

namespace {

using redeemserver::RedeemServer;
using redeemserver::ServerOptions;
using servertest::StoreTest;

class Instances : public StoreTest {
 protected:
  // Overrides any database in `options` with the test's own Target(), which is what puts all
  // instances of a test on the same records. A failed start is a non-fatal failure and gives null,
  // so callers must assert the pointer before they use it.
  std::unique_ptr<RedeemServer> Launch(ServerOptions options) {
    options.database = Target();
    std::string error;
    auto server = servertest::LaunchServer(options, &error);
    EXPECT_TRUE(server) << error;
    return server;
  }
};

// Without a response the status is 0 and the body empty, so callers can compare both directly.
std::string Get(const std::string& url, const std::string& path, int* status = nullptr) {
  httplib::Client client(url);
  auto res = client.Get(path);
  if (status) *status = res ? res->status : 0;
  return res ? res->body : "";
}

TEST_P(Instances, TwoOnOneStoreKeepLimitsAndRecordsUnderLoad) {
  ServerOptions options;
  options.submissionsPerDevice = 3;
  options.databaseConnections = 4;
  // The metrics port is not known in advance; the scrape below reads it back from each instance's
  // MetricsUrl().
  options.metricsPort = 0;
  auto first = Launch(options);
  auto second = Launch(options);
  ASSERT_TRUE(first && second);

  redeemload::LoadOptions load;
  load.baseUrls = {first->BaseUrl(), second->BaseUrl()};
  load.key = servertest::kKey;
  load.clients = 50;
  load.seconds = 2;
  load.devices = 60;
  load.hotShare = 0.2;  // one device hammered through both instances at once
  load.seed = 23;
  redeemload::LoadReport report;
  std::string error;
  redeemload::LoadGenerator generator(load);
  ASSERT_TRUE(generator.Run(report, &error)) << error;
  // Both checks put what they find into the report, so Clean() is asked only after them. A true
  // result from Database() says that the record could be read, not that it matched.
  redeemload::LoadCheck::Limits(report, 3);
  ASSERT_TRUE(redeemload::LoadCheck::Database(report, Target(), &error)) << error;
  std::ostringstream printed;
  report.Print(printed);
  EXPECT_TRUE(report.Clean()) << printed.str();
  // Counting through one instance must give the acceptances of both, since they share the store.
  EXPECT_EQ(first->Database().Count(), report.Accepted());
  EXPECT_EQ(second->Database().CountForDevice(generator.DevicePrefix() + "0"), 3);
  EXPECT_EQ(report.Devices().at(generator.DevicePrefix() + "0").reviewIds.size(), 3u);

  // Both instances took submissions and counted their own.
  int accepted = 0;
  for (auto* server : {first.get(), second.get()}) {
    const std::string url = server->MetricsUrl();
    const size_t path = url.find('/', std::string("http://").size());
    std::string metrics = Get(url.substr(0, path), url.substr(path));
    auto at = metrics.find("redeem_requests_total{endpoint=\"submit\",outcome=\"accepted\"} ");
    ASSERT_NE(at, std::string::npos) << metrics;
    // Skips the closing brace and the space; atoi then stops at the end of the line, so a sample
    // ending in `"} 57` gives 57.
    int own = std::atoi(metrics.c_str() + metrics.find("} ", at) + 2);
    EXPECT_GT(own, 0);
    accepted += own;
  }
  // Each counter covers one instance: 40 and 70, say, must add up to 110 acceptances seen by the
  // generator.
  EXPECT_EQ(accepted, report.Accepted());
}

TEST_P(Instances, ServeTheDocumentKeptInTheDatabase) {
  ServerOptions options;
  options.configFromDatabase = true;
  {
    std::string error;
    options.database = Target();
    // Calls the fixture's LaunchServer directly, because Launch() would record a failure for the
    // null server that is expected here.
    EXPECT_FALSE(servertest::LaunchServer(options, &error));
    EXPECT_NE(error.find("holds no configuration document"), std::string::npos) << error;
  }
  const std::string document = servertest::SampleConfigText();
  // The document must be stored before the launches, as an instance does not start without one.
  ASSERT_TRUE(Open()->PutDocument(document, {1, "test", "put-config", "", ""}));
  auto first = Launch(options);
  auto second = Launch(options);
  ASSERT_TRUE(first && second);
  redeemload::SubmissionMaker maker(servertest::kKey, {});
  for (auto* server : {first.get(), second.get()}) {
    httplib::Client client(server->BaseUrl());
    auto res = client.Post("/mulitConfigV2_1", maker.ConfigRequest("dev"), "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(maker.Decrypt(res->body), document);
  }
}

TEST_P(Instances, ProbesAnswerAndReadinessFollowsTheDatabase) {
  auto server = Launch({});
  ASSERT_TRUE(server);
  int status = 0;
  EXPECT_EQ(Get(server->BaseUrl(), "/healthz", &status), "ok\n");
  EXPECT_EQ(status, 200);
  EXPECT_EQ(Get(server->BaseUrl(), "/readyz", &status), "ready\n");
  EXPECT_EQ(status, 200);
  httplib::Client client(server->BaseUrl());
  auto post = client.Post("/readyz", "", "text/plain");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
  // The rest drops the database under a running server, which is done only for PostgreSQL.
  if (GetParam() != servertest::StoreKind::Postgres) return;

  ASSERT_TRUE(servertest::PgCluster::Shared()->DropDatabase(Target()));
  for (int i = 0; i < 2; ++i) {  // the broken connection, then the failed reconnect
    Get(server->BaseUrl(), "/readyz", &status);
    EXPECT_EQ(status, 503);
  }
  Get(server->BaseUrl(), "/healthz", &status);
  EXPECT_EQ(status, 200);
  redeemload::SubmissionMaker maker(servertest::kKey,
                                    *redeemload::SubmissionMaker::ItemsOf(servertest::SampleConfigText()));
  std::mt19937 random(3);
  // The submission is a valid one, so the error comes from the lost database and not from a
  // refusal.
  auto submit = client.Post("/submitV2_1", maker.Body(redeemload::SubmissionKind::Valid, "dev", random),
                            "text/plain");
  ASSERT_TRUE(submit);
  EXPECT_EQ(submit->status, 500);  // never an acceptance that was not stored
}

MC_STORES_INSTANTIATE(Instances);

}  // namespace
