/*
 * Loads a folder tree into Resources as named texts. RegisterFolder takes a sorted list of files,
 * derives each name from the path below the root, and passes over files that are hidden,
 * duplicate, too large or unreadable without ending the run. The order of the list matters,
 * because it settles which of two files with the same name is kept.
 */
#include "platform/assets/data_assets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/resources.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Larger files are not text assets of ours; reading them would only cost memory.
constexpr std::uintmax_t kMaxAssetBytes = std::uintmax_t{32} * 1024 * 1024;

// One part with a leading dot is enough, so everything below a hidden folder is hidden too.
// Expects a path relative to the root; a dot folder above the root must not count.
bool Hidden(const fs::path& relative) {
  return std::any_of(relative.begin(), relative.end(),
                     [](const fs::path& part) { return !part.empty() && part.native().front() == '.'; });
}

// Binary mode keeps line endings as they are. `text` is assigned only on success, and an empty
// file counts as a success with empty text.
bool ReadFile(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return false;
  text = std::move(content).str();
  return true;
}

std::vector<fs::path> FilesBelow(const fs::path& root) {
  std::vector<fs::path> files;
  std::error_code error;
  fs::recursive_directory_iterator it(root, error), end;
  // An error ends the walk, but the files found so far are still returned.
  for (; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) files.push_back(it->path());
  }
  if (error) Log::Warn("DataAssets: listing " + root.string() + " stopped: " + error.message());
  // Directory iteration has no fixed order; sorting makes the same duplicate win on each run.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int DataAssets::RegisterFolder(const std::string& dataFolder) {
  fs::path root(dataFolder);
  std::error_code error;
  if (!fs::is_directory(root, error)) {
    Log::Error("DataAssets: no data folder at \"" + dataFolder + "\"");
    return 0;
  }
  std::set<std::string> registered;
  int count = 0;
  for (const fs::path& file : FilesBelow(root)) {
    fs::path relative = file.lexically_relative(root);
    if (relative.empty() || Hidden(relative)) continue;
    // Only the last extension goes: "a/b.tar.gz" becomes "a/b.tar". The generic form uses forward
    // slashes on each platform.
    std::string name = fs::path(relative).replace_extension().generic_string();
    if (registered.count(name)) {
      Log::Warn("DataAssets: " + relative.generic_string() +
                " has the same name as an earlier file; skipped");
      continue;
    }
    std::error_code sizeError;
    std::uintmax_t size = fs::file_size(file, sizeError);
    if (sizeError || size > kMaxAssetBytes) {
      Log::Warn("DataAssets: " + relative.generic_string() + " is unreadable or too large; skipped");
      continue;
    }
    std::string text;
    if (!ReadFile(file, text)) {
      Log::Warn("DataAssets: cannot read " + relative.generic_string());
      continue;
    }
    Resources::RegisterText(name, std::move(text));
    // Noted only after registering, so a file that was too large or unreadable does not block a
    // later one with the same name.
    registered.insert(name);
    ++count;
  }
  Log::Info("DataAssets: " + std::to_string(count) + " files from " + dataFolder);
  return count;
}

std::string DataAssets::DefaultFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* dataDir = std::getenv("MC_DATA_DIR"); dataDir && *dataDir) return dataDir;
  if (const char* sourceDir = std::getenv("MC_SOURCE_DIR"); sourceDir && *sourceDir)
    return std::string(sourceDir) + "/data";
  return MC_PROJECT_DATA_DIR;
}

}  // namespace platform
