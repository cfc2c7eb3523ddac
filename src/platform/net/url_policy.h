#pragma once
// Which server addresses the program may talk to: https anywhere, plain http only to this machine.
#include <string_view>

namespace platform {

class UrlPolicy {
 public:
  // "https://host..." or "http://" + 127.0.0.1 / localhost / [::1] (any port). No user part.
  static bool IsSecureOrLoopback(std::string_view url);
};

}  // namespace platform
