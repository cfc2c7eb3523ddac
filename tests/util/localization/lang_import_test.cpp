// The spreadsheet importer: workbooks and CSV files built here, read back as the game's table.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "csv_reader.h"
#include "excel_tool.h"
#include "support/test_env.h"
#include "util/localization/language_table.h"

namespace {

using langimport::CsvReader;
using langimport::ExcelTool;

using Entries = std::vector<std::pair<std::string, std::string>>;

// Packs the entries in the given order. A failed ASSERT leaves only this function, so the test is
// marked as failed but its caller still goes on.
void WriteZip(const std::string& path, const Entries& entries) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  for (const auto& [name, content] : entries) {
    // Zeroed, so that no date or attribute field holds a stray value.
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
  }
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Returns the whole file byte for byte; a file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The sheet listed first has the higher sheetId and points to rId7. Picking by sheetId, by
// relation number or by the file name sheet1.xml would therefore lead to the wrong sheet.
const char* kWorkbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
          xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
  <sheets><sheet name="Language" sheetId="2" r:id="rId7"/><sheet name="Notes" sheetId="1" r:id="rId1"/></sheets>
</workbook>)";

// The target of rId7 starts at the package root and contains "..", so it has to be resolved to
// xl/worksheets/sheet2.xml. The target of rId1 is relative to the xl folder.
const char* kRelations = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
  <Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/>
  <Relationship Id="rId7" Type="worksheet" Target="/xl/worksheets/../worksheets/sheet2.xml"/>
</Relationships>)";

// Shared strings: a plain one, one with formatted runs and a phonetic guide, one with a no-break space.
const char* kShared =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<si><t>Key</t></si>"
    "<si><t>Reach Level *</t></si>"
    "<si><r><t>Niveau </t></r><r><rPr><b/></rPr><t>*</t></r><rPh><t>x</t></rPh></si>"
    "<si><t>Skip\xC2\xA0"
    "ads</t></si>"
    "<si><t xml:space=\"preserve\"> </t></si>"
    "</sst>";

// Row 3 and cell C2 are left out, so positions must come from the r attributes and not from
// counting. The cells mix shared strings (t="s", where v is an index), inline text and a plain
// number. Z4 lies beyond the 18 language columns.
const char* kLanguageSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
  <row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>ID</t></is></c></row>
  <row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" t="inlineStr"><is><t>Capai Level *</t></is></c>
    <c r="D2" t="inlineStr"><is><t>レベル*に到達</t></is></c><c r="P2" t="s"><v>2</v></c></row>
  <row r="4"><c r="A4" t="s"><v>3</v></c><c r="B4" t="inlineStr"><is><t>&lt;color=#F0A53D&gt;50&lt;/color&gt;</t></is></c>
    <c r="C4"><v>30</v></c><c r="D4" t="s"><v>4</v></c><c r="Z4" t="inlineStr"><is><t>beyond the languages</t></is></c></row>
</sheetData></worksheet>)";

// A decoy: choosing the wrong sheet would bring its "Wrong" row into the table.
const char* kNotesSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
  <row r="1"><c r="A1" t="inlineStr"><is><t>not this sheet</t></is></c></row>
  <row r="2"><c r="A2" t="inlineStr"><is><t>Wrong</t></is></c></row>
</sheetData></worksheet>)";

// A test can swap in a broken sheet or other shared strings while the remaining parts stay valid.
Entries Workbook(const std::string& languageSheet = kLanguageSheet, const std::string& shared = kShared) {
  return {{"[Content_Types].xml", "<Types/>"},        {"xl/workbook.xml", kWorkbook},
          {"xl/_rels/workbook.xml.rels", kRelations}, {"xl/sharedStrings.xml", shared},
          {"xl/worksheets/sheet1.xml", kNotesSheet},  {"xl/worksheets/sheet2.xml", languageSheet}};
}

class LangImportTest : public testsupport::QuietTest {
 protected:
  // What the command does: read, then write the table; false leaves `output` untouched.
  bool Import(const std::string& input, std::string& error) {
    // Reading finishes before anything is written, and a failed read gives an empty table that
    // stops the && before WriteFile.
    auto table = ExcelTool::CreateItemArrayWithExcel(input, error);
    return table && table->WriteFile(output, error);
  }
  testsupport::TempDir folder;
  // Must stay below folder, because members are initialised in the order of declaration. The
  // DataAssets folder does not exist yet, so a first import has to create it.
  std::string output = folder.File("DataAssets/LanguageConfig.json");
};

