#pragma once
// The language a first start picks from the device's country code: an exact, case-sensitive match
// of the two-letter code; anything else is English. Indonesia maps to IDN (not ID); ID, My, Ar, Tr
// and CN are never picked this way.
#include <string_view>

#include "util/localization/language_type.h"

namespace ToolUtil {

class CountryLanguage {
 public:
  struct Choice {
    LanguageType language;
    std::string_view logText;  // the debug line written for the choice
  };

  static Choice FromCountry(std::string_view countryCode);
};

}  // namespace ToolUtil
