/*
 * Keeps the process-wide opener, created on first use and replaceable through Install, and checks
 * the form of web addresses.
 */
#include "platform/native/url_opener.h"

#include <algorithm>
#include <cctype>

#include "platform/native/xdg_url_opener.h"

namespace platform {
namespace {

std::unique_ptr<UrlOpener>& Slot() {
  static std::unique_ptr<UrlOpener> opener = std::make_unique<XdgUrlOpener>();
  return opener;
}

// Only `text` is lowered, so `prefix` must already be lower-case.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

}  // namespace

bool UrlOpener::IsOpenableUrl(const std::string& url) {
  size_t hostStart = 0;
  if (StartsWithNoCase(url, "https://"))
    hostStart = 8;
  else if (StartsWithNoCase(url, "http://"))
    hostStart = 7;
  else
    return false;
  if (hostStart >= url.size() || url[hostStart] == '/') return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Without the unsigned cast, UTF-8 bytes could be negative and count as control characters.
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

UrlOpener& UrlOpener::Current() { return *Slot(); }

void UrlOpener::Install(std::unique_ptr<UrlOpener> opener) {
  Slot() = opener ? std::move(opener) : std::make_unique<XdgUrlOpener>();
}

}  // namespace platform
