// What a run of the game shows on the terminal, and what only its log file keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_env.h"

namespace {

using testsupport::ReadFile;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Has(const std::string& line, const char* fragment) { return line.find(fragment) != std::string::npos; }

class TerminalLogTest : public testsupport::QuietTest {};

constexpr const char* kNoServer =
    "[warn] redeem: no server configured (redeem.base_url); cash-out stays closed";

TEST_F(TerminalLogTest, TheTerminalShowsInfoAndAboveUnlessVerboseAndTheLogFileHasEverything) {
  struct Case {
    const char* name;
    const char* flag;      // added to the command line
    const char* settings;  // settings.json of the data folder, or none
    bool debugOnTerminal;
  };
  const Case cases[] = {
      {"default", "", nullptr, false},
      {"flag", "--verbose", nullptr, true},
      {"setting", "", R"({"log": {"verbose": true}})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dataDir->Path() + "/" + c.name;
    std::filesystem::create_directories(folder);
    if (c.settings) std::ofstream(folder + "/settings.json") << c.settings;
    // A tap on the board at 1.5 s: a turn, its vibration and its debug lines.
    std::string command = std::string("'") + MC_GAME_EXE +
                          "' --headless --after 3 --seed 5 --press 602,616@1.5 ";
    command += c.flag;
    command += " --data-dir '" + folder + "'";
    command += " > '" + folder + "/out.txt'";
    command += " 2> '" + folder + "/err.txt'";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(folder + "/err.txt");

    const std::string terminal = ReadFile(folder + "/err.txt");
    int debug = 0, noServer = 0, vibration = 0;
    std::vector<std::string> warnings;
    for (const std::string& line : Lines(terminal)) {
      debug += Has(line, "[debug] ") ? 1 : 0;
      noServer += Has(line, kNoServer) ? 1 : 0;
      vibration += Has(line, "native: short vibration") ? 1 : 0;
      if (Has(line, "[warn] ") || Has(line, "[error] ")) warnings.push_back(line);
    }
    EXPECT_EQ(debug > 0, c.debugOnTerminal) << terminal;
    EXPECT_EQ(vibration > 0, c.debugOnTerminal) << terminal;
    // Without a redeem server the economy is off: said once; nothing else of a plain run warns.
    EXPECT_EQ(noServer, 1) << terminal;
    EXPECT_EQ(warnings.size(), 1u) << terminal;
    EXPECT_EQ(ReadFile(folder + "/out.txt"), "");

    const std::string file = ReadFile(folder + "/mergecubes.log");
    EXPECT_NE(file.find("[debug] 999 GameStart"), std::string::npos) << file;
    EXPECT_NE(file.find("[debug] native: short vibration"), std::string::npos) << file;
    EXPECT_NE(file.find(kNoServer), std::string::npos) << file;
    EXPECT_NE(file.find("[info] headless: ran 180 frames"), std::string::npos) << file;
  }
}

}  // namespace
