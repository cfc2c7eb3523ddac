#pragma once
// The first sheet (in workbook order) of an .xlsx workbook, with shared and inline strings.
#include <optional>
#include <string>

#include "sheet.h"

namespace langimport {

class XlsxReader {
 public:
  // The limits of the format; a cell reference beyond them marks a damaged workbook.
  static constexpr int kMaxColumns = 16384;
  static constexpr int kMaxRows = 1048576;

  // Nothing (with `error`) when the file is not a readable workbook.
  static std::optional<Sheet> ReadFirstSheet(const std::string& path, std::string& error);
};

}  // namespace langimport
