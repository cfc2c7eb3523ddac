#include <gtest/gtest.h>

#include <sstream>

#include "app/bot/autoplay.h"
#include "game_fixture.h"

namespace {

class BotTest : public GameFixture {};

// The number after `key` in a line ("... hp_lost 7 ..."), or -1.
long Field(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + " ");
  return at == std::string::npos ? -1 : std::stol(line.substr(at + key.size() + 2));
}

TEST_F(BotTest, PrintsEveryTurnThatRanBonusTurnsAndHitPointsIncluded) {
  backend.reset();
  std::ostringstream out;
  constexpr int kTaps = 300;
  EXPECT_EQ(RunAutoplay(kTaps, 5, out), 0);
  std::istringstream lines(out.str());
  std::string line, last;
  int turnLines = 0, bonusLines = 0, tapLines = 0, replays = 0, hpLost = 0, expectedNumber = 1;
  int hp = 5;
  while (std::getline(lines, line)) {
    last = line;
    if (line.rfind("replay ", 0) == 0) {
      ++replays;
      EXPECT_EQ(hp, 0) << "a replay follows the last hit point: " << line;
      hp = static_cast<int>(Field(line, "hp"));
      continue;
    }
    if (line.rfind("turn ", 0) != 0) continue;
    ++turnLines;
    EXPECT_EQ(std::stol(line.substr(5)), expectedNumber++) << line;
    const bool bonus = line.find(" bonus ") != std::string::npos;
    bonusLines += bonus ? 1 : 0;
    tapLines += bonus ? 0 : 1;
    EXPECT_EQ(line.find("HUNG"), std::string::npos) << line;
    // The hit points of each line follow from the one before and the change it shows.
    const long now = Field(line, "hp");
    const size_t change = line.find(" hp " + std::to_string(now) + " (");
    const int delta = change == std::string::npos ? 0 : std::stoi(line.substr(line.find('(', change) + 1));
    EXPECT_EQ(now, hp + delta) << line;
    hpLost += delta < 0 ? -delta : 0;
    hp = static_cast<int>(now);
  }
  // Every turn the game ended is on a line: the bot's taps and the bonus turns between them.
  EXPECT_EQ(turnLines, Count("CubeClearFinish"));
  EXPECT_EQ(tapLines, kTaps);
  EXPECT_GT(bonusLines, 0) << "no combo bonus in " << kTaps << " taps: the seed no longer shows them";
  EXPECT_EQ(hpLost, Count("SubHp"));
  EXPECT_GT(replays, 0);
  ASSERT_EQ(last.rfind("summary ", 0), 0u) << last;
  EXPECT_EQ(Field(last, "turns"), turnLines);
  EXPECT_EQ(Field(last, "taps"), kTaps);
  EXPECT_EQ(Field(last, "bonus"), bonusLines);
  EXPECT_EQ(Field(last, "hp_lost"), hpLost);
  EXPECT_EQ(Field(last, "replays"), replays);
  EXPECT_EQ(Field(last, "hung"), 0);
  // From a tap to the board taking taps again: at least a turn's own animations, under the hang limit.
  const size_t wait = last.find(" longest_wait_s ");
  ASSERT_NE(wait, std::string::npos);
  const double longest = std::stod(last.substr(wait + 16));
  EXPECT_GT(longest, 0.5);
  EXPECT_LT(longest, Autoplay::kMaxTurnSeconds);
  std::cout << out.str().substr(0, 600) << "...\n" << last << "\n";
}

}  // namespace
