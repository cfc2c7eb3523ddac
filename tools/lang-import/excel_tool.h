#pragma once
// Reads a language spreadsheet (.xlsx, or .csv) into the rows of the language table.
#include <optional>
#include <string>
#include <vector>

#include "excel_manager.h"

namespace langimport {

class ExcelTool {
 public:
  // The rows of the first sheet with their column and row counts; nothing (with `error`) when the
  // file cannot be read as a workbook or a CSV table.
  static std::optional<std::vector<std::vector<std::string>>> ReadExcel(const std::string& filePath,
                                                                        int& columnNum, int& rowNum,
                                                                        std::string& error);
  // Skips the header row and keeps, of every further row, the first cell per language (missing cells
  // read as empty texts). Rows without a key (blank lines) are left out.
  static std::optional<ExcelManager> CreateItemArrayWithExcel(const std::string& filePath,
                                                              std::string& error);
};

}  // namespace langimport
