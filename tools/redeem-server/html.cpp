/*
 * Two independent encoders that build a new string byte by byte, one for markup and one for query
 * values.
 */
#include "html.h"

namespace redeemserver {

std::string Html::Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Html::UrlEncode(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a negative char would index outside `digits`. Byte 0xC3 gives %C3: 0xC3 >> 4
  // is 12, 0xC3 & 15 is 3.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

}  // namespace redeemserver
