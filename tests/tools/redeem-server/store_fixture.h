#pragma once
// Tests that run against both stores: a fresh SQLite file, or a fresh database in the throw-away
// PostgreSQL cluster (skipped, saying why, when PostgreSQL is not installed).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "submission_store.h"
#include "support/test_env.h"

namespace servertest {

enum class StoreKind { Sqlite, Postgres };
std::string StoreKindName(const ::testing::TestParamInfo<StoreKind>& info);

class StoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The store's target: the SQLite file or the database's URL.
  const std::string& Target() const { return _target; }
  std::unique_ptr<redeemserver::SubmissionStore> Open(
      redeemserver::SubmissionStore::Access access = redeemserver::SubmissionStore::Access::ReadWrite);

  std::unique_ptr<testsupport::TempDir> dir;
  std::shared_ptr<platform::LogCapture> log;

 private:
  std::string _target;
};

// A new database in the shared cluster; empty when there is none (PgCluster::Why says why).
std::string PostgresDatabase();

}  // namespace servertest

#define MC_STORES_INSTANTIATE(suite)                                                                    \
  INSTANTIATE_TEST_SUITE_P(                                                                             \
      Stores, suite, ::testing::Values(servertest::StoreKind::Sqlite, servertest::StoreKind::Postgres), \
      servertest::StoreKindName)
