/*
 * Encrypts and decrypts whole strings in memory with OpenSSL's EVP interface. Both public methods
 * go through Run, which checks the sizes, sets up a context for one direction, and then feeds the
 * input and finishes the padding. Any failing step returns nullopt and, if the caller passed
 * `error`, a short reason.
 */
#include "platform/net/aes128_ecb.h"

#include <openssl/evp.h>

#include <memory>

namespace platform {
namespace {

// Lets unique_ptr free the context on every return path.
struct ContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::optional<std::string> Run(bool encrypt, std::string_view input, std::string_view key,
                               std::string* error) {
  auto fail = [error](const char* what) -> std::optional<std::string> {
    if (error) *error = what;
    return std::nullopt;
  };
  if (key.size() != Aes128Ecb::kKeyBytes) return fail("the key is not 16 bytes");
  // Padding adds at least one byte, so even an empty plain text encrypts to a full block, and
  // valid cipher text is never empty.
  if (!encrypt && (input.empty() || input.size() % 16 != 0))
    return fail("the cipher text is not whole blocks");
  std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
  if (!context) return fail("no cipher context");
  const auto* rawKey = reinterpret_cast<const unsigned char*>(key.data());
  // ECB takes no initialisation vector, hence the null; EVP applies PKCS#7 padding by default.
  if (EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, rawKey, nullptr, encrypt ? 1 : 0) != 1)
    return fail("cipher set-up failed");
  // Leaves room for the padding, at most one block: 16 input bytes encrypt to 32.
  std::string out(input.size() + 16, '\0');
  int written = 0;
  int last = 0;
  auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(context.get(), outBytes, &written,
                       reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1)
    return fail("cipher update failed");
  // Writes behind the bytes already produced. When decrypting, this is where the padding is
  // checked, so a wrong key usually shows up here.
  if (EVP_CipherFinal_ex(context.get(), outBytes + written, &last) != 1)
    return fail(encrypt ? "cipher final failed" : "bad padding");
  const int total = written + last;
  out.resize(static_cast<size_t>(total));
  return out;
}

}  // namespace

std::optional<std::string> Aes128Ecb::Encrypt(std::string_view plain, std::string_view key,
                                              std::string* error) {
  return Run(true, plain, key, error);
}

std::optional<std::string> Aes128Ecb::Decrypt(std::string_view cipher, std::string_view key,
                                              std::string* error) {
  return Run(false, cipher, key, error);
}

}  // namespace platform
