// redeem-server: the reference redeem server.
//   redeem-server --config sample_config.json --key-file redeem.key [--port 8080] [--db subs.db]
//   redeem-server --config-db --key-file redeem.key --db postgresql://… [--metrics-port 9100]
//   redeem-server admin --db … list|mark|export|put-config|audit|add-operator …
//   a launcher adds --parent-pid <its pid>: the server ends (within --parent-grace) when it is gone.
// The key may also come from --key, MC_REDEEM_KEY or the settings file.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "admin_command.h"
#include "console_store.h"
#include "parent_watch.h"
#include "password_hash.h"
#include "platform/cli/command_line.h"
#include "redeem_server.h"
#include "stop_signals.h"
#include "submission_store.h"
#include "transport_key.h"

namespace {

// The default name for the audit trail: the login name of the effective user, or its number, such
// as "uid 1000", when the system has no entry for it.
std::string LoginName() {
  const passwd* user = getpwuid(geteuid());
  return user && user->pw_name ? user->pw_name : "uid " + std::to_string(geteuid());
}

// The admin flags write straight into these fields, so the object must stay in place from AddAdmin
// until RunAdmin has read it. Subcommands share fields: both marks use reviewId and reason, and
// list and audit both use limit with its default of 100.
struct AdminOptions {
  std::string database;
  std::string operatorName = LoginName();
  std::string status = "pending";
  int limit = 100;
  std::string reviewId, reason, day, out, file;
  std::string operatorToAdd, role;
};

// The admin subcommands; after parsing, the one given reads true.
struct AdminCommands {
  // Not owned here: nothing deletes these pointers, and RunAdmin reads them while `app` in main is
  // still alive.
  platform::CommandLine* admin = nullptr;
  platform::CommandLine* list = nullptr;
  platform::CommandLine* markPaid = nullptr;
  platform::CommandLine* markRefused = nullptr;
  platform::CommandLine* exportDay = nullptr;
  platform::CommandLine* putConfig = nullptr;
  platform::CommandLine* audit = nullptr;
  platform::CommandLine* addOperator = nullptr;
};

// Builds mark-paid or mark-refused from the same code; `status` becomes part of the subcommand's
// name, so it must match the word RunAdmin passes to Mark.
platform::CommandLine* AddMark(platform::CommandLine& admin, const std::string& status, AdminOptions& o) {
  auto* mark = admin.add_subcommand("mark-" + status, "mark a pending submission " + status);
  mark->add_option("review-id", o.reviewId, "the submission's review id")->required();
  auto* reason = mark->add_option("--reason", o.reason, "why (the payment reference when paid)");
  // A refusal cannot be given without a reason, while a payment may go without its reference.
  if (status == "refused") reason->required();
  return mark;
}

// Declares the admin command tree and returns the handles RunAdmin uses to pick a command. Nothing
// runs here; the values arrive when main calls Parse.
AdminCommands AddAdmin(platform::CommandLine& app, AdminOptions& o) {
  AdminCommands c;
  c.admin = app.add_subcommand("admin", "operator commands on the server's database");
  c.admin->add_option("--db", o.database, "SQLite file or postgresql:// URL")->required();
  c.admin->add_option("--operator", o.operatorName, "name written to the audit trail")->capture_default_str();
  // RunAdmin relies on this: its last line takes audit as given when no other subcommand was.
  c.admin->require_subcommand(1);
  c.list = c.admin->add_subcommand("list", "submissions, accounts masked");
  c.list->add_option("--status", o.status, "pending, paid, refused or all")->capture_default_str();
  c.list->add_option("--limit", o.limit, "most rows shown")->capture_default_str();
  c.markPaid = AddMark(*c.admin, "paid", o);
  c.markRefused = AddMark(*c.admin, "refused", o);
  c.exportDay = c.admin->add_subcommand("export", "CSV of the submissions marked paid on a UTC day");
  c.exportDay->add_option("--day", o.day, "YYYY-MM-DD")->required();
  c.exportDay->add_option("--out", o.out, "file to write (mode 0600; else standard output)");
  c.putConfig = c.admin->add_subcommand("put-config", "keep a configuration document in the database");
  c.putConfig->add_option("file", o.file, "the document (JSON)")->required();
  c.audit = c.admin->add_subcommand("audit", "the newest lines of the audit trail");
  c.audit->add_option("--limit", o.limit, "lines shown")->capture_default_str();
  c.addOperator = c.admin->add_subcommand("add-operator", "a console operator; the password is asked twice");
  c.addOperator->add_option("name", o.operatorToAdd, "the operator's sign-in name")->required();
  c.addOperator->add_option("--role", o.role, "reviewer or admin")->required();
  return c;
}

int Export(redeemserver::AdminCommand& command, const AdminOptions& o) {
  if (o.out.empty()) return command.Export(o.day, std::cout);
  return command.ExportToFile(o.day, o.out);
}

// Opens the database and runs the one subcommand given. The result is the exit code: 2 for an
// empty operator name, 1 when the database cannot be opened, otherwise what the command returns.
int RunAdmin(const AdminOptions& o, const AdminCommands& c) {
  // An explicit empty --operator replaces the login name set as default, and would leave audit
  // lines without a name.
  if (o.operatorName.empty()) {
    std::cerr << "redeem-server admin: --operator must not be empty\n";
    return 2;
  }
  std::unique_ptr<redeemserver::SubmissionStore> store;
  try {
    store = redeemserver::SubmissionStore::Open(o.database, redeemserver::SubmissionStore::Access::ReadWrite,
                                                1);
  } catch (const std::exception& e) {
    std::cerr << "redeem-server admin: " << e.what() << "\n";
    return 1;
  }
  redeemserver::AdminCommand command(*store, o.operatorName, std::cout, std::cerr);
  if (*c.list) return command.List(o.status, o.limit);
  if (*c.markPaid) return command.Mark(o.reviewId, "paid", o.reason);
  if (*c.markRefused) return command.Mark(o.reviewId, "refused", o.reason);
  if (*c.exportDay) return Export(command, o);
  if (*c.putConfig) return command.PutConfig(o.file);
  if (*c.addOperator) {
    // Adding an operator opens a second link to the same database, which can fail although the
    // store above opened, so it has its own handler.
    try {
      redeemserver::ConsoleStore console(redeemserver::SqlLink::Open(o.database, 1));
      return command.AddOperator(console, o.operatorToAdd, o.role, std::cin,
                                 redeemserver::PasswordHash::kDefaultCost);
    } catch (const std::exception& e) {
      std::cerr << "redeem-server admin: " << e.what() << "\n";
      return 1;
    }
  }
  // No test needed: audit is the only subcommand left at this point.
  return command.ShowAudit(o.limit);
}

}  // namespace

