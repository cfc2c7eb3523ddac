#pragma once
// The command-line tool's blocking use of the redeem wire: one exchange at a time, waiting on the
// HTTP client's poll.
#include <cstdint>
#include <optional>
#include <string>

namespace redeemcli {

struct Endpoint {
  std::string baseUrl;
  std::string key;
};

struct Exchange {
  bool ok = false;
  int64_t status = 0;
  std::string text;   // the (decrypted) answer
  std::string error;  // why not ok
};

// Base address and key from the flags, else the settings (file or MC_REDEEM_* variables).
// None (with `error`) when missing or unsafe.
std::optional<Endpoint> ResolveEndpoint(const std::string& base, const std::string& key,
                                        const std::string& settingsFile, std::string* error);

Exchange PostEncrypted(const Endpoint& endpoint, const std::string& path, const std::string& json);
Exchange Get(const Endpoint& endpoint, const std::string& path);

}  // namespace redeemcli
