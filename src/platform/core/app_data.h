#pragma once
// The app's private data folder: the preference store, the cached redeem configuration, logs.
#include <string>

namespace platform {

class AppData {
 public:
  // $XDG_DATA_HOME/mergecubes, else ~/.local/share/mergecubes, unless overridden. Created on first use.
  static const std::string& Folder();
  static void SetFolder(const std::string& folder);
  // Folder() + "/" + name.
  static std::string PathOf(const std::string& name);
  // The package identifier the redeem client reports.
  static const char* PackageName() { return "com.velnora.mergecubes"; }
};

}  // namespace platform
