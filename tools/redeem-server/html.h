#pragma once
// Text made safe for the console's pages: everything shown or put in an attribute goes through
// Escape; values in a link's query go through UrlEncode first.
#include <string>

namespace redeemserver {

class Html {
 public:
  // & < > " ' as entities; other bytes as they are (pages are UTF-8).
  static std::string Escape(const std::string& text);
  // Every byte but unreserved ones as %XX.
  static std::string UrlEncode(const std::string& text);
};

}  // namespace redeemserver
