#pragma once
// The language table as the game loads it: a JSON array of rows, each an array of texts, one row a
// line. Written whole or not at all.
#include <string>
#include <vector>

#include "excel_item.h"

namespace langimport {

class ExcelManager {
 public:
  std::vector<ExcelItem> _dataArray;

  // False (with `error`) when a text is not valid UTF-8.
  bool ToJson(std::string& json, std::string& error) const;
  // Writes a temporary file next to `path` and renames it over `path` only when everything was
  // written; on any failure `path` is left as it was.
  bool WriteFile(const std::string& path, std::string& error) const;
};

}  // namespace langimport
