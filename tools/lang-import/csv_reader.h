#pragma once
// A comma-separated table (RFC 4180): fields may be quoted, a quote inside a quoted field is doubled,
// quoted fields may hold commas and line breaks; lines end with CRLF or LF. A UTF-8 byte-order mark
// at the start is dropped.
#include <optional>
#include <string>
#include <string_view>

#include "sheet.h"

namespace langimport {

class CsvReader {
 public:
  // Nothing (with `error`, naming the line) when a quote is left open or stands inside an unquoted
  // field, or when text follows a closing quote.
  static std::optional<Sheet> Parse(std::string_view text, std::string& error);
  static std::optional<Sheet> ReadFile(const std::string& path, std::string& error);
};

}  // namespace langimport
