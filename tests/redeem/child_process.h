#pragma once
// Runs one of the project's programs as a child process, for tests of the built tools and app.
#include <string>
#include <vector>

namespace redeemtest {

struct ChildResult {
  int exitCode = -1;   // -1: it did not start or did not exit normally
  std::string output;  // stdout and stderr together
};

// `program` with `args`, no shell in between; waits for it to end.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& args);

}  // namespace redeemtest
