#pragma once
// The figures of a run from its players: per player and across players (mean and the 10th, 50th and
// 90th percentiles, linear between the two nearest ranks), the balances minute by minute, as JSON
// and CSV. Players whose run failed are counted and left out of every figure.
#include <string>
#include <vector>

#include "player_result.h"

namespace economysim {

struct Stats {
  int count = 0;  // players the figure is over
  double mean = 0, p10 = 0, p50 = 0, p90 = 0;
};
Stats Summarize(std::vector<double> values);
// A figure's value as the CSV and the report write it.
std::string FormatNumber(double v);

// One minute of play across players.
struct MinuteStats {
  int minute = 0;
  Stats usd, amazon;
};
std::vector<MinuteStats> BalanceByMinute(const std::vector<PlayerResult>& players);

// The aggregate document; `run` is the run's description (JSON text).
std::string FiguresJson(const std::string& run, const std::vector<PlayerResult>& players);
std::string FiguresCsv(const std::vector<PlayerResult>& players);
std::string PlayersCsv(const std::vector<PlayerResult>& players);

}  // namespace economysim
