/*
 * Turns passwords into self-describing scrypt texts and checks them again, and supplies random
 * hex, SHA-256 digests and a constant-time comparison. Make draws a salt, derives a key and joins
 * both with the cost settings by '$'; Verify splits such a text, repeats the derivation with the
 * settings found in it and compares the keys. No state is kept between calls.
 */
#include "password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <charconv>
#include <vector>

namespace redeemserver {
namespace {

constexpr int kBlockSize = 8;
constexpr int kParallel = 1;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
// Bounds of log2 N for new and stored hashes alike. At 20 with 8 blocks, scrypt's table already
// takes 128 * 2^20 * 8 bytes, which is 1 GiB.
constexpr int kMinCost = 10;
constexpr int kMaxCost = 20;

std::string Hex(const unsigned char* bytes, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

std::optional<std::vector<unsigned char>> Unhex(const std::string& text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<unsigned char> bytes(text.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Both digits have to be consumed: "4g" stops after the 4 and is refused.
    auto [end, error] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, bytes[i], 16);
    if (error != std::errc() || end != text.data() + 2 * i + 2) return std::nullopt;
  }
  return bytes;
}

std::optional<std::vector<unsigned char>> Scrypt(const std::string& password,
                                                 const std::vector<unsigned char>& salt, int log2Cost,
                                                 int blockSize, int parallel, size_t size) {
  std::vector<unsigned char> key(size);
  const uint64_t n = uint64_t{1} << log2Cost;
  // The memory ceiling handed to OpenSSL, twice the 128 * N * r bytes of scrypt's table when
  // parallel is 1. Cost 15 with 8 blocks gives 64 MiB; OpenSSL's default ceiling of 32 MiB would
  // refuse that derivation.
  const uint64_t memory = 256 * n * static_cast<uint64_t>(blockSize) * static_cast<uint64_t>(parallel);
  if (EVP_PBE_scrypt(password.data(), password.size(), salt.data(), salt.size(), n,
                     static_cast<uint64_t>(blockSize), static_cast<uint64_t>(parallel), memory, key.data(),
                     key.size()) != 1)
    return std::nullopt;
  return key;
}

// The fields of "scrypt$a$b$c$salt$hash".
std::vector<std::string> Fields(const std::string& stored) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t at = stored.find('$'); at != std::string::npos; at = stored.find('$', start)) {
    fields.push_back(stored.substr(start, at - start));
    start = at + 1;
  }
  fields.push_back(stored.substr(start));
  return fields;
}

std::optional<int> SmallNumber(const std::string& text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole field has to be a number from 1 to 64, so "8x", an empty field and "0" are all
  // refused.
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 64)
    return std::nullopt;
  return value;
}

}  // namespace

std::string PasswordHash::Weakness(const std::string& password) {
  if (password.size() < 10) return "a password needs at least 10 characters";
  if (password.size() > 1024) return "a password has at most 1024 characters";
  return "";
}

std::string PasswordHash::RandomHex(size_t bytes) {
  std::vector<unsigned char> random(bytes);
  if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) return "";
  return Hex(random.data(), random.size());
}

std::optional<std::string> PasswordHash::Make(const std::string& password, int log2Cost) {
  if (log2Cost < kMinCost || log2Cost > kMaxCost) return std::nullopt;
  auto salt = Unhex(RandomHex(kSaltBytes));
  // A failed draw of random bytes arrives as an empty text, which Unhex accepts as zero bytes;
  // without the second test the hash would be made with no salt.
  if (!salt || salt->empty()) return std::nullopt;
  auto key = Scrypt(password, *salt, log2Cost, kBlockSize, kParallel, kHashBytes);
  if (!key) return std::nullopt;
  return "scrypt$" + std::to_string(log2Cost) + "$" + std::to_string(kBlockSize) + "$" +
         std::to_string(kParallel) + "$" + Hex(salt->data(), salt->size()) + "$" +
         Hex(key->data(), key->size());
}

bool PasswordHash::Verify(const std::string& password, const std::string& stored) {
  auto fields = Fields(stored);
  if (fields.size() != 6 || fields[0] != "scrypt") return false;
  auto cost = SmallNumber(fields[1]);
  auto blockSize = SmallNumber(fields[2]);
  auto parallel = SmallNumber(fields[3]);
  auto salt = Unhex(fields[4]);
  auto expected = Unhex(fields[5]);
  // An empty expected hash would match any password, since a comparison of zero bytes finds no
  // difference.
  if (!cost || *cost < kMinCost || *cost > kMaxCost || !blockSize || !parallel || !salt || !expected ||
      expected->empty())
    return false;
  // Derived to the length of the stored hash, so the comparison reads equally many bytes from
  // both.
  auto key = Scrypt(password, *salt, *cost, *blockSize, *parallel, expected->size());
  return key && CRYPTO_memcmp(key->data(), expected->data(), key->size()) == 0;
}

std::string PasswordHash::Sha256Hex(const std::string& text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return Hex(digest, sizeof digest);
}

bool PasswordHash::SameText(const std::string& a, const std::string& b) {
  // Lengths are compared first, because CRYPTO_memcmp reads the same number of bytes from both
  // texts.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace redeemserver
