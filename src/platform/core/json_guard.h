#pragma once
// A first look at JSON text from outside (files, the store, the network) before a reader that
// recurses or builds nested values sees it: too large or nested too deep is refused with a reason.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class JsonGuard {
 public:
  static constexpr size_t kMaxBytes = size_t{4} * 1024 * 1024;
  static constexpr int kMaxDepth = 64;

  // Empty when the text is within the limits, else why not ("nested deeper than 64 levels at byte
  // 812"). Brackets inside strings do not count; the text need not be valid JSON.
  static std::string Check(std::string_view text, size_t maxBytes = kMaxBytes, int maxDepth = kMaxDepth);
};

}  // namespace platform
