#pragma once
// A throw-away PostgreSQL cluster for the tests: initdb and pg_ctl of the installed server, run as
// an unprivileged user (nobody when the tests run as root), on a free loopback port with its socket
// in a temporary folder. One cluster per test program, started on first use and stopped at exit.
#include <string>

namespace servertest {

class PgCluster {
 public:
  // The running cluster, or nullptr when PostgreSQL is not installed or did not start (see Why).
  static PgCluster* Shared();
  static const std::string& Why();

  // A new, empty database; its postgresql:// URL.
  std::string NewDatabase();
  // Drops the database of `url` with its open connections; false when it could not.
  bool DropDatabase(const std::string& url);
  // Creates the (dropped) database of `url` again, empty; false when it could not.
  bool CreateDatabase(const std::string& url);
  int Port() const { return _port; }

  ~PgCluster();

 private:
  PgCluster() = default;
  bool Start(std::string* reason);
  // Runs a statement of this class's own making on the maintenance database.
  bool Maintain(const std::string& sql);

  std::string _bin;  // the server's programs
  std::string _dir;  // data folder, socket and log
  int _port = 0;
  bool _running = false;
  int _databases = 0;
};

}  // namespace servertest
