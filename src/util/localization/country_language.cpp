/*
 * Looks a country code up in a small constant table and falls back to a default row. The table is
 * scanned from the top, so the first match decides.
 */
#include "util/localization/country_language.h"

#include <array>

namespace ToolUtil {

namespace {

struct Row {
  std::string_view country;
  CountryLanguage::Choice choice;
};

// Several countries may share a language, as BR and PT do. The texts are literals, so the views in
// a returned choice stay valid.
constexpr std::array<Row, 14> kRows{{
    {"US", {LanguageType::En, "美国"}},
    {"ID", {LanguageType::IDN, "印尼"}},
    {"BR", {LanguageType::PT, "巴西"}},
    {"PT", {LanguageType::PT, "葡萄牙"}},
    {"JP", {LanguageType::JP, "日本"}},
    {"TH", {LanguageType::Thai, "泰国"}},
    {"RU", {LanguageType::Ru, "俄罗斯"}},
    {"VN", {LanguageType::Vi, "越南"}},
    {"PH", {LanguageType::Phi, "菲律宾"}},
    {"DE", {LanguageType::De, "德国"}},
    {"ES", {LanguageType::Es, "西班牙"}},
    {"FR", {LanguageType::Fr, "法国"}},
    {"TW", {LanguageType::TW, "台湾"}},
    {"KR", {LanguageType::Kr, "韩国"}},
}};

constexpr CountryLanguage::Choice kDefault{LanguageType::En, "默认"};

}  // namespace

CountryLanguage::Choice CountryLanguage::FromCountry(std::string_view countryCode) {
  for (const Row& row : kRows)
    if (row.country == countryCode) return row.choice;
  // An empty code or a lower-case "us" also ends here.
  return kDefault;
}

}  // namespace ToolUtil
