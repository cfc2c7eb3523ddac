#pragma once
// The process's time zone set to UTC while it lives (dates shown and stored then read the same
// everywhere), the old one restored after.
#include <string>

namespace testsupport {

class UtcZone {
 public:
  UtcZone();
  ~UtcZone();
  UtcZone(const UtcZone&) = delete;
  UtcZone& operator=(const UtcZone&) = delete;

 private:
  std::string _old;
  bool _had = false;
};

}  // namespace testsupport
