/*
 * Seals texts with AES-256-GCM into printable entries and opens them again. WithKeyFile settles
 * the key first: it reads the file, otherwise makes a key and writes it, and falls back to one
 * that is not saved. Seal and Open then share that key and the layout of an entry, so a change to
 * the layout has to be made in both.
 */
#include "platform/store/sealed_text.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "platform/core/log.h"

namespace platform {
namespace {

// Stored entries are told apart by this text; after a change the old ones no longer count as
// sealed.
constexpr std::string_view kPrefix = "sealed1:";
constexpr size_t kKeyBytes = 32;
// The length OpenSSL takes for GCM by default, which is why neither Seal nor Open sets one.
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

struct ContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }
const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned, because a char of 0x80 or more may be negative and c >> 4 would then index before
  // the digits.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 0xf];
  }
  return out;
}

// Accepts just what Hex writes: an even count of lower-case digits. "3f" gives 3 * 16 + 15 = 63.
std::optional<std::string> Unhex(std::string_view text) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (text.size() % 2 != 0) return std::nullopt;
  std::string out(text.size() / 2, '\0');
  for (size_t i = 0; i < out.size(); ++i) {
    const int high = digit(text[2 * i]);
    const int low = digit(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out[i] = static_cast<char>(high * 16 + low);
  }
  return out;
}

std::optional<std::string> ReadKey(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // The key opens the player's account entries: readable by the owner only, whoever widened it.
  struct stat status {};
  if (::fstat(fd, &status) == 0 && (status.st_mode & 077) != 0) {
    Log::Warn("store: the key file " + path + " could be read by others; narrowing it to its owner");
    if (::fchmod(fd, 0600) != 0) Log::Error("store: cannot narrow the key file " + path);
  }
  // One byte more than a key, so that a longer file shows as 33 bytes read and is refused like a
  // short one.
  std::string key(kKeyBytes + 1, '\0');
  const ssize_t got = ::read(fd, key.data(), key.size());
  ::close(fd);
  if (got != static_cast<ssize_t>(kKeyBytes)) return std::nullopt;
  key.resize(kKeyBytes);
  return key;
}

// A new key, owner-only: made where none is (`replace` false; false when another process made one
// meanwhile), or put in place of a file that holds no key.
bool WriteKey(const std::string& path, const std::string& key, bool replace) {
  // A replacement is written beside the file and renamed over it, so the path holds either the old
  // file or a whole key.
  const std::string target = replace ? path + ".new" : path;
  if (replace) ::unlink(target.c_str());
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // Returns before the clean-up below, which would delete the key another process has just made.
  if (fd < 0) return false;
  bool ok = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (ok && replace) ok = ::rename(target.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(target.c_str());
  return ok;
}

std::string RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  if (RAND_bytes(Bytes(bytes), static_cast<int>(count)) != 1) Log::Error("store: no random bytes for a key");
  return bytes;
}

}  // namespace

SealedText SealedText::WithKeyFile(const std::string& keyPath) {
  if (auto key = ReadKey(keyPath)) return SealedText(std::move(*key));
  // The file exists but gave no key. WriteKey then has to replace it, since its exclusive create
  // fails on a name already taken.
  const bool damaged = ::access(keyPath.c_str(), F_OK) == 0;
  if (damaged)
    Log::Warn("store: the key file " + keyPath +
              " holds no key; making a new one (entries sealed with the old one read as empty)");
  std::string key = RandomBytes(kKeyBytes);
  if (WriteKey(keyPath, key, damaged)) return SealedText(std::move(key));
  // Another process may have made it first.
  if (auto made = ReadKey(keyPath)) return SealedText(std::move(*made));
  Log::Warn("store: cannot keep the key file " + keyPath +
            "; account entries written now open in this run only");
  return SealedText(std::move(key));
}

bool SealedText::IsSealed(std::string_view text) { return text.substr(0, kPrefix.size()) == kPrefix; }

std::string SealedText::Seal(std::string_view clear) const {
  // GCM needs a new nonce for each text sealed under one key, so comparing sealed entries does not
  // tell whether their texts are equal.
  const std::string nonce = RandomBytes(kNonceBytes);
  std::string sealed(clear.size(), '\0');
  std::string tag(kTagBytes, '\0');
  Context context(EVP_CIPHER_CTX_new());
  int written = 0;
  int last = 0;
  const bool ok = context &&
                  EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, Bytes(_key), Bytes(nonce)) ==
                      1 &&
                  EVP_EncryptUpdate(context.get(), Bytes(sealed), &written, Bytes(clear),
                                    static_cast<int>(clear.size())) == 1 &&
                  EVP_EncryptFinal_ex(context.get(), Bytes(sealed) + written, &last) == 1 &&
                  EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                                      tag.data()) == 1;
  // GCM adds nothing at the end; a failed seal stores an entry that reads as missing, never the clear text.
  if (!ok) Log::Error("store: sealing an entry failed");
  // A text of 5 bytes becomes 12 + 5 + 16 = 33 bytes, 66 hex digits, 74 characters with the
  // prefix.
  return std::string(kPrefix) + Hex(nonce + sealed + tag);
}

std::optional<std::string> SealedText::Open(std::string_view text) const {
  if (!IsSealed(text)) return std::nullopt;
  auto bytes = Unhex(text.substr(kPrefix.size()));
  // 28 bytes is an empty text sealed; with fewer, the subtraction for the cipher text's length
  // would wrap around.
  if (!bytes || bytes->size() < kNonceBytes + kTagBytes) return std::nullopt;
  const std::string_view all(*bytes);
  const std::string_view nonce = all.substr(0, kNonceBytes);
  const std::string_view sealed = all.substr(kNonceBytes, all.size() - kNonceBytes - kTagBytes);
  std::string tag(all.substr(all.size() - kTagBytes));
  std::string clear(sealed.size(), '\0');
  Context context(EVP_CIPHER_CTX_new());
  int written = 0;
  int last = 0;
  // The tag must be set before the final step, which checks it. Until that step succeeds the
  // decrypted bytes are unproven, so they are returned only after it.
  const bool ok = context &&
                  EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, Bytes(_key), Bytes(nonce)) ==
                      1 &&
                  EVP_DecryptUpdate(context.get(), Bytes(clear), &written, Bytes(sealed),
                                    static_cast<int>(sealed.size())) == 1 &&
                  EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes),
                                      tag.data()) == 1 &&
                  EVP_DecryptFinal_ex(context.get(), Bytes(clear) + written, &last) == 1;
  if (!ok) return std::nullopt;
  return clear;
}

}  // namespace platform
