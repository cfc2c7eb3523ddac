#pragma once
// The checks a payout form makes before an entry is stored or sent: an e-mail address has one "@", a
// name before it and a domain with a dot after it, and no spaces; a PayPal or Amazon account is an
// e-mail address or a mobile number (PayPal and Amazon address their accounts by either).
#include <string>
#include <string_view>

namespace Velnora {

class PayoutEntries {
 public:
  // `text` without the blanks a paste leaves at its ends.
  static std::string Trimmed(std::string_view text);
  static bool IsEmail(std::string_view text);
  // A mobile number: an optional "+", then 7 to 15 digits.
  static bool IsPhone(std::string_view text);
  // The second entry of a `currency` form; a currency without known accounts needs it only filled
  // (the phone order has a delivery instead, delivery_entries.h).
  static bool IsAccount(std::string_view currency, std::string_view text);
};

}  // namespace Velnora
