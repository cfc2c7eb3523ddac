/*
 * Turns a simulated player's result into one line of JSON text and reads such a line back. Both
 * directions share the same keys and the same positions inside the balance arrays, so a field
 * added to one function has to be added to the other. Reading demands each key it asks for, so a
 * line written before a new field existed no longer parses.
 */
#include "player_result.h"

#include <nlohmann/json.hpp>

namespace economysim {

using nlohmann::json;

std::string ToJsonLine(const PlayerResult& r) {
  json items = json::array();
  for (const ItemReach& item : r.items)
    items.push_back({{"currency", item.currency},
                     {"name", item.name},
                     {"value", item.value},
                     {"minute", item.minute},
                     {"paid_minute", item.paidMinute}});
  json balance = json::array();
  // A sample is a bare array, so only the order minute, usd, amazon, pieces gives its numbers
  // meaning: minute 3 with 1.5, 0.2 and 4 becomes [3.0,1.5,0.2,4.0], which ParsePlayerLine reads
  // back by index.
  for (const BalanceSample& s : r.balance) balance.push_back({s.minute, s.usd, s.amazon, s.pieces});
  const json line = {{"player", r.player},
                     {"seed", r.seed},
                     {"days", r.days},
                     {"play_minutes", r.playMinutes},
                     {"usd_earned", r.usdEarned},
                     {"amazon_earned", r.amazonEarned},
                     {"pieces", r.pieces},
                     {"adverts", r.adverts},
                     {"redemption_adverts", r.redemptionAdverts},
                     {"adverts_refused", r.advertsRefused},
                     {"no_fill", r.noFill},
                     {"taps", r.taps},
                     {"missed_taps", r.missedTaps},
                     {"redemptions", r.redemptions},
                     {"stalls", r.stalls},
                     {"frames", r.frames},
                     {"rewards", r.rewards},
                     {"open_at_end", r.openAtEnd},
                     {"items", items},
                     {"balance", balance},
                     {"day_end", {r.dayEnd.minute, r.dayEnd.usd, r.dayEnd.amazon, r.dayEnd.pieces}},
                     {"failure", r.failure}};
  // dump() without an indent puts no line breaks between values and escapes those inside strings,
  // so even a failure text of several lines stays on one line.
  return line.dump();
}

std::optional<PlayerResult> ParsePlayerLine(const std::string& line, std::string* error) {
  try {
    // Malformed text throws here, a missing key throws in at() and an unfitting type in get();
    // these exceptions share the base json::exception, so the one handler below covers them. Keys
    // that are not asked for are ignored.
    const json j = json::parse(line);
    PlayerResult r;
    r.player = j.at("player").get<int>();
    r.seed = j.at("seed").get<uint64_t>();
    r.days = j.at("days").get<int>();
    r.playMinutes = j.at("play_minutes").get<double>();
    r.usdEarned = j.at("usd_earned").get<double>();
    r.amazonEarned = j.at("amazon_earned").get<double>();
    r.pieces = j.at("pieces").get<double>();
    r.adverts = j.at("adverts").get<int>();
    r.redemptionAdverts = j.at("redemption_adverts").get<int>();
    r.advertsRefused = j.at("adverts_refused").get<int>();
    r.noFill = j.at("no_fill").get<int>();
    r.taps = j.at("taps").get<int>();
    r.missedTaps = j.at("missed_taps").get<std::map<std::string, int>>();
    r.redemptions = j.at("redemptions").get<int>();
    r.stalls = j.at("stalls").get<int>();
    r.frames = j.at("frames").get<int64_t>();
    r.rewards = j.at("rewards").get<std::map<std::string, int>>();
    r.openAtEnd = j.at("open_at_end").get<std::map<std::string, int>>();
    for (const json& item : j.at("items"))
      r.items.push_back({item.at("currency").get<std::string>(), item.at("name").get<std::string>(),
                         item.at("value").get<double>(), item.at("minute").get<double>(),
                         item.at("paid_minute").get<double>()});
    for (const json& s : j.at("balance"))
      r.balance.push_back(
          {s.at(0).get<double>(), s.at(1).get<double>(), s.at(2).get<double>(), s.at(3).get<double>()});
    const json& end = j.at("day_end");
    r.dayEnd = {end.at(0).get<double>(), end.at(1).get<double>(), end.at(2).get<double>(),
                end.at(3).get<double>()};
    r.failure = j.at("failure").get<std::string>();
    return r;
  } catch (const json::exception& e) {
    // A caller that does not want the reason may pass null; the partly filled result is dropped
    // either way.
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace economysim
