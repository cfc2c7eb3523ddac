/*
 * Turns the rows held in memory into JSON text and puts that text on disk. WriteFile first has
 * ToJson build the whole document in memory, so a row that cannot be encoded fails before a folder
 * or file is touched. The bytes then go to a neighbouring file, which takes the target's name as
 * the last step.
 */
#include "excel_manager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace langimport {

namespace fs = std::filesystem;

bool ExcelManager::ToJson(std::string& json, std::string& error) const {
  json = "[\n";
  for (size_t index = 0; index < _dataArray.size(); ++index) {
    try {
      json += "  " + nlohmann::json(_dataArray[index].Items).dump();
    } catch (const nlohmann::json::exception&) {
      error = "row " + std::to_string(index + 1) + " of the table holds text that is not valid UTF-8";
      return false;
    }
    // JSON allows no comma after the last element: with 3 rows, indexes 0 and 1 get one and index
    // 2 does not.
    json += index + 1 < _dataArray.size() ? ",\n" : "\n";
  }
  json += "]\n";
  return true;
}

bool ExcelManager::WriteFile(const std::string& path, std::string& error) const {
  std::string json;
  if (!ToJson(json, error)) return false;

  fs::path target(path);
  std::error_code fsError;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), fsError);
  if (fsError) {
    error = "cannot create the folder of " + path + ": " + fsError.message();
    return false;
  }
  fs::path partial = target;
  // Appended to the full name, so the file sits in the target's own folder and the rename stays
  // within one file system.
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << json;
    out.flush();
    if (!out) {
      error = "cannot write " + partial.string();
      out.close();
      fs::remove(partial, fsError);
      return false;
    }
  }
  fs::rename(partial, target, fsError);
  if (fsError) {
    error = "cannot replace " + path + ": " + fsError.message();
    fs::remove(partial, fsError);
    return false;
  }
  return true;
}

}  // namespace langimport
