/*
 * Turns the JSON text of the language table into rows of strings. A text refused by the guard, or
 * one that is no array, ends in an error line and an empty result. A bad row costs only itself.
 */
#include "util/localization/language_table.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_guard.h"
#include "platform/core/log.h"

namespace ToolUtil {

namespace {

// On a non-text cell `row` stays partly filled, so the caller must drop it when this returns
// false.
bool ReadRow(const nlohmann::json& cells, LanguageTable::Row& row) {
  if (!cells.is_array() || cells.empty()) return false;
  row.reserve(cells.size());
  for (const auto& cell : cells) {
    if (!cell.is_string()) return false;
    row.push_back(cell.get<std::string>());
  }
  return true;
}

}  // namespace

std::vector<LanguageTable::Row> LanguageTable::Parse(std::string_view jsonText, std::string_view sourceName) {
  std::vector<Row> rows;
  if (std::string why = platform::JsonGuard::Check(jsonText); !why.empty()) {
    platform::Log::Error("LanguageManager: " + std::string(sourceName) + " is refused: " + why);
    return rows;
  }
  nlohmann::json document = nlohmann::json::parse(jsonText, nullptr, false);
  if (document.is_discarded() || !document.is_array()) {
    platform::Log::Error("LanguageManager: " + std::string(sourceName) + " is not a JSON array of rows");
    return rows;
  }
  rows.reserve(document.size());
  // `index` counts document rows: if row 1 is skipped, document row 2 becomes rows[1], yet
  // warnings still name document positions.
  for (size_t index = 0; index < document.size(); ++index) {
    Row row;
    if (ReadRow(document[index], row)) {
      rows.push_back(std::move(row));
    } else {
      platform::Log::Warn("LanguageManager: " + std::string(sourceName) + " row " + std::to_string(index) +
                          " is not a list of texts with a key; skipped");
    }
  }
  return rows;
}

}  // namespace ToolUtil
