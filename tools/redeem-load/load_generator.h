#pragma once
// The load run: fetches the server's configuration (for the items it offers), then keeps `clients`
// submissions in flight on the game's own HTTP client until the time is up and every answer is in.
// With several base addresses (instances on one database) the submissions go to each in turn.
#include <cstdint>
#include <string>
#include <vector>

#include "load_report.h"

namespace redeemload {

struct LoadOptions {
  std::vector<std::string> baseUrls;  // https://…, or http:// to this machine
  std::string key;                    // the 16-character transport key
  int clients = 50;                   // submissions in flight at once
  double seconds = 10;                // no new submission starts after this…
  int minRequests = 0;                // …unless fewer than this many have started (a fixed amount of work)
  int devices = 500;                  // distinct device ids of the run
  double invalidShare = 0.3;
  double hotShare = 0.1;       // submissions from one device, the run's first
  uint32_t seed = 1;           // the mix of kinds, devices and amounts
  double timeoutSeconds = 15;  // per request, as the game's client
};

class LoadGenerator {
 public:
  explicit LoadGenerator(LoadOptions options) : _options(std::move(options)) {}
  // False (with `error`, nothing submitted) when the options are unusable or no configuration with
  // items could be had.
  bool Run(LoadReport& report, std::string* error);
  // The run's device ids start with this (random per generator, so runs on one database never mix).
  const std::string& DevicePrefix() const { return _prefix; }

 private:
  LoadOptions _options;
  std::string _prefix;
};

}  // namespace redeemload
