#pragma once
// The names and drop-down captions of the interface languages, and the checked way from a stored
// number back to a language.
#include <optional>
#include <string_view>

#include "util/localization/language_type.h"

namespace ToolUtil {

class LanguageNames {
 public:
  static constexpr int kCount = 18;

  // The enumeration name ("En", "PT", ...): the log text and the image folder of the language.
  static std::string_view Name(LanguageType language);
  // The drop-down caption ("English", "Portugal", ...).
  static std::string_view Caption(LanguageType language);
  // The language with that value, or nothing outside 0 to 17.
  static std::optional<LanguageType> FromValue(int value);
};

}  // namespace ToolUtil
