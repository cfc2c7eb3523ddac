/*
 * Converts between bytes and Base64 text with OpenSSL's block functions. Decode filters and checks
 * the text itself first, then removes the bytes that stand for padding.
 */
#include "platform/net/base64.h"

#include <openssl/evp.h>

namespace platform {

std::string Base64::Encode(std::string_view bytes) {
  // Four characters for each started group of three bytes: 5 bytes give 8. EVP_EncodeBlock also
  // writes a closing NUL, which lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
  out.resize(written < 0 ? 0 : static_cast<size_t>(written));
  return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                    c == '/';
    if (!alphabet && c != '=') return std::nullopt;
    clean += c;
  }
  // Counted after blanks are dropped, so line breaks do not upset the group length.
  if (clean.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  while (padding < clean.size() && clean[clean.size() - 1 - padding] == '=') ++padding;
  if (padding > 2) return std::nullopt;
  // '=' only as the final padding.
  if (clean.find('=') < clean.size() - padding) return std::nullopt;
  if (clean.empty()) return std::string();
  std::string out(clean.size() / 4 * 3, '\0');
  int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(clean.data()),
                                static_cast<int>(clean.size()));
  if (written < 0 || static_cast<size_t>(written) < padding) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes: "TQ==" yields 3, and taking off 2 leaves the
  // single byte "M".
  out.resize(static_cast<size_t>(written) - padding);
  return out;
}

}  // namespace platform
