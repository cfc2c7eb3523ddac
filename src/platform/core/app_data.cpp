/*
 * Holds one folder path for the whole process, chosen from the environment on first use unless
 * SetFolder came first, and creates the folder whenever the path is set.
 */
#include "platform/core/app_data.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"

namespace platform {
namespace {

std::string& Current() {
  static std::string folder;
  return folder;
}

std::string DefaultFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/mergecubes";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/mergecubes";
  return "./mergecubes-data";
}

void Ensure(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A failure is only logged; the path stays in use, so later file operations must handle their
  // own errors.
  if (error) Log::Error("app data: cannot create " + folder + ": " + error.message());
}

}  // namespace

const std::string& AppData::Folder() {
  if (Current().empty()) {
    Current() = DefaultFolder();
    Ensure(Current());
  }
  return Current();
}

void AppData::SetFolder(const std::string& folder) {
  Current() = folder;
  Ensure(folder);
}

std::string AppData::PathOf(const std::string& name) { return Folder() + "/" + name; }

}  // namespace platform
