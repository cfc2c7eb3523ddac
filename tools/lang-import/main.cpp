// lang-import: turns the language spreadsheet into the table the game loads.
//   lang-import LanguageConfig.xlsx                 writes data/DataAssets/LanguageConfig.json
//   lang-import table.csv -o /tmp/LanguageConfig.json
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "excel_config.h"
#include "excel_tool.h"
#include "platform/cli/command_line.h"
#include "platform/core/log.h"

namespace {

// MC_DATA_DIR wins over the built-in folder, but when set to an empty text it counts as unset;
// otherwise the path would begin at the root. OutputFolder and OutputName are joined without a
// separator, so the slash between them has to be part of one of them.
std::string DefaultOutput() {
  const char* dataDir = std::getenv("MC_DATA_DIR");
  std::string folder = dataDir && *dataDir ? dataDir : MC_PROJECT_DATA_DIR;
  return folder + "/" + langimport::ExcelConfig::OutputFolder + langimport::ExcelConfig::OutputName;
}

int Run(int argc, char** argv) {
  platform::CommandLine app{
      "Imports the language spreadsheet (the first sheet of an .xlsx workbook, or a CSV "
      "file) into the language table of the game."};
  std::string input;
  std::string output = DefaultOutput();
  bool verbose = false;
  app.add_option("input", input, "the .xlsx workbook or .csv file")->required();
  app.add_option("-o,--out", output, "the table to write")->capture_default_str();
  app.add_flag("-v,--verbose", verbose, "log every cell");
  if (int code = app.Parse(argc, argv); code >= 0) return code;

  platform::Log::SetStderr(verbose);
  platform::Log::SetStderrLevel(platform::LogLevel::Debug);  // the cells are debug lines
  std::string error;
  auto table = langimport::ExcelTool::CreateItemArrayWithExcel(input, error);
  if (!table || !table->WriteFile(output, error)) {
    std::cerr << "lang-import: " << error << "; nothing written\n";
    return 1;
  }
  std::cout << "lang-import: " << table->_dataArray.size() << " rows written to " << output << "\n";
  return 0;
}

}  // namespace

// A failure nobody expected (memory, a library's own exception) still ends with a message and status 1.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "lang-import: " << e.what() << "; nothing written\n";
  } catch (...) {
    std::cerr << "lang-import: unknown failure; nothing written\n";
  }
  return 1;
}
