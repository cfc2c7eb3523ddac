/*
 * Judges typed payout accounts by their form alone, as an email address or a phone number. The
 * checks don't trim, so a blank left at either end makes both fail.
 */
#include "cashout/payout_entries.h"

#include <algorithm>

namespace Velnora {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }
// Spaces and control characters end an address wherever they stand.
bool Breaks(char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }

}  // namespace

std::string PayoutEntries::Trimmed(std::string_view text) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool PayoutEntries::IsEmail(std::string_view text) {
  constexpr size_t kLongest = 254;
  if (text.empty() || text.size() > kLongest) return false;
  if (std::any_of(text.begin(), text.end(), Breaks)) return false;
  const size_t at = text.find('@');
  if (at == std::string_view::npos || at == 0 || text.find('@', at + 1) != std::string_view::npos)
    return false;
  const std::string_view domain = text.substr(at + 1);
  const size_t dot = domain.find('.');
  // For "a@" the domain is empty and no dot is found, so the test stops before front() and back(),
  // which need a non-empty view.
  if (dot == std::string_view::npos || domain.front() == '.' || domain.back() == '.') return false;
  return domain.find("..") == std::string_view::npos;
}

bool PayoutEntries::IsPhone(std::string_view text) {
  // Only one plus is dropped and it doesn't count towards the 7 to 15 digits; "++1234567" fails on
  // the second.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return text.size() >= 7 && text.size() <= 15 && std::all_of(text.begin(), text.end(), Digit);
}

bool PayoutEntries::IsAccount(std::string_view currency, std::string_view text) {
  if (currency == "PayPal" || currency == "Amazon") return IsEmail(text) || IsPhone(text);
  // Under another currency name, even a single space passes.
  return !text.empty();
}

}  // namespace Velnora