TEST_F(LangImportTest, TheFirstSheetOfAWorkbookBecomesTheGamesTable) {
  WriteZip(folder.File("Language.xlsx"), Workbook());
  int columns = 0, rows = 0;
  std::string error;
  auto cells = ExcelTool::ReadExcel(folder.File("Language.xlsx"), columns, rows, error);
  ASSERT_TRUE(cells) << error;
  EXPECT_EQ(rows, 4);  // row 3 is missing in the sheet and reads as empty
  // Z is the 26th column: the raw read keeps the full width, and the cut to 18 comes with the
  // table.
  EXPECT_EQ(columns, 26);

  ASSERT_TRUE(Import(folder.File("Language.xlsx"), error)) << error;
  auto table = ToolUtil::LanguageTable::Parse(ReadText(output), "imported");
  ASSERT_EQ(table.size(), 2u);  // the header and the blank row are left out

  // Eighteen columns, with the unset ones empty. Letters become indices from 0: A is 0, B is 1, D
  // is 3 and P is 15.
  std::vector<std::string> first(18);
  first[0] = "Reach Level *";
  first[1] = "Capai Level *";
  first[3] = "レベル*に到達";
  // The formatted runs "Niveau " and "*" are joined, and the phonetic "x" is left out.
  first[15] = "Niveau *";
  EXPECT_EQ(table[0], first);

  ASSERT_EQ(table[1].size(), 18u);
  // The no-break space survives as its two UTF-8 bytes. The literal is split because the hex
  // escape would otherwise swallow the "ad" of "ads".
  EXPECT_EQ(table[1][0],
            "Skip\xC2\xA0"
            "ads");
  EXPECT_EQ(table[1][1], "<color=#F0A53D>50</color>");
  EXPECT_EQ(table[1][2], "30");
  // A lone space marked as preserved is content and must not be trimmed to an empty cell.
  EXPECT_EQ(table[1][3], " ");
  EXPECT_TRUE(log->Contains("CreateItemArrayWithExcel"));
}

TEST_F(LangImportTest, AMalformedWorkbookIsReportedAndNothingIsWritten) {
  std::filesystem::create_directories(folder.File("DataAssets"));
  // A table from an earlier import, so that the end of the test can show that no failure touched
  // it.
  std::ofstream(output) << "previous table";

  // Works on its own copy of the entries, dropping one part by name.
  auto without = [](Entries entries, const std::string& name) {
    std::erase_if(entries, [&](const auto& entry) { return entry.first == name; });
    return entries;
  };
  struct Case {
    const char* label;
    Entries entries;
    const char* errorFragment;
  };
  // Each case breaks one thing. With a single shared string, A1 (index 0) still resolves but A2
  // asks for index 1. C1 before A1 runs backwards, and ZZZZ lies past XFD, the last column a sheet
  // can have.
  const Case cases[] = {
      {"no workbook part", without(Workbook(), "xl/workbook.xml"), "has no xl/workbook.xml"},
      {"no sheet part", without(Workbook(), "xl/worksheets/sheet2.xml"), "has no xl/worksheets/sheet2.xml"},
      {"broken sheet XML", Workbook("<worksheet><sheetData><row>"), "not valid XML"},
      {"shared string out of range", Workbook(kLanguageSheet, "<sst><si><t>only one</t></si></sst>"),
       "shared string the workbook does not have"},
      {"cells out of order",
       Workbook("<worksheet><sheetData><row r=\"1\"><c r=\"C1\"><v>1</v></c>"
                "<c r=\"A1\"><v>2</v></c></row></sheetData></worksheet>"),
       "out of order"},
      {"cell beyond the sheet",
       Workbook("<worksheet><sheetData><row r=\"1\"><c r=\"ZZZZ1\"><v>1</v></c>"
                "</row></sheetData></worksheet>"),
       "beyond the sheet's limits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string path = folder.File(std::string(c.label) + ".xlsx");
    WriteZip(path, c.entries);
    std::string error;
    EXPECT_FALSE(Import(path, error));
    EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
  }

  // Has the right extension but no zip structure, unlike missing.xlsx below, which does not exist
  // at all.
  std::ofstream(folder.File("text.xlsx")) << "this is not a zip";
  std::string error;
  EXPECT_FALSE(Import(folder.File("text.xlsx"), error));
  EXPECT_NE(error.find("not a readable zip"), std::string::npos) << error;
  EXPECT_FALSE(Import(folder.File("missing.xlsx"), error));

  EXPECT_EQ(ReadText(output), "previous table");
  // The partial name is used on the way to the final file and must not be left behind.
  EXPECT_FALSE(std::filesystem::exists(output + ".partial"));
}

TEST_F(LangImportTest, AFailedWriteLeavesNoPartialFile) {
  WriteZip(folder.File("Language.xlsx"), Workbook());
  // A folder in the table's place lets reading and building succeed, so the failure comes at the
  // last step, the replacement.
  std::filesystem::create_directories(output);  // a folder where the table should go
  std::string error;
  EXPECT_FALSE(Import(folder.File("Language.xlsx"), error));
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(output));
  // By then the partial file may already have been written, so this failure path has to clean it
  // up.
  EXPECT_FALSE(std::filesystem::exists(output + ".partial"));
}

