#pragma once
// A file only its owner may read (a payout export with full accounts), written whole: a new file
// beside the target, then renamed over it, so an existing file's wider mode is not kept and a
// symbolic link at the target is replaced rather than followed.
#include <string>

namespace redeemserver {

class PrivateOutput {
 public:
  // False, with `error`, when the file could not be written; the target is then left as it was.
  static bool Write(const std::string& path, const std::string& bytes, std::string* error);
};

}  // namespace redeemserver
