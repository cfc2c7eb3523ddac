#pragma once
// The files of the project's data folder as engine text assets, named by their path below the folder
// without the extension: data/DataAssets/LanguageConfig.json is "DataAssets/LanguageConfig".
#include <string>

namespace platform {

class DataAssets {
 public:
  // Registers every regular file below `dataFolder` (hidden ones skipped) and answers how many.
  // A missing folder or an unreadable file is logged; the other files are still registered. When two
  // files differ only by extension, the first in path order wins and the other is logged.
  static int RegisterFolder(const std::string& dataFolder);
  // $MC_DATA_DIR, else $MC_SOURCE_DIR/data, else the data folder of the source tree the program was
  // built from.
  static std::string DefaultFolder();
};

}  // namespace platform
