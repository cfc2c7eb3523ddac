/*
 * Decides by text checks on a lower-cased copy whether a server address may be used: first the
 * scheme, then the authority, then host and port.
 */
#include "platform/net/url_policy.h"

#include <cctype>
#include <string>

namespace platform {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool UrlPolicy::IsSecureOrLoopback(std::string_view url) {
  std::string lower = Lower(url);
  bool https = lower.rfind("https://", 0) == 0;
  bool http = lower.rfind("http://", 0) == 0;
  if (!https && !http) return false;
  std::string_view rest = std::string_view(lower).substr(https ? 8 : 7);
  // Without a slash, question mark or hash the search gives npos, and substr then takes the whole
  // rest.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // In localhost@other the real host is other, so the part before the @ must not pass for the
  // host.
  if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
  if (https) return true;
  std::string_view host;
  if (authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    // The brackets stay part of the host, so the colons inside [::1] are not taken for the one
    // before the port.
    host = authority.substr(0, close + 1);
    authority.remove_prefix(close + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
    authority.remove_prefix(host.size());
  }
  if (!authority.empty()) {
    // What is left must be a colon and digits: ":8080" passes, ":" and ":80x" do not.
    if (authority.front() != ':' || authority.size() == 1) return false;
    for (char c : authority.substr(1))
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

}  // namespace platform
