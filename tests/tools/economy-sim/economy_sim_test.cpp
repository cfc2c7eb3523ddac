// The simulator end to end: simulated players in worker processes play the real game against the
// reference server, and the figures come out as a person with a calculator expects them; a run cut
// into shards and merged gives the figures of the whole run.
#include "economy_sim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "figures.h"
#include "game/data/texture_config.h"
#include "platform/engine/resources.h"
#include "player_day.h"
#include "player_result.h"
#include "sim_options.h"
#include "support/sample_redeem_document.h"
#include "support/test_env.h"

namespace {

using nlohmann::json;

// The sample document with every reward switched off but for those in `paying`: event -> (pick
// condition, fixed amount).
std::string OnlyThese(const std::map<std::string, std::pair<std::string, std::string>>& paying) {
  json doc = json::parse(testsupport::SampleRedeemDocument());
  for (json& currency : doc["data"]["mulit_currency"])
    for (json& rule : currency["pop_rules"]) {
      const auto it = paying.find(rule["event"].get<std::string>());
      rule["name"] = "event_with_rate";
      rule["param"] = it == paying.end() ? "0" : "100";
      if (it == paying.end()) continue;
      rule["pick_condition"] = it->second.first;
      rule["coin_rule_name"] = "fixed_coin";
      rule["coin_num"] = it->second.second;
    }
  return doc.dump();
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class EconomySimTest : public ::testing::Test {
 protected:
  economysim::SimOptions Options(const std::string& document, const std::string& out) {
    const std::string config = dir.File("config.json");
    std::ofstream(config) << document;
    economysim::SimOptions options;
    options.configPath = config;
    options.outDir = dir.File(out);
    options.jobs = 2;
    options.seed = 7;
    return options;
  }
  int Run(const economysim::SimOptions& options) {
    std::ostringstream out, err;
    const int code = economysim::RunShard(options, out, err);
    EXPECT_EQ(err.str(), "");
    return code;
  }
  std::vector<economysim::PlayerResult> Players(const std::string& out) {
    std::vector<economysim::PlayerResult> players;
    std::istringstream lines(Read(dir.File(out) + "/players.jsonl"));
    for (std::string line; std::getline(lines, line);) {
      std::string error;
      auto player = economysim::ParsePlayerLine(line, &error);
      EXPECT_TRUE(player) << error;
      if (player) players.push_back(*player);
    }
    return players;
  }
  json Figures(const std::string& out) { return json::parse(Read(dir.File(out) + "/figures.json")); }
  testsupport::TempDir dir;
};

TEST_F(EconomySimTest, FixedRewardsAddUpToTheHandComputedAmountsOverTwoDays) {
  // The first merging turn pays $0.50 and $1.25 of gift card once per install; the daily sign-in
  // $0.25 a day; nothing else pays. Two days of three minutes: $0.50 + 2 x $0.25 = $1.00 and $1.25,
  // earned in six minutes (0.1 h): $10.00 and $12.50 an hour.
  auto options = Options(
      OnlyThese(
          {{"FreePP", {"direct", "0.5"}}, {"FreeAM", {"direct", "1.25"}}, {"SignPP", {"direct", "0.25"}}}),
      "fixed");
  options.players = 1;
  options.minutes = 6;
  options.days = 2;
  ASSERT_EQ(Run(options), 0);

  const auto players = Players("fixed");
  ASSERT_EQ(players.size(), 1u);
  const economysim::PlayerResult& p = players[0];
  EXPECT_EQ(p.failure, "");
  EXPECT_EQ(p.days, 2);
  EXPECT_NEAR(p.playMinutes, 6.0, 0.01);
  EXPECT_EQ(p.rewards, (std::map<std::string, int>{{"FreeAM", 1}, {"FreePP", 1}, {"SignPP", 2}}));
  EXPECT_DOUBLE_EQ(p.usdEarned, 1.00);
  EXPECT_DOUBLE_EQ(p.amazonEarned, 1.25);
  EXPECT_EQ(p.adverts, 0);
  EXPECT_EQ(p.pieces, 0.0);
  EXPECT_GT(p.taps, 0);
  EXPECT_GE(p.frames, 2 * 3 * 60 * 60);  // six minutes of 1/60 s frames and each day's start
  // The balance is sampled every minute of play, across the restart.
  ASSERT_GE(p.balance.size(), 7u);
  EXPECT_EQ(p.balance.front().minute, 0.0);
  EXPECT_DOUBLE_EQ(p.balance.back().usd, 1.00);

  const json figures = Figures("fixed")["figures"];
  EXPECT_NEAR(figures["usd_per_hour"]["p50"].get<double>(), 10.0, 0.02);
  EXPECT_NEAR(figures["amazon_per_hour"]["p50"].get<double>(), 12.5, 0.03);
  EXPECT_EQ(figures["adverts_per_hour"]["mean"].get<double>(), 0.0);
  EXPECT_EQ(figures["all_adverts_per_redemption"]["players"].get<int>(), 0);  // nobody redeemed
  EXPECT_NEAR(figures["rewards_per_hour:SignPP"]["mean"].get<double>(), 20.0, 0.05);
}

// A player's day has the pictures and clips of the headless game: the hint the --hint-on-screen
// habit waits for has a picture to show, and the sounds their lengths. The day runs in a process of
// its own, as the simulator runs every day.
TEST_F(EconomySimTest, APlayersDayHasTheHintPictureAndTheTimedClipsOfTheHeadlessGame) {
  auto options = Options(OnlyThese({}), "day");
  options.minutes = 0.2;
  options.habits.hintOnScreen = true;
  const std::string folder = dir.File("player-0");
  std::filesystem::create_directories(folder);
  EXPECT_EXIT(
      {
        economysim::PlayerResult result;
        const bool ran = economysim::RunPlayerDay(options, 0, 0, folder, result);
        const platform::AudioClip* music = platform::Resources::HasAudioClip("Audio/bgm1")
                                               ? platform::Resources::AudioClip("Audio/bgm1")
                                               : nullptr;
        std::_Exit(ran && TextureConfig::instance.TipsSprite && music && music->Length() > 10 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A log folder that does not exist yet is made: each player's day writes its game log there.
TEST_F(EconomySimTest, TheLogFolderIsMadeAndHoldsEachPlayersDay) {
  auto options = Options(OnlyThese({}), "logged");
  options.players = 1;
  options.minutes = 0.5;
  options.logDir = dir.File("logs/of/the/run");
  ASSERT_EQ(Run(options), 0);
  const std::string log = Read(options.logDir + "/player-0-day-0.log");
  EXPECT_NE(log.find("engine: scene \"Game\" loaded"), std::string::npos) << log.substr(0, 500);
}

TEST_F(EconomySimTest, EveryMergeRewardBehindAnAdvertIsOneAdvertAndItsFixedAmount) {
  // Every player accepts every advert and the network always has one: each "MergePP" receipt is one
  // advert watched and $0.25.
  auto options = Options(OnlyThese({{"MergePP", {"ad", "0.25"}}}), "adverts");
  options.players = 2;
  options.minutes = 4;
  options.habits.advertAccept = 1.0;
  options.habits.fillRate = 1.0;
  options.habits.advertSeconds = 5;
  ASSERT_EQ(Run(options), 0);
  for (const economysim::PlayerResult& p : Players("adverts")) {
    const int merges = p.rewards.count("MergePP") ? p.rewards.at("MergePP") : 0;
    EXPECT_GT(merges, 0) << "player " << p.player;
    EXPECT_EQ(p.adverts, merges) << "player " << p.player;
    EXPECT_EQ(p.advertsRefused, 0);
    EXPECT_DOUBLE_EQ(p.usdEarned, 0.25 * merges) << "player " << p.player;
  }
}

TEST_F(EconomySimTest, EveryCreditIsCountedAsItsRewardEvenWhenTheDayEndsDuringTheCoinFlight) {
  // Every merging turn offers $0.25 to collect directly: the players spend much of their time in
  // receipts, so days end during a coin flight. The money and the reward count still agree.
  auto options = Options(OnlyThese({{"MergePP", {"direct", "0.25"}}}), "flights");
  options.players = 6;
  options.minutes = 1.5;
  options.days = 2;
  ASSERT_EQ(Run(options), 0);
  for (const economysim::PlayerResult& p : Players("flights")) {
    const int merges = p.rewards.count("MergePP") ? p.rewards.at("MergePP") : 0;
    EXPECT_GT(merges, 0) << "player " << p.player;
    EXPECT_DOUBLE_EQ(p.usdEarned, 0.25 * merges) << "player " << p.player;
    EXPECT_NEAR(p.playMinutes, 1.5, 0.01);
    // A tap is a turn started or is missed with what took it: never both, never neither.
    EXPECT_GT(p.taps, 0);
    for (const auto& [what, count] : p.missedTaps) EXPECT_FALSE(what.empty());
  }
}

TEST_F(EconomySimTest, FourShardsMergedGiveTheFiguresOfOneRun) {
  auto whole = Options(testsupport::SampleRedeemDocument(), "whole");
  whole.players = 5;  // slices of 1, 1, 1 and 2 players
  whole.minutes = 2;
  ASSERT_EQ(Run(whole), 0);

  std::vector<std::string> shards;
  for (int i = 0; i < 4; ++i) {
    auto shard = whole;
    shard.shardIndex = i;
    shard.shardCount = 4;
    shard.outDir = dir.File("shard-" + std::to_string(i));
    shard.jobs = 1;
    ASSERT_EQ(Run(shard), 0);
    shards.push_back(shard.outDir);
  }
  std::ostringstream out, err;
  ASSERT_EQ(economysim::MergeShards(shards, dir.File("merged"), out, err), 0) << err.str();

  EXPECT_EQ(Read(dir.File("merged/players.jsonl")), Read(dir.File("whole/players.jsonl")));
  EXPECT_EQ(Read(dir.File("merged/figures.json")), Read(dir.File("whole/figures.json")));
  EXPECT_EQ(Read(dir.File("merged/figures.csv")), Read(dir.File("whole/figures.csv")));
  EXPECT_EQ(Read(dir.File("merged/report.html")), Read(dir.File("whole/report.html")));
  // The players earned something, each their own amount.
  const auto players = Players("whole");
  ASSERT_EQ(players.size(), 5u);
  EXPECT_GT(players[0].usdEarned, 0.0);
  EXPECT_NE(players[0].usdEarned, players[1].usdEarned);

  // A shard given twice, or one of another run, is refused.
  std::ostringstream out2, err2;
  EXPECT_EQ(economysim::MergeShards({shards[0], shards[0]}, dir.File("twice"), out2, err2), 1);
  EXPECT_NE(err2.str().find("given twice"), std::string::npos);
  auto other = whole;
  other.seed = 8;
  other.players = 1;
  other.outDir = dir.File("other");
  ASSERT_EQ(Run(other), 0);
  std::ostringstream out3, err3;
  EXPECT_EQ(economysim::MergeShards({shards[0], other.outDir}, dir.File("mixed"), out3, err3), 1);
  EXPECT_NE(err3.str().find("another run"), std::string::npos);
}

TEST(ShardRangeTest, SlicesCoverEveryPlayerOnceInNearlyEqualParts) {
  for (const auto& [players, count] : std::vector<std::pair<int, int>>{{1, 1}, {5, 4}, {100, 7}, {3, 8}}) {
    int next = 0, smallest = players, largest = 0;
    for (int i = 0; i < count; ++i) {
      const economysim::PlayerRange range = economysim::ShardRange(players, i, count);
      EXPECT_EQ(range.first, next) << players << " in " << count;
      next = range.end;
      smallest = std::min(smallest, range.end - range.first);
      largest = std::max(largest, range.end - range.first);
    }
    EXPECT_EQ(next, players);
    EXPECT_LE(largest - smallest, 1);
  }
}

TEST(SummarizeTest, PercentilesLieBetweenTheTwoNearestRanks) {
  struct Case {
    std::vector<double> values;
    double mean, p10, p50, p90;
  };
  const std::vector<Case> cases = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5.5, 1.9, 5.5, 9.1},
      {{10, 0}, 5, 1, 5, 9},  // order does not matter
      {{4}, 4, 4, 4, 4},
  };
  for (const Case& c : cases) {
    const economysim::Stats s = economysim::Summarize(c.values);
    EXPECT_EQ(s.count, static_cast<int>(c.values.size()));
    EXPECT_DOUBLE_EQ(s.mean, c.mean);
    EXPECT_DOUBLE_EQ(s.p10, c.p10);
    EXPECT_DOUBLE_EQ(s.p50, c.p50);
    EXPECT_DOUBLE_EQ(s.p90, c.p90);
  }
  EXPECT_EQ(economysim::Summarize({}).count, 0);
}

}  // namespace
