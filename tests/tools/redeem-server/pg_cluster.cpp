/*
 * Starts one PostgreSQL server for the whole test program and makes, drops and recreates databases
 * on it. The first call of Shared finds the programs, prepares a temporary folder, runs initdb and
 * then pg_ctl; a failure leaves its reason in `why`, and later calls get nullptr. Programs run as
 * child processes through Run, while SQL goes through Maintain on a short connection of its own.
 * Tests hold only URLs, from which the database name is read back when one is dropped or created
 * again.
 */
#include "pg_cluster.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace servertest {
namespace {

namespace fs = std::filesystem;

std::string why = "not started";

// The newest installed server's bin folder (MC_PG_BIN overrides); empty when there is none.
std::string FindBin() {
  std::string best;
  // When MC_PG_BIN is set it decides alone: without initdb in it the result is empty, and no
  // installed server is used in its place.
  if (const char* bin = std::getenv("MC_PG_BIN")) return fs::exists(fs::path(bin) / "initdb") ? bin : best;
  // With the error code, a missing folder gives an empty loop and not an exception.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
    fs::path bin = entry.path() / "bin";
    if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && bin.string() > best) best = bin.string();
  }
  return best;
}

// Binding to port 0 makes the system pick a free port, which getsockname then reads. The socket is
// closed before the return, so the port is not reserved; 0 means that none was found.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

// Runs `argv` (as nobody when this process is root) with its output appended to `log`; true on exit 0.
bool Run(std::vector<std::string> argv, const std::string& log) {
  if (geteuid() == 0) argv.insert(argv.begin(), {"/usr/sbin/runuser", "-u", "nobody", "--"});
  // These point into the strings of `argv`, which must not change from here on. The list has to
  // end with a null pointer.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (auto& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child opens the log before runuser changes the user, so nobody needs no right to the file.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // A child ended by a signal counts as failed, as does one that could not be started.
  return rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Destroyed at program exit, which stops the server and removes its folder.
std::unique_ptr<PgCluster> shared;
// Set before the start, so a failed start is not tried again for each test.
bool tried = false;

}  // namespace

PgCluster* PgCluster::Shared() {
  if (!tried) {
    tried = true;
    // The constructor is private, so std::make_unique could not call it.
    shared.reset(new PgCluster());
    if (!shared->Start(&why)) shared.reset();
  }
  return shared.get();
}

const std::string& PgCluster::Why() { return why; }

bool PgCluster::Start(std::string* reason) {
  _bin = FindBin();
  if (_bin.empty()) {
    *reason =
        "PostgreSQL is not installed (no initdb in /usr/lib/postgresql/*/bin or $MC_PG_BIN; scripts/setup.sh "
        "installs it)";
    return false;
  }
  if (geteuid() == 0 && !fs::exists("/usr/sbin/runuser")) {
    *reason = "running as root without runuser to start PostgreSQL as nobody";
    return false;
  }
  char pattern[] = "/tmp/mc-pg-XXXXXX";
  if (!mkdtemp(pattern)) {
    *reason = "cannot make a temporary folder";
    return false;
  }
  // Set only once the folder exists; the destructor removes nothing while it is empty.
  _dir = pattern;
  if (geteuid() == 0) {
    // mkdtemp gives the folder to root alone, and initdb, which refuses to run as root, must write
    // in it as nobody.
    const passwd* nobody = getpwnam("nobody");
    if (!nobody || chown(_dir.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
      *reason = "cannot hand the temporary folder to nobody";
      return false;
    }
  }
  const std::string log = _dir + "/setup.log";
  if (!Run({_bin + "/initdb", "-D", _dir + "/data", "-U", "postgres", "-A", "trust", "-E", "UTF8",
            "--no-sync"},
           log)) {
    *reason = "initdb failed; see " + log;
    return false;
  }
  // The free port may be taken again before the server binds it: then another one.
  for (int attempt = 0; attempt < 5 && !_running; ++attempt) {
    _port = FreePort();
    // fsync is off because the data need not outlive the tests.
    std::string settings = "-c listen_addresses=127.0.0.1 -c port=" + std::to_string(_port) +
                           " -c unix_socket_directories=" + _dir + " -c fsync=off -c max_connections=200";
    // -w waits until the server is up, so databases can be made as soon as this returns true.
    _running = Run(
        {_bin + "/pg_ctl", "-D", _dir + "/data", "-l", _dir + "/server.log", "-w", "-o", settings, "start"},
        log);
  }
  if (!_running) *reason = "pg_ctl start failed; see " + log + " and " + _dir + "/server.log";
  return _running;
}

PgCluster::~PgCluster() {
  if (_running)
    Run({_bin + "/pg_ctl", "-D", _dir + "/data", "-m", "immediate", "-w", "stop"}, _dir + "/setup.log");
  // The server is stopped before its files go. Errors are taken in a code, since a destructor must
  // not throw.
  std::error_code error;
  if (!_dir.empty()) fs::remove_all(_dir, error);
}

bool PgCluster::Maintain(const std::string& sql) {
  // Connects to the "postgres" database, as a session cannot drop the one it is connected to. If
  // the connection fails, the result's status is not COMMAND_OK and the answer is false.
  PGconn* admin = PQconnectdb(
      ("postgresql://postgres@127.0.0.1:" + std::to_string(_port) + "/postgres").c_str());
  PGresult* result = PQexec(admin, sql.c_str());
  bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  PQclear(result);
  PQfinish(admin);
  return ok;
}

std::string PgCluster::NewDatabase() {
  // Names are this counter's, never outside text.
  const std::string name = "test" + std::to_string(++_databases);
  // An empty URL tells the caller that the database could not be made.
  if (!Maintain("CREATE DATABASE " + name)) return "";
  return "postgresql://postgres@127.0.0.1:" + std::to_string(_port) + "/" + name;
}

namespace {

// The database name of a URL this class made; empty for any other text.
std::string NameOf(const std::string& url) {
  const std::string name = url.substr(url.rfind('/') + 1);
  return name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") == std::string::npos ? name : "";
}

}  // namespace

bool PgCluster::DropDatabase(const std::string& url) {
  const std::string name = NameOf(url);
  return !name.empty() && Maintain("DROP DATABASE " + name + " WITH (FORCE)");
}

bool PgCluster::CreateDatabase(const std::string& url) {
  const std::string name = NameOf(url);
  return !name.empty() && Maintain("CREATE DATABASE " + name);
}

}  // namespace servertest
