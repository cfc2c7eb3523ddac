#include <gtest/gtest.h>

#include <sstream>

#include "app/bot/autoplay.h"
#include "game_fixture.h"

namespace {

class BotTest : public GameFixture {};

TEST_F(BotTest, PrintsOneLinePerTurnAndASummary) {
  backend.reset();
  std::ostringstream out;
  EXPECT_EQ(RunAutoplay(40, 5, out), 0);
  std::istringstream lines(out.str());
  std::string line;
  int turns = 0;
  std::string last;
  while (std::getline(lines, line)) {
    if (line.rfind("turn ", 0) == 0) {
      ++turns;
      EXPECT_NE(line.find(" groups "), std::string::npos);
      EXPECT_NE(line.find(" outcome "), std::string::npos);
      EXPECT_EQ(line.find("HUNG"), std::string::npos) << line;
    }
    last = line;
  }
  EXPECT_EQ(turns, 40);
  EXPECT_EQ(last.rfind("summary turns 40", 0), 0u) << last;
  std::cout << out.str().substr(0, 600) << "...\n" << last << "\n";
}

}  // namespace
