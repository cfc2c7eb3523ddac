// The store under locks, lost connections and refused writes: every wait is bounded and answered
// 503 with Retry-After, nothing is committed after its request's deadline, readiness follows the
// write path, and a lost connection or a database created again costs no failed submission.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <future>
#include <thread>

#include "pg_cluster.h"
#include "pg_session.h"
#include "server_fixture.h"
#include "store_fixture.h"
#include "submission_maker.h"

namespace {

using namespace std::chrono_literals;
using redeemserver::RedeemServer;
using redeemserver::ServerOptions;
using redeemserver::StoreTimeouts;
using redeemserver::Submission;
using redeemserver::SubmissionStore;
using servertest::StoreKind;

// Only the device and the review id vary, so two calls with the same arguments give the same
// submission.
Submission Make(const std::string& device, const std::string& reviewId) {
  Submission s;
  s.deviceId = device;
  s.reviewId = reviewId;
  s.itemName = "PayPal 10";
  s.itemCurrency = "USD";
  s.itemValue = 10;
  s.amount = 12.5;
  s.email = "a@example.com";
  return s;
}

// Another party's write lock on the store: on the device's row (PostgreSQL) or on the whole file
// (SQLite), held until Release.
class HeldLock {
 public:
  HeldLock(StoreKind kind, const std::string& target, const std::string& device) {
    if (kind == StoreKind::Postgres) {
      _session = std::make_unique<servertest::PgSession>(target);
      _session->Exec("BEGIN");
      // FOR UPDATE locks nothing when no row matches, so a device the store has not seen yet gets
      // its row here first. The uncommitted row also holds up another session's insert of the same
      // device.
      _session->Exec("INSERT INTO devices (device_id) VALUES ('" + device + "') ON CONFLICT DO NOTHING");
      // Needed when the device already exists: ON CONFLICT DO NOTHING leaves the existing row
      // unlocked.
      _session->Exec("SELECT * FROM devices WHERE device_id = '" + device + "' FOR UPDATE");
      return;
    }
    sqlite3_open(target.c_str(), &_file);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
    // hold nothing up until then.
    EXPECT_EQ(sqlite3_exec(_file, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~HeldLock() { Release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  // May be called more than once: the tests release early and the destructor calls it again. After
  // the first call both handles are null, and sqlite3_close accepts null.
  void Release() {
    if (_session) _session->Exec("COMMIT");
    _session.reset();
    if (_file) sqlite3_exec(_file, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(_file);
    _file = nullptr;
  }

 private:
  // One of these two is set, by the store's kind; the other stays null and Release passes over it.
  std::unique_ptr<servertest::PgSession> _session;
  sqlite3* _file = nullptr;
};

// Runs a real server on the store under test and talks to it over HTTP, while locks, sessions and
// limits disturb the same store from outside. Counts are then read straight from the server's
// Database().
class DatabaseFaults : public servertest::StoreTest {
 protected:
  std::unique_ptr<RedeemServer> Launch(ServerOptions options) {
    // The server must share its store with HeldLock and the admin sessions, which go to Target().
    // A test that has set its own URL, such as the one with the writer role, keeps it.
    if (options.database == ":memory:") options.database = Target();
    std::string error;
    auto server = servertest::LaunchServer(options, &error);
    EXPECT_TRUE(server) << error;
    return server;
  }

  // The status of one submission from `device` (0: no answer within 8 s), with its Retry-After.
  int Submit(RedeemServer& server, const std::string& device, std::string* retryAfter = nullptr) {
    httplib::Client client(server.BaseUrl());
    // Well above the longest lock wait set here, 1.5 s, so a bounded wait ends in a status and not
    // in a client time-out.
    client.set_read_timeout(8, 0);
    auto res = client.Post("/submitV2_1", _maker.Body(redeemload::SubmissionKind::Valid, device, _random),
                           "text/plain");
    if (res && retryAfter) *retryAfter = res->get_header_value("Retry-After");
    return res ? res->status : 0;
  }

  static int Ready(RedeemServer& server) {
    httplib::Client client(server.BaseUrl());
    client.set_read_timeout(8, 0);
    auto res = client.Get("/readyz");
    return res ? res->status : 0;
  }

  bool IsPostgres() const { return GetParam() == StoreKind::Postgres; }

 private:
  redeemload::SubmissionMaker _maker{servertest::kKey,
                                     *redeemload::SubmissionMaker::ItemsOf(servertest::SampleConfigText())};
  // A fixed seed, so each test starts from the same sequence.
  std::mt19937 _random{11};
};

TEST_P(DatabaseFaults, ACommitPastItsDeadlineIsRolledBack) {
  // The lock is let go after 600 ms and the request's deadline is at 200 ms. The lock time-out of
  // 5 s is far beyond both, so it cannot be the reason for Busy.
  auto db = SubmissionStore::Open(Target(), SubmissionStore::Access::ReadWrite, 2,
                                  StoreTimeouts{.lockWait = 5000ms});
  HeldLock lock(GetParam(), Target(), "late");
  // Declared after `lock`, so it is destroyed first: the future of std::async waits for its
  // thread, which still uses the lock.
  auto release = std::async(std::launch::async, [&lock] {
    std::this_thread::sleep_for(600ms);
    lock.Release();
  });
  // The insert gets the lock only after its request's deadline: it must not commit.
  EXPECT_EQ(db->InsertWithinLimit(Make("late", "rv-late"), 5, SubmissionStore::Clock::now() + 200ms),
            SubmissionStore::InsertResult::Busy);
  release.get();
  // Busy alone would not show that the row was rolled back; the count does. The same submission
  // then goes in under a deadline that leaves it time.
  EXPECT_EQ(db->CountForDevice("late"), 0);
  EXPECT_EQ(db->InsertWithinLimit(Make("late", "rv-late"), 5, SubmissionStore::Clock::now() + 5s),
            SubmissionStore::InsertResult::Stored);
}

TEST_P(DatabaseFaults, AHeldLockIsAnsweredBusyAndReadinessStillAnswers) {
  ServerOptions options;
  options.databaseConnections = 1;
  options.databaseTimeouts = {.connectionWait = 200ms, .lockWait = 1500ms};
  auto server = Launch(options);
  ASSERT_TRUE(server);
  // Stores the device's row first, so that the lock below falls on a committed row, and gives the
  // count of 1 checked at the end.
  ASSERT_EQ(Submit(*server, "held"), 200);
  HeldLock lock(GetParam(), Target(), "held");

  // The one connection waits on the lock; the next submission finds none free in time.
  auto waiting = std::async(std::launch::async, [&] {
    std::string retryAfter;
    int status = Submit(*server, "held", &retryAfter);
    return std::make_pair(status, retryAfter);
  });
  // Gives the first request time to take the only connection. The next one gives up after 200 ms,
  // at about 500 ms in all, while the first still waits until 1500 ms.
  std::this_thread::sleep_for(300ms);
  std::string retryAfter;
  // Only the row of "held" is locked on PostgreSQL, so "other" fails for want of a connection. On
  // SQLite the lock covers the whole file, so neither check would tell the two causes apart.
  if (IsPostgres()) {
    EXPECT_EQ(Submit(*server, "other", &retryAfter), 503);
    EXPECT_EQ(retryAfter, "2");
    EXPECT_EQ(Ready(*server), 200);  // its own connection; the row lock is not on its way
  }
  // The lock is still held here, so the 503 comes from the time-out and not from the release.
  auto [status, waitedRetryAfter] = waiting.get();
  EXPECT_EQ(status, 503);  // the lock time-out
  EXPECT_EQ(waitedRetryAfter, "2");
  lock.Release();
  EXPECT_EQ(server->Database().CountForDevice("held"), 1);
  EXPECT_EQ(server->Database().CountForDevice("other"), 0);
  // The device refused before is now served, so the connection is free for use again.
  EXPECT_EQ(Submit(*server, "other"), 200);
}

// Writes to regular files fail for as long as it lives, as on a full disk.
class FullDisk {
 public:
  FullDisk() {
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that the server can answer.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &_saved);
    rlimit none = _saved;
    // Only the soft limit drops; the hard limit stays, so the destructor may raise it again. The
    // limit holds for the whole process, server included, but not for sockets, so HTTP goes on
    // working.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FullDisk() {
    // The limit goes back before the signal does, or a write in between would end the process.
    setrlimit(RLIMIT_FSIZE, &_saved);
    std::signal(SIGXFSZ, SIG_DFL);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit _saved{};
};

TEST_P(DatabaseFaults, ReadinessFollowsTheWritePath) {
  std::string role;
  ServerOptions options;
  if (IsPostgres()) {
    // A server role that is not a superuser, so a right can be taken from it.
    role = "writer_" + Target().substr(Target().rfind('/') + 1);
    // GRANT ... ON ALL TABLES reaches only tables that exist at that moment, so the store is
    // opened before the grants.
    Open();
    servertest::PgSession admin(Target());
    // Roles belong to the whole cluster, not to one database, so the database's name in the role
    // keeps it apart from other tests.
    ASSERT_TRUE(admin.Exec("CREATE ROLE " + role + " LOGIN"));
    ASSERT_TRUE(admin.Exec("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + role));
    ASSERT_TRUE(admin.Exec("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO " + role));
    ASSERT_TRUE(admin.Exec("GRANT CREATE ON SCHEMA public TO " + role));
    options.database = Target();
    options.database.replace(options.database.find("postgres@"), 8, role);
  }
  auto server = Launch(options);
  ASSERT_TRUE(server);
  ASSERT_EQ(Ready(*server), 200);
  {
    std::unique_ptr<servertest::PgSession> admin;
    std::unique_ptr<FullDisk> full;
    if (IsPostgres()) {
      admin = std::make_unique<servertest::PgSession>(Target());
      ASSERT_TRUE(admin->Exec("REVOKE INSERT ON submissions FROM " + role));
    } else {
      full = std::make_unique<FullDisk>();
    }
    EXPECT_EQ(Ready(*server), 503);
    // A refused write is answered 500, unlike the 503 for a lock or a missing connection.
    EXPECT_EQ(Submit(*server, "dev"), 500);
    if (admin) {
      // PostgreSQL gets its right back here; on SQLite the end of the block destroys `full` and
      // lifts the limit.
      ASSERT_TRUE(admin->Exec("GRANT INSERT ON submissions TO " + role));
    }
  }
  EXPECT_EQ(Ready(*server), 200);
  EXPECT_EQ(Submit(*server, "dev"), 200);
  // One row, from the second submission: the refused one left nothing behind.
  EXPECT_EQ(server->Database().CountForDevice("dev"), 1);
  if (IsPostgres()) {
    // The server's sessions as this role end first. DROP ROLE fails while the role still holds
    // rights, so these are revoked before it.
    server.reset();
    servertest::PgSession(Target()).Exec("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM " + role);
    servertest::PgSession(Target()).Exec("REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM " + role);
    servertest::PgSession(Target()).Exec("REVOKE CREATE ON SCHEMA public FROM " + role);
    servertest::PgSession(Target()).Exec("DROP ROLE " + role);
  }
}

TEST_P(DatabaseFaults, LostBackendsAndADatabaseCreatedAgainCostNoFailedSubmission) {
  if (!IsPostgres()) GTEST_SKIP() << "PostgreSQL connections only";
  ServerOptions options;
  options.databaseConnections = 2;
  auto server = Launch(options);
  ASSERT_TRUE(server);
  ASSERT_EQ(Submit(*server, "dev"), 200);
  // Ends each session on this database except the one that runs the query, so the server's
  // connections are dead without its knowledge.
  ASSERT_TRUE(servertest::PgSession(Target()).Exec(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
      " WHERE datname = current_database() AND pid <> pg_backend_pid()"));
  // Two submissions, as the server may hold two connections, both of them cut.
  EXPECT_EQ(Submit(*server, "dev"), 200);
  EXPECT_EQ(Submit(*server, "dev"), 200);
  EXPECT_EQ(Ready(*server), 200);
  // One from before and two from after: each was stored once, with no double from a second try.
  EXPECT_EQ(server->Database().CountForDevice("dev"), 3);

  ASSERT_TRUE(servertest::PgCluster::Shared()->DropDatabase(Target()));
  EXPECT_EQ(Ready(*server), 503);
  ASSERT_TRUE(servertest::PgCluster::Shared()->CreateDatabase(Target()));
  // The new database is empty, so the server has to set up its tables again before it can store
  // anything.
  EXPECT_EQ(Ready(*server), 200);
  EXPECT_EQ(Submit(*server, "dev"), 200);
  EXPECT_EQ(Submit(*server, "dev"), 200);
  // Two, not five: the first three went with the dropped database.
  EXPECT_EQ(server->Database().CountForDevice("dev"), 2);
}

MC_STORES_INSTANTIATE(DatabaseFaults);

}  // namespace
