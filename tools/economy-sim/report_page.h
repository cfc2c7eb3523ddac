#pragma once
// report.html: what a designer opens. The figures of one run, or of two documents played by the same
// players side by side with their difference and how much each figure moves between two seeds, and
// captioned charts (balance against minutes of play, time to reach and to be paid each item, which
// rule pays how often). One file with its charts inside: no script, no font, nothing fetched.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace economysim {

struct ReportRun {
  std::string label;               // "A", "B", or empty for a single run
  nlohmann::ordered_json figures;  // the run's figures.json
  // The same document, players and habits with the next seed: how much a figure moves by chance.
  std::optional<nlohmann::ordered_json> nextSeed;
};

std::string ReportHtml(const std::vector<ReportRun>& runs);

// The shown text of a figure's value, and whether a difference is within what two seeds differ by.
std::string ShownValue(double value);
bool WithinChance(double difference, double seedMove);

}  // namespace economysim
