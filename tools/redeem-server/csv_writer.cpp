/*
 * Writes each row straight to the stream, passing the values through Field; nothing is remembered
 * between rows, so callers must keep the column count equal.
 */
#include "csv_writer.h"

namespace redeemserver {

std::string CsvWriter::Field(const std::string& value) {
  std::string out = "\"";
  // The apostrophe goes inside the quotes: =1+1 is written as "'=1+1".
  if (!value.empty() && std::string("=+-@\t\r").find(value.front()) != std::string::npos) out += '\'';
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void CsvWriter::Row(std::initializer_list<std::string> fields) {
  bool first = true;
  for (const std::string& field : fields) {
    if (!first) _out << ',';
    _out << Field(field);
    first = false;
  }
  _out << "\r\n";
}

}  // namespace redeemserver
