#pragma once
// Texts the store keeps sealed on disk (the player's payout accounts): AES-256-GCM under a key of
// this install, kept owner-only in a file beside the store. A copy of the store alone (a backup, a
// shared bug report) shows no entry in the clear; the key file stays in the app's private folder.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class SealedText {
 public:
  // The install's key from `keyPath`, made when the file is missing. When it can be neither read nor
  // made (a read-only folder), a key for this run only (logged): what is sealed now opens until exit.
  static SealedText WithKeyFile(const std::string& keyPath);

  // "sealed1:" followed by hex of nonce, cipher text and tag.
  std::string Seal(std::string_view clear) const;
  // The clear text; none when the text is not sealed or does not open with this key (another
  // install's key, or damage).
  std::optional<std::string> Open(std::string_view text) const;
  static bool IsSealed(std::string_view text);

 private:
  explicit SealedText(std::string key) : _key(std::move(key)) {}
  std::string _key;  // 32 bytes
};

}  // namespace platform
