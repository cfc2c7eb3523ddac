/*
 * Checks which language a country code picks and that the names, captions and numeric values of
 * the languages line up. Every code gets an answer: one that is not listed gives English with its
 * own log text. The numeric values matter beyond this test, because the language preference stores
 * the number and the columns of the language table follow the same order.
 */
#include "util/localization/country_language.h"

#include <gtest/gtest.h>

#include "util/localization/language_names.h"

namespace {

using ToolUtil::CountryLanguage;
using ToolUtil::LanguageNames;
using ToolUtil::LanguageType;

TEST(CountryLanguageTest, CountryCodesMapExactlyAndEverythingElseIsEnglish) {
  struct Case {
    const char* country;
    LanguageType language;
    const char* logText;
  };
  // "US" and an unknown code both give English; only the log text tells them apart. The country ID
  // leads to the value IDN (13), not to ID (1), and BR and PT share one language.
  const Case cases[] = {
      {"US", LanguageType::En, "美国"},
      {"ID", LanguageType::IDN, "印尼"},
      {"BR", LanguageType::PT, "巴西"},
      {"PT", LanguageType::PT, "葡萄牙"},
      {"JP", LanguageType::JP, "日本"},
      {"TH", LanguageType::Thai, "泰国"},
      {"RU", LanguageType::Ru, "俄罗斯"},
      {"VN", LanguageType::Vi, "越南"},
      {"PH", LanguageType::Phi, "菲律宾"},
      {"DE", LanguageType::De, "德国"},
      {"ES", LanguageType::Es, "西班牙"},
      {"FR", LanguageType::Fr, "法国"},
      {"TW", LanguageType::TW, "台湾"},
      {"KR", LanguageType::Kr, "韩国"},
      // Case-sensitive, no partial matches, and the languages that are never picked automatically.
      {"br", LanguageType::En, "默认"},
      {"id", LanguageType::En, "默认"},
      {"Jp", LanguageType::En, "默认"},
      {"", LanguageType::En, "默认"},
      {"BRA", LanguageType::En, "默认"},
      {"B", LanguageType::En, "默认"},
      {"MY", LanguageType::En, "默认"},
      {"CN", LanguageType::En, "默认"},
      {"TR", LanguageType::En, "默认"},
      {"SA", LanguageType::En, "默认"},
      {"GB", LanguageType::En, "默认"},
      {" US", LanguageType::En, "默认"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.country);
    auto choice = CountryLanguage::FromCountry(c.country);
    EXPECT_EQ(choice.language, c.language);
    EXPECT_EQ(choice.logText, c.logText);
  }
}

TEST(LanguageNamesTest, NamesCaptionsAndValuesAgree) {
  const char* names[] = {"En", "ID",  "PT", "JP", "Thai", "Ru", "My", "Vi", "Ar",
                         "Tr", "Phi", "CN", "De", "IDN",  "Es", "Fr", "TW", "Kr"};
  // Each language by its own name; both Indonesian values read the same.
  const char* captions[] = {"English",  "Bahasa Indonesia", "Português",  "日本語",           "ไทย",
                            "Русский",  "Bahasa Melayu",    "Tiếng Việt", "العربية",          "Türkçe",
                            "Filipino", "简体中文",         "Deutsch",    "Bahasa Indonesia", "Español",
                            "Français", "繁體中文",         "한국어"};
  // The value is the index into both arrays, so a new language needs an entry in each at the
  // position of its value.
  for (int value = 0; value < LanguageNames::kCount; ++value) {
    SCOPED_TRACE(value);
    auto language = LanguageNames::FromValue(value);
    ASSERT_TRUE(language.has_value());
    EXPECT_EQ(static_cast<int>(*language), value);
    EXPECT_EQ(LanguageNames::Name(*language), names[value]);
    EXPECT_EQ(LanguageNames::Caption(*language), captions[value]);
  }
  EXPECT_TRUE(LanguageNames::RightToLeft(ToolUtil::LanguageType::Ar));
  EXPECT_FALSE(LanguageNames::RightToLeft(ToolUtil::LanguageType::En));
  // Values run from 0 to 17; the nearest number on either side must give nothing, as a stored
  // number may be out of range.
  EXPECT_FALSE(LanguageNames::FromValue(-1).has_value());
  EXPECT_FALSE(LanguageNames::FromValue(18).has_value());
}

}  // namespace
