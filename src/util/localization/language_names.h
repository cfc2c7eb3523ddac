#pragma once
// The names and drop-down captions of the interface languages, and the checked way from a stored
// number back to a language.
#include <optional>
#include <string_view>
#include <vector>

#include "util/localization/language_type.h"

namespace ToolUtil {

class LanguageNames {
 public:
  static constexpr int kCount = 18;

  // The enumeration name ("En", "PT", ...): the log text and the image folder of the language.
  static std::string_view Name(LanguageType language);
  // The drop-down caption: the language's own name ("English", "Português", "العربية", ...).
  static std::string_view Caption(LanguageType language);
  // The languages the drop-down offers, in value order. ID is left out: IDN carries the same
  // Indonesian texts and is the one a first start picks.
  static const std::vector<LanguageType>& Listed();
  // The listed language that stands for `language` (IDN for ID, else itself).
  static LanguageType Listed(LanguageType language);
  // Read from right to left: its screens are laid out mirrored.
  static bool RightToLeft(LanguageType language);
  // The language with that value, or nothing outside 0 to 17.
  static std::optional<LanguageType> FromValue(int value);
};

}  // namespace ToolUtil
