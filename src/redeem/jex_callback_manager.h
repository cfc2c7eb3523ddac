#pragma once
// Builds redemption submissions and applies their answers. Every submission keeps its own item and
// callbacks, so answers that arrive out of order still settle the right redemption.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/lifetime.h"
#include "redeem/init_info.h"
#include "redeem/jex_item.h"
#include "redeem/json_value.h"

namespace JexNS {

class JexSdk;

using ReviewSuccess = std::function<void(const std::string& reviewId, int timestamp)>;
using ReviewFail = std::function<void(int64_t code, const std::string& message)>;

class JexCallbackManager {
 public:
  explicit JexCallbackManager(JexSdk& jexSdk) : jexSdk(jexSdk) {}

  void SendReviewByItem(const std::string& email, const std::string& account, const JexItem& item,
                        const ReviewSuccess& success, const ReviewFail& fail, platform::Lifetime caller = {});

  // What a submission answer says. Unusable: not a decrypted JSON object with a boolean isSuccess,
  // or accepted without a reviewId (string or null) and a timestamp that fits 32 bits.
  struct ReviewAnswer {
    enum class Kind { Accepted, Refused, Unusable };
    Kind kind = Kind::Unusable;
    std::string reviewId;
    int timestamp = 0;
    std::string message;  // the server's reason of a refusal, or why the answer is unusable
  };

  // The submission body, keys in the server's order; `achievement` is every value of the store.
  static JsonValue BuildRequest(const InitInfo& initInfo, const std::string& email,
                                const std::string& account, const JexItem& item);
  // Why a submission with this balance may not be sent (an amount that is not finite), else none.
  static std::optional<std::string> CheckAmounts(float balance, const JexItem& item);
  static ReviewAnswer ReadAnswer(const std::optional<std::string>& answer);

 private:
  void OnAnswer(const std::optional<std::string>& answer, const JexItem& item, const ReviewSuccess& success,
                const ReviewFail& fail);

  JexSdk& jexSdk;
};

}  // namespace JexNS
