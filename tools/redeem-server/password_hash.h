#pragma once
// Operators' passwords, stored only as a slow, salted hash (scrypt):
// "scrypt$<log2 N>$<r>$<p>$<salt hex>$<hash hex>". The cost travels with the hash, so a stronger
// setting later still reads the older ones. Random tokens for sessions and forms come from here too.
#include <optional>
#include <string>

namespace redeemserver {

class PasswordHash {
 public:
  // 2^15 rounds of 8 blocks: 32 MiB and some 50 ms per try on a server core.
  static constexpr int kDefaultCost = 15;

  // Why a new password is refused; empty when it will do.
  static std::string Weakness(const std::string& password);
  // None when the system gives no random bytes or the hash cannot be made.
  static std::optional<std::string> Make(const std::string& password, int log2Cost = kDefaultCost);
  // False for a wrong password and for a stored text that is not a hash of this form.
  static bool Verify(const std::string& password, const std::string& stored);
  // `bytes` random bytes as hex; empty when the system gives none.
  static std::string RandomHex(size_t bytes);
  // SHA-256 of `text` as hex (a session is kept under its token's digest, never the token).
  static std::string Sha256Hex(const std::string& text);
  // Compares in time that does not depend on where the texts differ.
  static bool SameText(const std::string& a, const std::string& b);
};

}  // namespace redeemserver