// Parses the flags, then either runs an admin command or checks the server's settings, starts it
// and serves until it is stopped. Exit codes of the server path: 2 for settings it rejects, 1 when
// starting or serving fails, 0 after a normal end.
int main(int argc, char** argv) {
  platform::CommandLine app{"Reference redeem server (loopback by default)"};
  redeemserver::ServerOptions options;
  std::string settingsFile;
  std::string key;
  std::string keyFile;
  std::string fault = "none";
  // 0 means no parent is watched; the flag itself accepts 1 and up, so 0 can only mean that it was
  // not given.
  int parentPid = 0;
  double parentGrace = 5.0;
  auto* config = app.add_option("--config", options.configPath, "configuration document (JSON)");
  // The two sources of the document shut each other out here; that at least one is given is
  // checked after parsing, since admin commands need neither.
  app.add_flag("--config-db", options.configFromDatabase,
               "serve the document kept in the database (admin put-config)")
      ->excludes(config);
  auto* keyOption = app.add_option("--key", key,
                                   "16-character transport key (else --key-file or redeem.key)");
  app.add_option("--key-file", keyFile, "file holding the transport key")->excludes(keyOption);
  app.add_option("--settings", settingsFile, "settings file with redeem.key");
  app.add_option("--web-root", options.webRoot,
                 "folder of the browser game's page, served at / (one origin)");
  app.add_option("--bind", options.bindAddress, "address to bind")->capture_default_str();
  app.add_option("--port", options.port, "port (0: any free port)")->capture_default_str();
  app.add_option("--db", options.database, "SQLite file or postgresql:// URL of the submissions")
      ->capture_default_str();
  app.add_option("--db-connections", options.databaseConnections, "PostgreSQL connections")
      ->capture_default_str();
  app.add_option("--per-device", options.submissionsPerDevice, "accepted submissions per device")
      ->capture_default_str();
  app.add_option("--max-body", options.maxBodyBytes, "largest request body in bytes")->capture_default_str();
  app.add_option("--workers", options.workers, "requests served at once")->capture_default_str();
  app.add_option("--max-connections", options.maxConnections,
                 "connections held at once (the one idle longest is dropped first)")
      ->capture_default_str();
  app.add_option("--request-seconds", options.requestSeconds, "longest a request may take to arrive")
      ->capture_default_str();
  app.add_option("--fault", fault, "none, http500, slow, garbage or refuse")->capture_default_str();
  app.add_option("--slow-seconds", options.slowSeconds, "delay of the slow fault")->capture_default_str();
  app.add_flag("--control", options.controlEndpoint, "enable POST /control/fault from loopback peers");
  app.add_option("--metrics-port", options.metricsPort,
                 "port of GET /metrics (0: any free port; default none)");
  app.add_option("--metrics-bind", options.metricsBind, "address of the metrics port")->capture_default_str();
  app.add_option("--console-port", options.console.port,
                 "port of the operators' console (0: any free port; default none)");
  app.add_option("--console-bind", options.console.bind, "address of the console")->capture_default_str();
  // Browsers return Secure cookies over HTTPS only, with exceptions for loopback in some, so
  // setting this without TLS in front can break sign-in.
  app.add_flag("--console-behind-tls", options.console.behindTls,
               "TLS is terminated in front of the console: Secure cookies");
  // Meant for a console reached through a proxy that sets the header itself; a client connecting
  // directly can write any address into it.
  app.add_flag("--console-trust-proxy", options.console.trustProxy,
               "take the peer's address from the proxy's X-Forwarded-For");
  app.add_option("--parent-pid", parentPid,
                 "stop once this process, the one that started the server, is gone (a launcher's own pid)")
      ->check(platform::CommandLine::Range(1, 1 << 30));
  app.add_option("--parent-grace", parentGrace,
                 "seconds the requests being served may hold that stop before the server exits anyway")
      ->capture_default_str()
      ->check(platform::CommandLine::Range(0, 600));
  AdminOptions adminOptions;
  // Must come before Parse, or the admin subcommands would be unknown to it. The handles can be
  // tested only afterwards.
  AdminCommands admin = AddAdmin(app, adminOptions);
  // A negative code means go on; 0 or more ends the program with that code.
  if (int code = app.Parse(argc, argv); code >= 0) return code;
  // Comes before the server's checks, so an admin command runs without a configuration, a
  // transport key or a valid fault name.
  if (*admin.admin) return RunAdmin(adminOptions, admin);
  if (options.configPath.empty() && !options.configFromDatabase) {
    std::cerr << "redeem-server: give --config FILE or --config-db\n";
    return 2;
  }
  if (!options.webRoot.empty() && !std::filesystem::is_directory(options.webRoot)) {
    std::cerr << "redeem-server: --web-root " << options.webRoot << " is not a folder\n";
    return 2;
  }

  std::string error;
  // On failure the reason is left in `error`, which Start below uses in the same way.
  auto transportKey = redeemserver::TransportKey::Resolve(key, keyFile, settingsFile, &error);
  if (!transportKey) {
    std::cerr << "redeem-server: " << error << "\n";
    return 2;
  }
  options.key = *transportKey;
  // The fault stays plain text until here, so an unknown name ends the program before the server
  // object exists.
  auto mode = redeemserver::ParseFaultMode(fault);
  if (!mode) {
    std::cerr << "redeem-server: unknown fault " << fault << "\n";
    return 2;
  }
  options.fault = *mode;

  // Declared before the server and so destroyed after it, although its callback refers to the
  // server. Finish is therefore called at the end of main, while the server still exists.
  redeemserver::StopSignals stopSignals;
  redeemserver::RedeemServer server(options);
  if (!server.Start(&error)) {
    std::cerr << "redeem-server: " << error << "\n";
    return 1;
  }
  // Set up only after Start has succeeded, so this callback is not registered for a server that
  // failed to start.
  stopSignals.Start([&server] { server.Stop(); });
  // Declared after the server, so it is destroyed first and its callback does not outlive the
  // server it refers to. It stays empty without --parent-pid.
  std::optional<redeemserver::ParentWatch> parentWatch;
  // The grace may be a fraction of a second: 0.5 becomes 500 ms, and anything below a millisecond
  // is cut off.
  if (parentPid > 0)
    parentWatch.emplace(static_cast<pid_t>(parentPid),
                        std::chrono::milliseconds(static_cast<int64_t>(parentGrace * 1000)),
                        [&server] { server.Stop(); });
  // Standard output carries the one line launchers wait for; the rest goes with the messages.
  std::cerr << "redeem-server storing submissions in "
            << redeemserver::SubmissionStore::Redacted(options.database) << "\n";
  if (!server.MetricsUrl().empty()) std::cerr << "redeem-server metrics on " << server.MetricsUrl() << "\n";
  if (!server.ConsoleUrl().empty()) std::cerr << "redeem-server console on " << server.ConsoleUrl() << "\n";
  // Written after Start has succeeded. std::endl also flushes: standard output to a pipe is
  // usually buffered, and a launcher could otherwise wait for a line still held in this process.
  std::cout << "redeem-server listening on " << server.BaseUrl() << std::endl;
  // The main thread stays here while the server runs; the callbacks above end it through Stop.
  const bool served = server.Run();
  stopSignals.Finish();
  return served ? 0 : 1;
}
