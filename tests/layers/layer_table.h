#pragma once
// The layer table of src/ (src/layers.txt) and the rule it sets: a folder's code includes its own
// folder and folders of a lower rank only.
#include <map>
#include <optional>
#include <string>

namespace layers {

class LayerTable {
 public:
  // Rows "rank folder"; '#' lines and blank lines are skipped. Nothing on a malformed row.
  static std::optional<LayerTable> Parse(const std::string& text);

  bool Knows(const std::string& folder) const { return _rank.count(folder) > 0; }
  // Whether code in top folder `from` may include a header of top folder `to` (both known).
  bool Allows(const std::string& from, const std::string& to) const;

 private:
  std::map<std::string, int> _rank;
};

}  // namespace layers
