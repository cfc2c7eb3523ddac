#include "store_fixture.h"

#include "pg_cluster.h"

namespace servertest {

std::string StoreKindName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

std::string PostgresDatabase() {
  PgCluster* cluster = PgCluster::Shared();
  if (!cluster) return "";
  return cluster->NewDatabase();
}

void StoreTest::SetUp() {
  platform::Log::SetStderr(false);
  log = platform::LogCapture::Start();
  dir = std::make_unique<testsupport::TempDir>();
  if (GetParam() == StoreKind::Sqlite) {
    _target = dir->File("submissions.db");
    return;
  }
  _target = PostgresDatabase();
  if (!PgCluster::Shared()) GTEST_SKIP() << "PostgreSQL store not tested: " << PgCluster::Why();
  ASSERT_FALSE(_target.empty()) << "cannot create a test database";
}

void StoreTest::TearDown() { log->Stop(); }

std::unique_ptr<redeemserver::SubmissionStore> StoreTest::Open(redeemserver::SubmissionStore::Access access) {
  return redeemserver::SubmissionStore::Open(_target, access);
}

}  // namespace servertest
