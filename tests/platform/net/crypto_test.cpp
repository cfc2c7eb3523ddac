// The transport cipher and its text form.
#include <gtest/gtest.h>

#include "platform/net/aes128_ecb.h"
#include "platform/net/base64.h"

using platform::Aes128Ecb;
using platform::Base64;

namespace {

// Turns each pair of hex digits into one byte. The test i + 1 < size drops an odd last digit and
// also holds for an empty string, where size - 1 would wrap around. A pair that doesn't start with
// a number makes std::stoi throw.
std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

}  // namespace

TEST(Base64, Rfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (auto [plain, encoded] : vectors) {
    EXPECT_EQ(Base64::Encode(plain), encoded);
    // Decode's result can also be empty as a failure, so comparing with a string demands success
    // even for the empty text.
    EXPECT_EQ(Base64::Decode(encoded), std::string(plain));
  }
  // Line breaks inside and after the text are skipped.
  EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy\n"), std::string("foobar"));
  // Covers the last two symbols of the alphabet, + for 62 and / for 63.
  EXPECT_EQ(Base64::Decode("+/+/"), std::string("\xfb\xff\xbf"));
}

TEST(Base64, RejectsMalformedText) {
  // Covers missing, misplaced and excess padding, a second text after the padding, symbols outside
  // the alphabet, the URL variant's - and _, and bytes above 0x7F, which are negative where char
  // is signed.
  for (const char* text : {"Zg=", "Zg", "Z===", "Zm9v!", "Zg==Zg==", "=Zg=", "Zm-_", "\x80\x80\x80\x80"})
    EXPECT_FALSE(Base64::Decode(text)) << text;
}

TEST(Aes128Ecb, Fips197VectorWithPkcs7Block) {
  std::string key = FromHex("000102030405060708090a0b0c0d0e0f");
  auto cipher = Aes128Ecb::Encrypt(FromHex("00112233445566778899aabbccddeeff"), key);
  ASSERT_TRUE(cipher);
  ASSERT_EQ(cipher->size(), 32u);  // a whole block of padding follows a whole block of text
  // ECB encrypts each block on its own, so the first 16 bytes match the standard's vector whatever
  // padding follows.
  EXPECT_EQ(cipher->substr(0, 16), FromHex("69c4e0d86a7b0430d8cdb78070b4c55a"));
  EXPECT_EQ(Aes128Ecb::Decrypt(*cipher, key), FromHex("00112233445566778899aabbccddeeff"));
}

TEST(Aes128Ecb, RoundTripsAnyLength) {
  const std::string key = "0123456789abcdef";
  // The lengths sit around the block boundary: 15 bytes still fit one block with padding, while 16
  // and 17 both need 32.
  for (size_t n : {0u, 1u, 15u, 16u, 17u, 1000u}) {
    std::string plain(n, 'x');
    auto cipher = Aes128Ecb::Encrypt(plain, key);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size(), (n / 16 + 1) * 16);
    EXPECT_EQ(Aes128Ecb::Decrypt(*cipher, key), plain);
  }
}

TEST(Aes128Ecb, FailuresAreReported) {
  std::string error;
  // The key must be 16 bytes long, and this one has five.
  EXPECT_FALSE(Aes128Ecb::Encrypt("x", "short", &error));
  EXPECT_FALSE(error.empty());
  auto cipher = Aes128Ecb::Encrypt("hello", "0123456789abcdef");
  ASSERT_TRUE(cipher);
  EXPECT_FALSE(Aes128Ecb::Decrypt(*cipher, "fedcba9876543210", &error));  // wrong key: bad padding
  // 15 bytes are not a whole block. Empty input fails too, since even an empty text encrypts to
  // one block of padding.
  EXPECT_FALSE(Aes128Ecb::Decrypt(cipher->substr(0, 15), "0123456789abcdef", &error));
  EXPECT_FALSE(Aes128Ecb::Decrypt("", "0123456789abcdef", &error));
}
