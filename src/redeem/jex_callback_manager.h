#pragma once
// Builds redemption submissions and applies their answers. One submission per currency is out at a
// time, and it is kept until an answer settles it: a time-out, a dropped answer or one that cannot be
// read leave it waiting, and the next try sends it again unchanged (JexWaitingReview).
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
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

  // Refused without sending (`fail` on the next frame) while another review of the currency is out
  // or waits, when the balance is below the item's value, or while the store cannot save. `success`
  // runs inside the store transaction that charges the balance, so what it writes is committed with
  // the charge.
  void SendReviewByItem(const std::string& email, const std::string& account, const JexItem& item,
                        const ReviewSuccess& success, const ReviewFail& fail, platform::Lifetime caller = {});
  // A failure `code` after which the server may have stored the submission (it then waits).
  static bool OutcomeUnknown(int64_t code);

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
                const ReviewFail& fail, platform::Lifetime caller);

  JexSdk& jexSdk;
  std::set<std::string> _sending;  // currencies with a review out
};

}  // namespace JexNS
