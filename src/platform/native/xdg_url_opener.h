#pragma once
// Opens an address with the desktop's opener program ("native.url_opener", default "xdg-open"),
// started directly with the address as its one argument: no shell ever sees the address.
// The program runs detached; the game does not wait for it.
#include "platform/native/url_opener.h"

namespace platform {

class XdgUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace platform
