/*
 * Converts numbers, ciphertexts and log lines between the forms the redeem client uses. Number
 * parsing gives none rather than a partial value. Decryption runs Base64, AES and a UTF-8 check in
 * that order, and a failure at any stage is logged and ends in none. Log writes its text as given,
 * so callers apply the masking and escaping helpers first.
 */
#include "redeem/jex_base.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/decimal_text.h"
#include "platform/core/log.h"
#include "platform/net/aes128_ecb.h"
#include "platform/net/base64.h"
#include "redeem/jex_bridge.h"
#include "redeem/json.h"
#include "redeem/number_text.h"
#include "redeem/utf8_text.h"

namespace JexNS {
namespace {

std::string_view Trim(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Strips blanks and a leading "+"; from_chars takes "-" but not "+".
std::string_view NumberPart(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return text;
}

// Compares exact key names, so a personal entry added to the request under a new name must be
// listed here as well.
bool IsMaskedKey(std::string_view key) {
  return key == "email" || key == "paypalAccount" || key == "deviceId" || key == "idfa";
}

// Works on a copy and descends into nested maps, so the email inside cashInfo is masked while the
// request that gets sent keeps its values.
JsonValue Masked(const JsonValue& value, int depth) {
  const JsonMap* map = value.AsMap();
  if (!map || depth > 8) return value;
  JsonMap out;
  for (const auto& [key, item] : *map) {
    // An empty entry stays empty, so the log still tells a missing account from a hidden one.
    if (IsMaskedKey(key) && item.AsString())
      out.Set(key, JsonValue(item.AsString()->empty() ? "" : "***"));
    else
      out.Set(key, Masked(item, depth + 1));
  }
  return JsonValue(std::move(out));
}

}  // namespace

void JexBase::Log(std::string_view text) {
  if (!JexBridge::Current().IsDebug()) return;
  std::string line = "jex:";
  line += text;
  platform::Log::Debug(line);
}

std::optional<float> JexBase::ParseFloat(std::string_view text) {
  text = NumberPart(text);
  if (text.empty()) return std::nullopt;
  float value = 0.0f;
  auto [end, ec] = platform::DecimalText::Read(text.data(), text.data() + text.size(), value);
  // Text left over makes it no number: "1.5x" stops at the x and gives none.
  if (end != text.data() + text.size()) return std::nullopt;
  // The range error covers values too large and too small alike, and the sign of the exponent
  // tells them apart: "1e-60" gives 0, "-1e60" gives minus infinity.
  if (ec == std::errc::result_out_of_range) {
    bool negative = text.front() == '-';
    size_t exponent = text.find_first_of("eE");
    bool tiny = exponent != std::string_view::npos && exponent + 1 < text.size() && text[exponent + 1] == '-';
    if (tiny) return negative ? -0.0f : 0.0f;
    return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  }
  if (ec != std::errc()) return std::nullopt;
  return value;
}

std::optional<float> JexBase::ParseFiniteFloat(std::string_view text) {
  auto value = ParseFloat(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// The whole text must be an integer, so "12.5" gives none, and so does a value beyond the int
// range instead of being clamped.
std::optional<int> JexBase::ParseInt(std::string_view text) {
  text = NumberPart(text);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string JexBase::FloatToStirng(float f) { return NumberText::Of(f); }

std::optional<std::string> JexBase::AesEncryptorBase64(std::string_view text, std::string_view key) {
  std::string error;
  auto cipher = platform::Aes128Ecb::Encrypt(text, key, &error);
  if (!cipher) {
    Log("aes encryptor error " + error);
    return std::nullopt;
  }
  return platform::Base64::Encode(*cipher);
}

std::optional<std::string> JexBase::AesDecryptorBase64(std::string_view text, std::string_view key) {
  auto cipher = platform::Base64::Decode(text);
  if (!cipher) {
    Log("aes decryptor error the answer is not Base64");
    return std::nullopt;
  }
  std::string error;
  auto plain = platform::Aes128Ecb::Decrypt(*cipher, key, &error);
  if (!plain) {
    Log("aes decryptor error " + error);
    return std::nullopt;
  }
  // Bytes can decrypt without error and still be no text; they stop here, before the JSON reader
  // gets them.
  if (!Utf8Text::IsValid(*plain)) {
    Log("aes decryptor error the decrypted answer is not UTF-8 text: " + AnswerForLog(*plain));
    return std::nullopt;
  }
  return plain;
}

std::string JexBase::MaskForLog(const JsonValue& request) { return Json::Serialize(Masked(request, 0)); }

// The size is that of the full answer, though at most 48 bytes are shown; a newline byte appears
// as \x0a.
std::string JexBase::AnswerForLog(std::string_view answer) {
  constexpr size_t kShown = 48;
  static const char* hex = "0123456789abcdef";
  std::string line = std::to_string(answer.size()) + " bytes \"";
  // The unsigned type keeps c >> 4 within 0 to 15 for the hex table; a plain char could be
  // negative.
  for (unsigned char c : answer.substr(0, kShown)) {
    if (c == '\\' || c == '"') {
      line += '\\';
      line += static_cast<char>(c);
    } else if (c >= 32 && c <= 126) {
      line += static_cast<char>(c);
    } else {
      line += "\\x";
      line += hex[c >> 4];
      line += hex[c & 0xF];
    }
  }
  line += answer.size() > kShown ? "\"..." : "\"";
  return line;
}

}  // namespace JexNS
