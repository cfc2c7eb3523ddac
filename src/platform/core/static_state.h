#pragma once
// The process-wide state of the game's classes (their static members) and how each goes back to its
// start values. A class registers its reset in its own source file, beside the definitions of its
// statics; test fixtures and the economy simulator's player-days reset all of it at once, so a
// static added later is reset once its class's reset names it (test_game checks that it does).
#include <string>
#include <vector>

namespace platform {

class StaticState {
 public:
  using Reset = void (*)();
  // Answers true, so that a class registers from the initialiser of a constant in its source file.
  static bool Register(const char* owner, Reset reset);
  // Every registered reset, in the order of registration.
  static void ResetAll();
  static std::vector<std::string> Owners();
};

}  // namespace platform
