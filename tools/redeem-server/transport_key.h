#pragma once
// Where the tools find the 16-character transport key: the --key flag, a key file (kept out of the
// command line that `ps` shows: the 16 characters, optionally followed by a line break), or the
// setting redeem.key (MC_REDEEM_KEY). No key is built in.
#include <optional>
#include <string>

namespace redeemserver {

class TransportKey {
 public:
  // The key, or none with `error` set when the file cannot be read or does not hold 16 characters.
  static std::optional<std::string> FromFile(const std::string& path, std::string* error);
  // Loads `settingsFile` into the settings when given; then `flagKey` when given, else the key file
  // when given, else the setting. None (with `error`) when the settings file cannot be read or the
  // chosen source has no usable key.
  static std::optional<std::string> Resolve(const std::string& flagKey, const std::string& keyFile,
                                            const std::string& settingsFile, std::string* error);
};

}  // namespace redeemserver
