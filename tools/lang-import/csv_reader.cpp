/*
 * Reads CSV text in one pass into rows of strings and records the longest row's length. Each turn
 * of the main loop takes one field, quoted or plain, then looks at what ended it: a comma keeps
 * the row open, a line end or the end of the text closes it. Spaces are kept, and rows may differ
 * in length.
 */
#include "csv_reader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace langimport {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool LineEnd(std::string_view text, size_t at) { return text[at] == '\n' || text[at] == '\r'; }

// Moves past one line end (CRLF, LF or a lone CR).
size_t SkipLineEnd(std::string_view text, size_t at) {
  if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') return at + 2;
  return at + 1;
}

}  // namespace

std::optional<Sheet> CsvReader::Parse(std::string_view text, std::string& error) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  Sheet sheet;
  std::vector<std::string> row;
  size_t at = 0;
  int line = 1;
  auto fail = [&](const std::string& what) {
    error = "CSV line " + std::to_string(line) + ": " + what;
    return std::nullopt;
  };
  while (at < text.size()) {
    std::string field;
    if (text[at] == '"') {
      int openedOn = line;
      ++at;
      while (true) {
        if (at >= text.size()) {
          // By now `line` has run on to the end of the text; the error should name where the quote
          // was opened.
          line = openedOn;
          return fail("a quoted field is never closed");
        }
        char c = text[at];
        if (c == '"') {
          // A doubled quote stands for one and the field goes on: "a""b" is read as a"b.
          if (at + 1 < text.size() && text[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        if (c == '\n') ++line;
        field += c;
        ++at;
      }
      if (at < text.size() && text[at] != ',' && !LineEnd(text, at))
        return fail("text after a closing quote");
    } else {
      while (at < text.size() && text[at] != ',' && !LineEnd(text, at)) {
        if (text[at] == '"') return fail("a quote inside a field that is not quoted");
        field += text[at++];
      }
    }
    // Empty fields count too: a,,b gives three, and a blank line gives a row with one empty field.
    row.push_back(std::move(field));
    if (at < text.size() && text[at] == ',') {
      ++at;
      if (at == text.size()) row.emplace_back();  // a trailing comma ends with an empty field
      continue;
    }
    sheet.rows.push_back(std::move(row));
    row.clear();
    if (at < text.size()) {
      at = SkipLineEnd(text, at);
      ++line;
    }
  }
  // A row is still open here only when the text ended on a comma, so a final line end adds no
  // extra row.
  if (!row.empty()) sheet.rows.push_back(std::move(row));
  sheet.rowNum = static_cast<int>(sheet.rows.size());
  for (const auto& r : sheet.rows) sheet.columnNum = std::max(sheet.columnNum, static_cast<int>(r.size()));
  return sheet;
}

std::optional<Sheet> CsvReader::ReadFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  std::ostringstream content;
  content << in.rdbuf();
  return Parse(content.str(), error);
}

}  // namespace langimport