TEST(CsvReaderTest, QuotedFieldsFollowRfc4180) {
  std::string error;
  // The input starts with a UTF-8 byte order mark, which must not stick to "Key". It also has a
  // comma, doubled quotes and a line break inside quotes, a trailing comma, and a last row without
  // a line end.
  auto sheet = CsvReader::Parse(
      "\xEF\xBB\xBF"
      "Key,ID\r\n"
      "\"Hello, world\",\"Say \"\"hi\"\"\"\r\n"
      "\"Two\nlines\",plain,\r\n"
      "last,\"\"",
      error);
  ASSERT_TRUE(sheet) << error;
  ASSERT_EQ(sheet->rows.size(), 4u);
  EXPECT_EQ(sheet->rows[0], (std::vector<std::string>{"Key", "ID"}));
  EXPECT_EQ(sheet->rows[1], (std::vector<std::string>{"Hello, world", "Say \"hi\""}));
  // The trailing comma makes a third, empty field. This is the widest row and sets columnNum to 3;
  // the shorter rows are not padded.
  EXPECT_EQ(sheet->rows[2], (std::vector<std::string>{"Two\nlines", "plain", ""}));
  EXPECT_EQ(sheet->rows[3], (std::vector<std::string>{"last", ""}));
  EXPECT_EQ(sheet->columnNum, 3);

  // Empty text is a valid sheet without rows, not an error.
  EXPECT_TRUE(CsvReader::Parse("", error)->rows.empty());
  // The final line feed ends row "b" and does not start a third, empty row.
  EXPECT_EQ(CsvReader::Parse("a\nb\n", error)->rows.size(), 2u);
}

TEST(CsvReaderTest, BrokenQuotingNamesTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"a,b\n\"never closed\nstill open", "CSV line 2: a quoted field is never closed"},
      {"a,b\nc,d\"e\n", "CSV line 2: a quote inside a field that is not quoted"},
      {"a\n\"q\"x,b\n", "CSV line 2: text after a closing quote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(CsvReader::Parse(c.text, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(LangImportTest, ACsvTableImportsLikeAWorkbook) {
  // The extension is in capitals and must still select the CSV reader. The quoted text holds a
  // comma, and the last row has only empty fields.
  std::ofstream(folder.File("Language.CSV"), std::ios::binary)
      << "Key,ID,PT\n\"Watch * videos to apply directly without waiting\",\"Tonton * video, "
         "langsung\",Assista\n,,\n";
  std::string error;
  ASSERT_TRUE(Import(folder.File("Language.CSV"), error)) << error;
  auto table = ToolUtil::LanguageTable::Parse(ReadText(output), "imported");
  // Three rows are read; the header and the row of empty fields are left out.
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0][1], "Tonton * video, langsung");
  EXPECT_EQ(table[0][2], "Assista");
  // The three CSV columns are filled up to the full 18 languages.
  EXPECT_EQ(table[0].size(), 18u);

  // The open quote already fails the read, so the table written above keeps its one row.
  std::ofstream(folder.File("bad.csv"), std::ios::binary) << "Key\n\"open";
  EXPECT_FALSE(Import(folder.File("bad.csv"), error));
  EXPECT_EQ(ToolUtil::LanguageTable::Parse(ReadText(output), "imported").size(), 1u);  // untouched
}

}  // namespace
