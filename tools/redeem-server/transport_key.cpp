#include "transport_key.h"

#include <fstream>
#include <sstream>

#include "platform/core/settings.h"
#include "platform/net/aes128_ecb.h"

namespace redeemserver {
namespace {

// Messages name where the key came from, never the key.
std::optional<std::string> Checked(std::string key, const std::string& source, std::string* error) {
  if (key.size() == platform::Aes128Ecb::kKeyBytes) return key;
  if (error) *error = source + " does not hold a 16-character transport key";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> TransportKey::FromFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read the key file " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string key = text.str();
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
  return Checked(std::move(key), "the key file " + path, error);
}

std::optional<std::string> TransportKey::Resolve(const std::string& flagKey, const std::string& keyFile,
                                                 const std::string& settingsFile, std::string* error) {
  if (!settingsFile.empty() && !platform::Settings::Current().LoadFile(settingsFile)) {
    if (error) *error = "cannot read the settings file " + settingsFile;
    return std::nullopt;
  }
  if (!flagKey.empty()) return Checked(flagKey, "--key", error);
  if (!keyFile.empty()) return FromFile(keyFile, error);
  return Checked(platform::Settings::Current().GetText("redeem.key").value_or(""),
                 "the setting redeem.key (MC_REDEEM_KEY)", error);
}

}  // namespace redeemserver
