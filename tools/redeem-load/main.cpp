// redeem-load: concurrent valid and invalid redemption submissions against a redeem server, with
// latency, throughput and the per-device limit checked; with --db also the server's record.
//   redeem-load --base http://127.0.0.1:8080 [--base http://127.0.0.1:8081 …] --key-file redeem.key
//               [--seconds 10] [--clients 50] [--per-device 5] [--db submissions.db | --db postgresql://…]
// Exit code 0: no fault; 1: a fault was found; 2: the run could not start.
#include <iostream>

#include "load_check.h"
#include "load_generator.h"
#include "platform/cli/command_line.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "submission_store.h"
#include "transport_key.h"

// Parses the options, resolves the key, runs the load and then the checks. The checks add their
// faults to the report the run filled, so printing and the exit code come last and cover both.
int main(int argc, char** argv) {
  platform::CommandLine app{"Load generator for the redeem server"};
  redeemload::LoadOptions options;
  std::string key, keyFile, settingsFile, dbPath;
  int perDevice = 5;
  app.add_option(
      "--base", options.baseUrls,
      "base address of a server, repeated for several instances (else the setting redeem.base_url)");
  auto* keyOption = app.add_option("--key", key,
                                   "16-character transport key (else --key-file or redeem.key)");
  app.add_option("--key-file", keyFile, "file holding the transport key")->excludes(keyOption);
  app.add_option("--settings", settingsFile, "settings file with redeem.base_url and redeem.key");
  app.add_option("--seconds", options.seconds, "time during which submissions start")->capture_default_str();
  app.add_option("--clients", options.clients, "submissions in flight at once")->capture_default_str();
  app.add_option("--devices", options.devices, "distinct device ids")->capture_default_str();
  app.add_option("--invalid", options.invalidShare, "share of invalid submissions (0 to 1)")
      ->capture_default_str();
  app.add_option("--hot", options.hotShare, "share of submissions from one device (0 to 1)")
      ->capture_default_str();
  app.add_option("--seed", options.seed, "seed of the mix")->capture_default_str();
  app.add_option("--per-device", perDevice, "the server's limit per device (0: not checked)")
      ->capture_default_str();
  app.add_option("--db", dbPath,
                 "the server's SQLite file or postgresql:// URL, checked against the answers after the run");
  // A negative code means carry on; 0 or more is the exit code to end with.
  if (int code = app.Parse(argc, argv); code >= 0) return code;

  platform::Log::SetStderr(false);  // the report is the output; failures are reported below
  std::string error;
  auto transportKey = redeemserver::TransportKey::Resolve(key, keyFile, settingsFile, &error);
  if (!transportKey) {
    std::cerr << "redeem-load: " << error << "\n";
    return 2;
  }
  options.key = *transportKey;
  // The setting stands in only when no --base was given, and it supplies a single address; several
  // instances need --base repeated.
  if (options.baseUrls.empty())
    options.baseUrls.push_back(platform::Settings::Current().GetString("redeem.base_url"));

  std::cout << "redeem-load: " << options.clients << " clients for " << options.seconds << " s against";
  for (const auto& base : options.baseUrls) std::cout << " " << base;
  // The flush puts this line on the screen before Run, which does not return until the load is
  // over.
  std::cout << std::endl;
  redeemload::LoadReport report;
  // The generator takes its options by value, so the key and the addresses must be filled in
  // before this line.
  redeemload::LoadGenerator generator(options);
  if (!generator.Run(report, &error)) {
    std::cerr << "redeem-load: " << error << "\n";
    return 2;
  }
  // Both checks must precede Print and Clean, or their faults would be missing from the output and
  // the exit code. A limit of 0 or less skips this one.
  if (perDevice > 0) redeemload::LoadCheck::Limits(report, perDevice);
  // A false result is treated as a check that could not be carried out: the program ends with 2
  // and the report is not printed.
  if (!dbPath.empty() && !redeemload::LoadCheck::Database(report, dbPath, &error)) {
    std::cerr << "redeem-load: cannot check the database " << redeemserver::SubmissionStore::Redacted(dbPath)
              << ": " << error << "\n";
    return 2;
  }
  report.Print(std::cout);
  return report.Clean() ? 0 : 1;
}
