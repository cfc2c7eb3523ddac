// `mergecubes --headless --autoplay`: the bot starts the app as the window does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_env.h"

namespace {

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class BotCommandTest : public testsupport::QuietTest {};

TEST_F(BotCommandTest, TheBotReadsTheSettingsLogsAndOpensTheRedeemClientButLeavesThePlayersStore) {
  const std::string folder = dataDir->Path();
  // Nothing listens at the redeem address: the client starts, asks and fails to open.
  std::ofstream(folder + "/settings.json")
      << R"({"redeem.base_url": "http://127.0.0.1:9", "redeem.key": "0123456789abcdef"})";
  // Plain text instead of a database, so any write to the store shows in the comparison at the
  // end. The temporary stream closes with the statement, so the file is complete before the game
  // starts.
  std::ofstream(folder + "/prefs.db") << "the player's store";
  const std::string command = std::string("'") + MC_GAME_EXE +
                              "' --headless --autoplay 3 --seed 4 --data-dir '" + folder + "' > '" + folder +
                              "/out.txt' 2>&1";
  // The call waits for the game to exit, so its output and log are complete when they are read
  // below.
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(folder + "/out.txt");

  const std::string out = ReadFile(folder + "/out.txt");
  EXPECT_NE(out.find("summary turns "), std::string::npos) << out;
  const std::string log = ReadFile(folder + "/mergecubes.log");
  EXPECT_NE(log.find("GetAttribution"), std::string::npos) << log;
  // A missing phrase proves something only because the check above has shown that the log is not
  // empty.
  EXPECT_EQ(log.find("redeem settings unusable"), std::string::npos) << log;
  EXPECT_EQ(ReadFile(folder + "/prefs.db"), "the player's store");
}

}  // namespace
