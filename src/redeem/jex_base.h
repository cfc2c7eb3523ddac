#pragma once
// Shared helpers of the redeem client: its log line, invariant number texts, the transport cipher
// and the two HTTP helpers every exchange with the redeem server goes through.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/lifetime.h"
#include "redeem/json_value.h"

namespace JexNS {

class JexHost;

using JexTextCallback = std::function<void(std::optional<std::string> text)>;
using JexFailCallback = std::function<void(int64_t code, std::string message)>;

class JexBase {
 public:
  static constexpr double POST_TIMEOUT_SECONDS = 15.0;
  static constexpr double GET_TIMEOUT_SECONDS = 5.0;

  // Failure codes of the client's own (beside HTTP statuses, 0 for "no answer" and -1 for a refusal).
  static constexpr int64_t CODE_NOT_OPEN = -2;     // the client is not open
  static constexpr int64_t CODE_BAD_ANSWER = -3;   // an answer that cannot be used
  static constexpr int64_t CODE_NO_SETTINGS = -4;  // base address or transport key missing or unsafe
  static constexpr int64_t CODE_BAD_AMOUNT = -5;   // an amount that is not a finite number; nothing sent
  static constexpr int64_t CODE_WAITING = -6;      // another review of the currency waits; nothing sent
  static constexpr int64_t CODE_NOT_SAVED = -7;    // the store cannot save what the answer settles
  static constexpr int64_t CODE_LOW_BALANCE = -8;  // the balance is below the item's value; nothing sent

  // "jex:" + text on the debug log, while the advert bridge's debug flag is on.
  static void Log(std::string_view text);

  // Invariant-culture numbers: "." as decimal point, optional sign, blanks around ignored.
  // A value beyond the float range reads as an infinity; text that is not a number as none.
  static std::optional<float> ParseFloat(std::string_view text);
  // As ParseFloat, but an infinity or NaN is none as well.
  static std::optional<float> ParseFiniteFloat(std::string_view text);
  static std::optional<int> ParseInt(std::string_view text);
  // Shortest text that reads back as the same float, in plain decimal form (NumberText).
  static std::string FloatToStirng(float f);

  static std::optional<std::string> AesEncryptorBase64(std::string_view text, std::string_view key);
  // None (logged) unless the text is Base64 of a ciphertext under `key` whose plain bytes are valid
  // UTF-8.
  static std::optional<std::string> AesDecryptorBase64(std::string_view text, std::string_view key);

  // GET with the 5 s time-out; success gets the answer text as it is.
  // `caller`: the answer is dropped once it has expired.
  static void HttpGET(JexHost& host, const std::string& url, JexTextCallback success, JexFailCallback fail,
                      platform::Lifetime caller = {});
  // Encrypted POST with the 15 s time-out; success gets the decrypted answer, or none when the
  // answer does not decrypt.
  static void HttpPostJson(JexHost& host, const std::string& url, const std::string& jsonBody,
                           const std::string& aesSecret, JexTextCallback success, JexFailCallback fail,
                           platform::Lifetime caller = {});

  // A request for the log: the account entries and device identifiers are replaced by a mask.
  static std::string MaskForLog(const JsonValue& request);
  // An answer for the log: its length and a short escaped prefix, never its raw bytes.
  static std::string AnswerForLog(std::string_view answer);
};

}  // namespace JexNS
