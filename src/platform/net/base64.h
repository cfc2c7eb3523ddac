#pragma once
// Standard Base64 (RFC 4648 alphabet, with padding).
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Base64 {
 public:
  static std::string Encode(std::string_view bytes);
  // None for text that is not well-formed Base64 (wrong length, foreign characters, bad padding).
  // Line breaks and blanks around the groups are ignored.
  static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace platform
