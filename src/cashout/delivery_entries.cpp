#include "cashout/delivery_entries.h"

#include <algorithm>

#include "cashout/payout_entries.h"

namespace Velnora {
namespace {

bool Control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
// A letter of any script: the bytes of a character beyond ASCII count as one.
bool Letter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
}
bool Separator(char c) { return c == ' ' || c == '-' || c == '.' || c == '(' || c == ')'; }

// Between `shortest` and `longest` bytes, no control character, at least one letter.
bool Written(std::string_view text, size_t shortest, size_t longest) {
  return text.size() >= shortest && text.size() <= longest &&
         std::none_of(text.begin(), text.end(), Control) && std::any_of(text.begin(), text.end(), Letter);
}

}  // namespace

bool DeliveryEntries::IsName(std::string_view text) { return Written(text, 2, 100); }

bool DeliveryEntries::IsAddress(std::string_view text) { return Written(text, 8, 300); }

bool DeliveryEntries::IsPhone(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (!Separator(c)) digits += c;
  return PayoutEntries::IsPhone(digits);
}

std::string DeliveryEntries::ForOrder(std::string_view name, std::string_view address,
                                      std::string_view phone) {
  return std::string(name) + "\n" + std::string(address) + "\n" + std::string(phone);
}

}  // namespace Velnora
