#pragma once
// Comma-separated rows for a spreadsheet (RFC 4180): every field quoted, quotes doubled, and a
// field that a spreadsheet would run as a formula (starting with = + - @, tab or carriage return)
// kept as text by a leading apostrophe.
#include <initializer_list>
#include <ostream>
#include <string>

namespace redeemserver {

class CsvWriter {
 public:
  explicit CsvWriter(std::ostream& out) : _out(out) {}
  void Row(std::initializer_list<std::string> fields);
  static std::string Field(const std::string& value);

 private:
  std::ostream& _out;
};

}  // namespace redeemserver
