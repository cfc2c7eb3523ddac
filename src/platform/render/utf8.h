#pragma once
// UTF-8 to code points and back. Malformed bytes decode to U+FFFD one byte at a time, so any
// input decodes in one pass.
#include <string>
#include <string_view>

namespace platform::render {

class Utf8 {
 public:
  static constexpr char32_t kReplacement = 0xFFFD;
  static std::u32string Decode(std::string_view text);
  static void Append(std::string& out, char32_t cp);
  static std::string Encode(std::u32string_view text);
};

}  // namespace platform::render
