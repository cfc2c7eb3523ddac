/*
 * Loads a spreadsheet and reduces it to the rows worth keeping. ReadExcel picks the reader by file
 * extension and hands back the bare rows and their counts; CreateItemArrayWithExcel calls it,
 * drops the header and keyless rows, and moves the rest into an ExcelManager. A read failure
 * passes through with the reader's own message.
 */
#include "excel_tool.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "csv_reader.h"
#include "excel_config.h"
#include "platform/core/log.h"
#include "xlsx_reader.h"

namespace langimport {

namespace {

// Compares in lower case, so "Table.CSV" counts as CSV; a name with another extension, or none,
// goes to the workbook reader.
bool IsCsv(const std::string& filePath) {
  std::string extension = std::filesystem::path(filePath).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".csv";
}

}  // namespace

std::optional<std::vector<std::vector<std::string>>> ExcelTool::ReadExcel(const std::string& filePath,
                                                                          int& columnNum, int& rowNum,
                                                                          std::string& error) {
  std::optional<Sheet> sheet = IsCsv(filePath) ? CsvReader::ReadFile(filePath, error)
                                               : XlsxReader::ReadFirstSheet(filePath, error);
  if (!sheet) return std::nullopt;
  columnNum = sheet->columnNum;
  rowNum = sheet->rowNum;
  return std::move(sheet->rows);
}

std::optional<ExcelManager> ExcelTool::CreateItemArrayWithExcel(const std::string& filePath,
                                                                std::string& error) {
  platform::Log::Debug("CreateItemArrayWithExcel");
  int columnNum = 0;
  int rowNum = 0;
  auto rows = ReadExcel(filePath, columnNum, rowNum, error);
  if (!rows) return std::nullopt;

  ExcelManager table;
  for (int index = 1; index < rowNum; ++index) {
    auto& cells = (*rows)[index];
    // Gives each row exactly LanguageCount cells: short rows are padded with empty texts, extra
    // columns are cut. Reading cells[0] below depends on it, since a row may come in empty.
    cells.resize(ExcelConfig::LanguageCount);
    if (cells[0].empty()) {
      bool blank = std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); });
      // Counted from 1 with the header included: index 1 is reported as row 2.
      if (!blank) platform::Log::Warn("row " + std::to_string(index + 1) + " has texts but no key; left out");
      continue;
    }
    for (const auto& cell : cells) platform::Log::Debug(cell);
    table._dataArray.push_back(ExcelItem{std::move(cells)});
  }
  return table;
}

}  // namespace langimport
