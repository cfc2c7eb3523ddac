/*
 * Turns players' results into summary figures and writes them as JSON and CSV text. PlayerFigures
 * builds a list of named functions, each giving one number or none for a player, and the JSON and
 * both CSV writers walk that list, so they share names and order. The names are gathered from all
 * players, failed ones included, while the summaries use only those who completed. Summarize
 * reduces the values that exist to a mean and percentiles, for the figures and for the balance at
 * each minute alike. Nothing is kept between calls.
 */
#include "figures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace economysim {
namespace {

using ordered_json = nlohmann::ordered_json;

// An amount of 2 in 30 minutes of play gives 4 an hour. A player without play time gets 0 rather
// than a division by zero, and so still counts in the mean.
double PerHour(double amount, const PlayerResult& p) {
  return p.playMinutes > 0 ? amount * 60.0 / p.playMinutes : 0;
}

// A player's figure, or none when it does not apply to the player (a player who redeemed nothing has
// no adverts per redemption).
using Figure = std::function<std::optional<double>(const PlayerResult&)>;

struct NamedFigure {
  std::string name;
  Figure figure;
};

// A player who redeemed nothing has no adverts per redemption.
Figure PerRedemption(int (*adverts)(const PlayerResult&)) {
  return [adverts](const PlayerResult& p) -> std::optional<double> {
    // None instead of 0: a zero would pull the mean down as if redeeming had cost no adverts.
    if (p.redemptions == 0) return std::nullopt;
    return static_cast<double>(adverts(p)) / p.redemptions;
  };
}

// One figure per key any player has in `counts` (sorted), a player without the key counting 0.
void AddCounts(std::vector<NamedFigure>& figures, const std::vector<PlayerResult>& players,
               const std::string& prefix, std::map<std::string, int> PlayerResult::*counts) {
  // The first pass gathers the keys over all players, so that each figure exists for each player,
  // whichever keys that player has. The member pointer lets one function serve both missedTaps and
  // openAtEnd.
  std::set<std::string> keys;
  for (const PlayerResult& p : players)
    for (const auto& [key, count] : p.*counts) keys.insert(key);
  for (const std::string& key : keys)
    figures.push_back({prefix + key, [key, counts](const PlayerResult& p) {
                         // The key is captured by value, since the set it comes from is gone when
                         // the figure is called.
                         const auto it = (p.*counts).find(key);
                         return static_cast<double>(it == (p.*counts).end() ? 0 : it->second);
                       }});
}

std::vector<NamedFigure> PlayerFigures(const std::vector<PlayerResult>& players) {
  // These figures exist for any set of players; the ones added after them depend on what the
  // players met, so two runs can have different lists.
  std::vector<NamedFigure> figures = {
      {"usd_per_hour", [](const PlayerResult& p) { return PerHour(p.usdEarned, p); }},
      {"amazon_per_hour", [](const PlayerResult& p) { return PerHour(p.amazonEarned, p); }},
      {"adverts_per_hour", [](const PlayerResult& p) { return PerHour(p.adverts, p); }},
      {"all_adverts_per_redemption", PerRedemption([](const PlayerResult& p) { return p.adverts; })},
      {"redemption_adverts_per_redemption",
       PerRedemption([](const PlayerResult& p) { return p.redemptionAdverts; })},
      {"redemptions", [](const PlayerResult& p) { return static_cast<double>(p.redemptions); }},
      {"pieces_per_day", [](const PlayerResult& p) { return p.days > 0 ? p.pieces / p.days : 0.0; }},
      {"usd_earned", [](const PlayerResult& p) { return p.usdEarned; }},
      {"amazon_earned", [](const PlayerResult& p) { return p.amazonEarned; }},
      {"adverts", [](const PlayerResult& p) { return static_cast<double>(p.adverts); }},
      {"redemption_adverts", [](const PlayerResult& p) { return static_cast<double>(p.redemptionAdverts); }},
      {"taps_per_minute",
       [](const PlayerResult& p) { return p.playMinutes > 0 ? p.taps / p.playMinutes : 0.0; }},
      {"stalls", [](const PlayerResult& p) { return static_cast<double>(p.stalls); }},
  };
  AddCounts(figures, players, "taps_missed:", &PlayerResult::missedTaps);
  AddCounts(figures, players, "open_at_end:", &PlayerResult::openAtEnd);
  // Every item any player saw, in the order the configuration lists them.
  std::vector<std::string> items;
  for (const PlayerResult& p : players)
    for (const ItemReach& item : p.items)
      if (std::find(items.begin(), items.end(), item.name) == items.end()) items.push_back(item.name);
  const auto itemFigure = [](const std::string& name, bool paid) -> Figure {
    return [name, paid](const PlayerResult& p) -> std::optional<double> {
      // A negative minute means there is no time to report. Such a player gives none and is left
      // out of that item's summary, so its percentiles describe only the players who got there,
      // and its player count says how many did.
      for (const ItemReach& item : p.items) {
        const double minute = paid ? item.paidMinute : item.minute;
        if (item.name == name && minute >= 0) return minute;
      }
      return std::nullopt;
    };
  };
  for (const std::string& name : items) {
    figures.push_back({"reach_minutes:" + name, itemFigure(name, false)});
    figures.push_back({"paid_minutes:" + name, itemFigure(name, true)});
  }
  // A sorted set, so the order of the events does not depend on which player had one first.
  std::set<std::string> events;
  for (const PlayerResult& p : players)
    for (const auto& [event, count] : p.rewards) events.insert(event);
  for (const std::string& event : events)
    figures.push_back({"rewards_per_hour:" + event, [event](const PlayerResult& p) {
                         const auto it = p.rewards.find(event);
                         return PerHour(it == p.rewards.end() ? 0 : it->second, p);
                       }});
  return figures;
}

// The pointers lead into `players`, which must outlive the result and stay unchanged while it is
// used.
std::vector<const PlayerResult*> Completed(const std::vector<PlayerResult>& players) {
  std::vector<const PlayerResult*> ok;
  for (const PlayerResult& p : players)
    if (p.failure.empty()) ok.push_back(&p);
  return ok;
}

// Players without a value are skipped, so the count in the result can be smaller than the number
// of players given.
Stats Of(const std::vector<const PlayerResult*>& players, const Figure& figure) {
  std::vector<double> values;
  for (const PlayerResult* p : players)
    if (auto v = figure(*p)) values.push_back(*v);
  return Summarize(std::move(values));
}

ordered_json ToJson(const Stats& s) {
  return {{"players", s.count}, {"mean", s.mean}, {"p10", s.p10}, {"p50", s.p50}, {"p90", s.p90}};
}

// A CSV field: quoted when it holds a separator, a quote or a line end.
std::string Field(const std::string& text) {
  // Plain text passes unchanged. In quoted text each quote is doubled: a"b becomes "a""b".
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::string FormatNumber(double v) {
  std::ostringstream out;
  // Ten significant digits hide rounding noise: 0.1 + 0.2 is written as 0.3.
  out.precision(10);
  out << v;
  return out.str();
}

// Takes the values by copy, because it sorts them.
Stats Summarize(std::vector<double> values) {
  Stats s;
  s.count = static_cast<int>(values.size());
  // Must come before the percentiles: with no values, size() - 1 would wrap round to a huge index.
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  double sum = 0;
  for (double v : values) sum += v;
  s.mean = sum / static_cast<double>(values.size());
  // Interpolates between the two nearest values. For 10, 20 and 30 the 10th percentile sits at
  // position 0.2 and gives 12, the 90th at 1.8 and gives 28. The upper index is held at the last
  // element, so a single value is its own percentile.
  const auto at = [&values](double p) {
    const double pos = p * static_cast<double>(values.size() - 1);
    const auto lo = static_cast<size_t>(std::floor(pos));
    const size_t hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (pos - static_cast<double>(lo));
  };
  s.p10 = at(0.1);
  s.p50 = at(0.5);
  s.p90 = at(0.9);
  return s;
}

std::vector<MinuteStats> BalanceByMinute(const std::vector<PlayerResult>& players) {
  std::map<int, std::pair<std::vector<double>, std::vector<double>>> byMinute;
  for (const PlayerResult* p : Completed(players))
    for (const BalanceSample& s : p->balance) {
      // Samples are grouped by the nearest whole minute, since players' samples need not fall on
      // the same instant; 2.4 goes to minute 2 and 2.5 to minute 3. The map keeps the minutes in
      // rising order, and a minute nobody sampled has no entry.
      auto& [usd, amazon] = byMinute[static_cast<int>(std::lround(s.minute))];
      usd.push_back(s.usd);
      amazon.push_back(s.amazon);
    }
  std::vector<MinuteStats> minutes;
  minutes.reserve(byMinute.size());
  for (auto& [minute, values] : byMinute)
    minutes.push_back({minute, Summarize(std::move(values.first)), Summarize(std::move(values.second))});
  return minutes;
}

std::string FiguresJson(const std::string& run, const std::vector<PlayerResult>& players) {
  const auto ok = Completed(players);
  ordered_json doc;
  doc["run"] = ordered_json::parse(run);
  doc["players"] = players.size();
  doc["players_failed"] = players.size() - ok.size();
  ordered_json figures = ordered_json::object();
  // An item seen only by a failed player still gets its entry here, with a player count of 0.
  for (const NamedFigure& f : PlayerFigures(players)) figures[f.name] = ToJson(Of(ok, f.figure));
  doc["figures"] = figures;
  ordered_json minutes = ordered_json::array();
  for (const MinuteStats& m : BalanceByMinute(players))
    minutes.push_back({{"minute", m.minute}, {"usd", ToJson(m.usd)}, {"amazon", ToJson(m.amazon)}});
  doc["balance_by_minute"] = minutes;
  ordered_json failures = ordered_json::array();
  for (const PlayerResult& p : players)
    if (!p.failure.empty()) failures.push_back({{"player", p.player}, {"failure", p.failure}});
  doc["failures"] = failures;
  return doc.dump(2) + "\n";
}

std::string FiguresCsv(const std::vector<PlayerResult>& players) {
  const auto ok = Completed(players);
  std::ostringstream out;
  out << "figure,players,mean,p10,p50,p90\n";
  for (const NamedFigure& f : PlayerFigures(players)) {
    const Stats s = Of(ok, f.figure);
    out << Field(f.name) << "," << s.count << "," << FormatNumber(s.mean) << "," << FormatNumber(s.p10) << ","
        << FormatNumber(s.p50) << "," << FormatNumber(s.p90) << "\n";
  }
  return out.str();
}

std::string PlayersCsv(const std::vector<PlayerResult>& players) {
  // The header and the rows use this one list, which keeps the columns in line.
  const auto figures = PlayerFigures(players);
  std::ostringstream out;
  out << "player,seed,days,play_minutes,failure";
  for (const NamedFigure& f : figures) out << "," << Field(f.name);
  out << "\n";
  for (const PlayerResult& p : players) {
    out << p.player << "," << p.seed << "," << p.days << "," << FormatNumber(p.playMinutes) << ","
        << Field(p.failure);
    for (const NamedFigure& f : figures) {
      out << ",";
      // The comma is already written, so a missing value leaves an empty cell and not a shifted
      // row. A failed player keeps a row with its failure text, but its figures stay blank.
      if (auto v = f.figure(p); v && p.failure.empty()) out << FormatNumber(*v);
    }
    out << "\n";
  }
  return out.str();
}

}  // namespace economysim
