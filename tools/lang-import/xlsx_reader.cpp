/*
 * Reads the first sheet of a workbook by following the package's own references. The workbook part
 * gives the sheet's relationship id, the relations part turns that id into a part name, and the
 * sheet's cells are then read with the shared strings at hand. Shared strings must be loaded
 * before the cells, which refer to them by position. Each helper returns false with `error` set,
 * and the first failure ends the read without a partial sheet.
 */
#include "xlsx_reader.h"

#include <algorithm>
#include <cstdlib>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

#include "zip_archive.h"

namespace langimport {

namespace {

// By default pugixml drops text made only of whitespace; the extra flag keeps it when it is the
// sole content of its element, so a cell holding a single space stays a space.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;

bool ParseEntry(ZipArchive& zip, const std::string& entry, pugi::xml_document& doc, std::string& error) {
  auto bytes = zip.Read(entry, error);
  if (!bytes) return false;
  pugi::xml_parse_result parsed = doc.load_buffer(bytes->data(), bytes->size(), kParseFlags);
  if (!parsed) {
    error = entry + " of the workbook is not valid XML (" + parsed.description() + ")";
    return false;
  }
  return true;
}

// The text of a shared or inline string item: its plain text, or its formatted runs joined
// (phonetic guides left out).
std::string ItemText(const pugi::xml_node& item) {
  // A missing child yields an empty text in pugixml, so plain and formatted items go through the
  // same lines.
  std::string text = item.child("t").text().get();
  for (pugi::xml_node run : item.children("r")) text += run.child("t").text().get();
  return text;
}

// A part name inside the package, relative to the workbook's folder "xl/" unless it starts at the root.
std::string ResolvePart(std::string_view target) {
  std::vector<std::string> parts;
  std::string_view rest = target;
  if (!rest.empty() && rest.front() == '/') {
    rest.remove_prefix(1);
  } else {
    parts.push_back("xl");
  }
  // Walks the name segment by segment: "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml",
  // "/xl/worksheets/sheet1.xml" gives the same, and "../a.xml" becomes "a.xml". A ".." at the root
  // has nothing to remove and is ignored.
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  std::string path;
  for (const auto& part : parts) path += (path.empty() ? "" : "/") + part;
  return path;
}

// The relationship id of the workbook's first sheet ("r:id", whatever the prefix).
std::string FirstSheetRelation(const pugi::xml_document& workbook) {
  pugi::xml_node sheet = workbook.child("workbook").child("sheets").child("sheet");
  for (pugi::xml_attribute attribute : sheet.attributes()) {
    std::string_view name = attribute.name();
    // The colon matters: it keeps the plain "sheetId" attribute from matching.
    if (name.size() >= 3 && name.substr(name.size() - 3) == ":id") return attribute.value();
  }
  return {};
}

// Two lookups are needed because the workbook part names its sheets only by relationship id; the
// file behind an id stands in the relations part.
bool FirstSheetPart(ZipArchive& zip, std::string& part, std::string& error) {
  pugi::xml_document workbook, relations;
  if (!ParseEntry(zip, "xl/workbook.xml", workbook, error)) return false;
  std::string relation = FirstSheetRelation(workbook);
  if (relation.empty()) {
    error = "the workbook lists no sheet";
    return false;
  }
  if (!ParseEntry(zip, "xl/_rels/workbook.xml.rels", relations, error)) return false;
  for (pugi::xml_node link : relations.child("Relationships").children("Relationship")) {
    if (relation == link.attribute("Id").value()) {
      part = ResolvePart(link.attribute("Target").value());
      return true;
    }
  }
  error = "the workbook's first sheet (" + relation + ") has no part";
  return false;
}

bool ReadSharedStrings(ZipArchive& zip, std::vector<std::string>& shared, std::string& error) {
  const std::string entry = "xl/sharedStrings.xml";
  if (!zip.Has(entry)) return true;  // a workbook without text cells, or with inline strings only
  pugi::xml_document doc;
  if (!ParseEntry(zip, entry, doc, error)) return false;
  // Empty items are stored too, since leaving one out would shift the index of every later string.
  for (pugi::xml_node item : doc.child("sst").children("si")) shared.push_back(ItemText(item));
  return true;
}

// "B12" to column 1; -1 when it does not start with a column within the limits.
int ColumnOf(std::string_view reference) {
  int column = 0;
  size_t letters = 0;
  while (letters < reference.size() && reference[letters] >= 'A' && reference[letters] <= 'Z') {
    // Base 26 with A as 1 and no zero digit: "AB" gives 1, then 1 * 26 + 2 = 28, returned as
    // column 27. The limit is tested after each letter, so a long run of letters cannot overflow
    // the int.
    column = column * 26 + (reference[letters] - 'A' + 1);
    if (column > XlsxReader::kMaxColumns) return -1;
    ++letters;
  }
  return letters == 0 ? -1 : column - 1;
}

// Inline strings carry their text in the cell, type "s" holds an index into `shared`, and other
// types keep the stored value as written.
bool CellText(const pugi::xml_node& cell, const std::vector<std::string>& shared, std::string& text,
              std::string& error) {
  std::string_view type = cell.attribute("t").value();
  if (type == "inlineStr") {
    text = ItemText(cell.child("is"));
    return true;
  }
  text = cell.child("v").text().get();
  if (type != "s") return true;
  char* end = nullptr;
  unsigned long index = std::strtoul(text.c_str(), &end, 10);
  // The empty test is needed because strtoul reads an empty text as 0 and would pick the first
  // shared string. A leftover character, as in "12x", is refused as well.
  if (text.empty() || *end != '\0' || index >= shared.size()) {
    error = std::string("cell ") + cell.attribute("r").value() +
            " names a shared string the workbook does not have";
    return false;
  }
  text = shared[index];
  return true;
}

bool ReadCells(const pugi::xml_document& doc, const std::vector<std::string>& shared, Sheet& sheet,
               std::string& error) {
  pugi::xml_node data = doc.child("worksheet").child("sheetData");
  if (!data) {
    error = "the first sheet has no cell data";
    return false;
  }
  int nextRow = 0;
  for (pugi::xml_node row : data.children("row")) {
    // Rows may leave out their number and then follow the previous one. After row 2, nextRow is 2;
    // a row numbered 5 gets index 4, and the resize below leaves indexes 2 and 3 as empty rows.
    int rowIndex = row.attribute("r") ? row.attribute("r").as_int() - 1 : nextRow;
    if (rowIndex < nextRow || rowIndex >= XlsxReader::kMaxRows) {
      error = "the first sheet has a row out of order or beyond the sheet's limits";
      return false;
    }
    nextRow = rowIndex + 1;
    sheet.rows.resize(nextRow);
    auto& cells = sheet.rows[rowIndex];
    for (pugi::xml_node cell : row.children("c")) {
      int column = cell.attribute("r") ? ColumnOf(cell.attribute("r").value())
                                       : static_cast<int>(cells.size());
      // cells.size() is one past the last column filled, so a repeated or backward reference is
      // refused, and so is the -1 that ColumnOf returns for a bad one.
      if (column < static_cast<int>(cells.size()) || column >= XlsxReader::kMaxColumns) {
        error = std::string("cell ") + cell.attribute("r").value() +
                " is out of order or beyond the sheet's limits";
        return false;
      }
      std::string text;
      if (!CellText(cell, shared, text, error)) return false;
      // Skipped columns become empty texts: B after nothing makes two cells, and D after that
      // makes four, with C empty.
      cells.resize(column + 1);
      cells[column] = std::move(text);
    }
  }
  return true;
}

}  // namespace

std::optional<Sheet> XlsxReader::ReadFirstSheet(const std::string& path, std::string& error) {
  std::unique_ptr<ZipArchive> zip = ZipArchive::Open(path, error);
  if (!zip) return std::nullopt;
  std::string part;
  std::vector<std::string> shared;
  pugi::xml_document doc;
  if (!FirstSheetPart(*zip, part, error) || !ReadSharedStrings(*zip, shared, error) ||
      !ParseEntry(*zip, part, doc, error))
    return std::nullopt;
  Sheet sheet;
  if (!ReadCells(doc, shared, sheet, error)) return std::nullopt;
  sheet.rowNum = static_cast<int>(sheet.rows.size());
  for (const auto& row : sheet.rows)
    sheet.columnNum = std::max(sheet.columnNum, static_cast<int>(row.size()));
  return sheet;
}

}  // namespace langimport
