/*
 * Reads one line as a password, switching the terminal's echo off around the read.
 */
#include "password_prompt.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

namespace redeemserver {

std::optional<std::string> PasswordPrompt::Read(const std::string& prompt, std::istream& in,
                                                std::ostream& err) {
  const bool terminal = &in == &std::cin && isatty(STDIN_FILENO);
  termios saved{};
  if (terminal) {
    err << prompt << std::flush;
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  std::string line;
  const bool read = static_cast<bool>(std::getline(in, line));
  if (terminal) {
    // Restored before the result is looked at, so the end of the input also leaves the terminal
    // echoing.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    err << "\n";
  }
  if (!read) return std::nullopt;
  // Text piped in with CRLF line ends would otherwise carry the '\r' into the password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace redeemserver
