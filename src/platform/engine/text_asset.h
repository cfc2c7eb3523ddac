#pragma once
// A text resource (the language table "DataAssets/LanguageConfig", JSON configurations, ...).
#include <string>

namespace platform {

struct TextAsset {
  std::string name;
  std::string text;
};

}  // namespace platform
