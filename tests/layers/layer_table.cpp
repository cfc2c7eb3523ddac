/*
 * Turns rank and folder rows into a map and answers from it whether one folder may include
 * another.
 */
#include "layers/layer_table.h"

#include <sstream>

namespace layers {

std::optional<LayerTable> LayerTable::Parse(const std::string& text) {
  LayerTable table;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int rank = 0;
    std::string folder, rest;
    // The read into rest must fail, so a row has exactly two fields.
    if (!(fields >> rank >> folder) || fields >> rest || table._rank.count(folder)) return std::nullopt;
    table._rank[folder] = rank;
  }
  return table;
}

bool LayerTable::Allows(const std::string& from, const std::string& to) const {
  return from == to || _rank.at(to) < _rank.at(from);
}

}  // namespace layers
