#pragma once
// The device's country as the desktop knows it: the territory of the user's locale.
#include <string>

namespace platform {

class LocaleCountry {
 public:
  // "pt_BR.UTF-8" -> "BR", "de-AT" -> "AT"; "" for "C", "POSIX", "en", "es_419" and anything else
  // without a two-letter territory.
  static std::string FromLocale(const std::string& locale);
  // From the first non-empty of LC_ALL, LC_MESSAGES, LANG (the order the C library reads them).
  static std::string FromEnvironment();
  // ISO 3166 alpha-3 of an alpha-2 code ("BR" -> "BRA"); "" when unknown.
  static std::string Iso3Of(const std::string& alpha2);
};

}  // namespace platform
