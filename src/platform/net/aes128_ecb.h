#pragma once
// AES with a 128-bit key in ECB mode with PKCS#7 padding: the cipher of the redeem server's POSTs.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Aes128Ecb {
 public:
  static constexpr size_t kKeyBytes = 16;
  // None (with `error` set) for a key that is not 16 bytes or a cipher failure.
  static std::optional<std::string> Encrypt(std::string_view plain, std::string_view key,
                                            std::string* error = nullptr);
  // None (with `error` set) for a wrong key length, a length that is not whole blocks, or bad padding.
  static std::optional<std::string> Decrypt(std::string_view cipher, std::string_view key,
                                            std::string* error = nullptr);
};

}  // namespace platform
