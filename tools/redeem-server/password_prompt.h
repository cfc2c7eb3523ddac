#pragma once
// A password typed on the terminal, never on the command line (where `ps` shows it): asked on
// standard error with the echo off when standard input is a terminal, else read as a line from
// standard input (for scripts that pipe it in).
#include <iosfwd>
#include <optional>
#include <string>

namespace redeemserver {

class PasswordPrompt {
 public:
  // None at the end of the input.
  static std::optional<std::string> Read(const std::string& prompt, std::istream& in, std::ostream& err);
};

}  // namespace redeemserver
