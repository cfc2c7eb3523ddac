#pragma once
// The checks a delivery form makes before the phone order is stored or sent: a name with a letter in
// it, an address long enough to find a door by, and a phone number the courier can call (written
// with or without blanks, dashes, dots or brackets). No entry may hold a line break or another
// control character, so the lines of the delivery the server gets stay the lines the player typed.
#include <string>
#include <string_view>

namespace Velnora {

class DeliveryEntries {
 public:
  static bool IsName(std::string_view text);
  static bool IsAddress(std::string_view text);
  static bool IsPhone(std::string_view text);
  // The delivery as the order's account: name, address and phone, one per line.
  static std::string ForOrder(std::string_view name, std::string_view address, std::string_view phone);
};

}  // namespace Velnora
