#pragma once
// What one simulated player did, summed over the days played so far: earnings, adverts, rewards by
// event, when the balance first covered each redemption item, the balance minute by minute. Kept as
// one JSON line, so shards and worker processes hand players over as text.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace economysim {

struct BalanceSample {
  double minute = 0;  // of play, all days together
  double usd = 0;
  double amazon = 0;
  double pieces = 0;
};

struct ItemReach {
  std::string currency;
  std::string name;
  double value = 0;
  double minute = -1;      // of play when the balance first covered the price; -1: never
  double paidMinute = -1;  // of play when it was paid out; -1: never
};

struct PlayerResult {
  int player = 0;
  uint64_t seed = 0;
  int days = 0;
  double playMinutes = 0;
  double usdEarned = 0;       // every credit of the cash balance (what redemptions spent included)
  double amazonEarned = 0;    // the same for the gift card
  double pieces = 0;          // phone pieces collected
  int adverts = 0;            // rewarded adverts watched to the end
  int redemptionAdverts = 0;  // of those, the ones a redemption's tasks and order queue asked for
  int advertsRefused = 0;     // offered adverts the player did not take
  int noFill = 0;             // adverts asked for when the network had none
  int taps = 0;               // taps that started a turn
  std::map<std::string, int> missedTaps;  // taps at the board that did not, by what took them
  int redemptions = 0;                    // items paid out
  int stalls = 0;  // times the player found nothing to press for a long while (see the log)
  int64_t frames = 0;
  std::map<std::string, int> rewards;    // receipts credited, by reward event
  std::map<std::string, int> openAtEnd;  // what was still open when a day's play ended ("receipt", ...)
  std::vector<ItemReach> items;
  std::vector<BalanceSample> balance;  // one sample per minute of play
  BalanceSample dayEnd;                // the balances when the last day played ended
  std::string failure;                 // not empty: the run of this player failed (why)
};

std::string ToJsonLine(const PlayerResult& result);
// None (with `error`) when the text is not a player's line.
std::optional<PlayerResult> ParsePlayerLine(const std::string& line, std::string* error);

}  // namespace economysim
