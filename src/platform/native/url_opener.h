#pragma once
// Hands a web address to the desktop's opener. Only http and https addresses are ever passed on.
#include <memory>
#include <string>

namespace platform {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False (logged) when the address is refused or the opener cannot be started.
  virtual bool Open(const std::string& url) = 0;

  // "http://" or "https://" (any case) with a host, and no blank or control character anywhere.
  static bool IsOpenableUrl(const std::string& url);

  // The process-wide opener. Until the app installs one, the xdg opener (xdg_url_opener.h).
  static UrlOpener& Current();
  static void Install(std::unique_ptr<UrlOpener> opener);
};

}  // namespace platform
