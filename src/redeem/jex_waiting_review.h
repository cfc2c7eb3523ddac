#pragma once
// The redemption submission of a currency that is on its way or got no usable answer (a time-out,
// a connection dropped during the answer, a server error, an answer that cannot be read): the
// server may have stored it. It is kept before it goes out, so that the player's next try sends the
// very same submission, which the server answers with its first review id, and it is cleared in the
// commit that settles it. It carries the payout accounts, so the store keeps it sealed; it lives
// outside "JEX_", so it is not among the values reported to the server.
#include <optional>
#include <string>

#include "redeem/jex_item.h"

namespace JexNS {

class JexWaitingReview {
 public:
  static constexpr const char* KEY_PREFIX = "JexWaitingReview_";

  // The request text of the submission of `currency` waiting for its answer, if one is.
  static std::optional<std::string> Body(const std::string& currency);
  // True when `body` is a submission of `item` (same currency, name and value).
  static bool IsFor(const std::string& body, const JexItem& item);
  static void Keep(const std::string& currency, const std::string& body);
  static void Clear(const std::string& currency);
};

}  // namespace JexNS
