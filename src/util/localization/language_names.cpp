#include "util/localization/language_names.h"

#include <array>
#include <vector>

namespace ToolUtil {

namespace {

struct Entry {
  std::string_view name;
  std::string_view caption;
};

// In value order.
constexpr std::array<Entry, LanguageNames::kCount> kEntries{{
    {"En", "English"},
    {"ID", "Bahasa Indonesia"},
    {"PT", "Português"},
    {"JP", "日本語"},
    {"Thai", "ไทย"},
    {"Ru", "Русский"},
    {"My", "Bahasa Melayu"},
    {"Vi", "Tiếng Việt"},
    {"Ar", "العربية"},
    {"Tr", "Türkçe"},
    {"Phi", "Filipino"},
    {"CN", "简体中文"},
    {"De", "Deutsch"},
    {"IDN", "Bahasa Indonesia"},
    {"Es", "Español"},
    {"Fr", "Français"},
    {"TW", "繁體中文"},
    {"Kr", "한국어"},
}};

const Entry& EntryOf(LanguageType language) {
  auto index = static_cast<int>(language);
  // A value outside the table reads as entry 0, En, whereas FromValue reports it as absent.
  return kEntries[index >= 0 && index < LanguageNames::kCount ? index : 0];
}

}  // namespace

// The name is also the folder in the image paths, as in "Imgs/Ar/P1/Bg_001".
std::string_view LanguageNames::Name(LanguageType language) { return EntryOf(language).name; }

std::string_view LanguageNames::Caption(LanguageType language) { return EntryOf(language).caption; }

const std::vector<LanguageType>& LanguageNames::Listed() {
  static const std::vector<LanguageType> listed = [] {
    std::vector<LanguageType> languages;
    for (int value = 0; value < kCount; ++value)
      if (value != static_cast<int>(LanguageType::ID)) languages.push_back(static_cast<LanguageType>(value));
    return languages;
  }();
  return listed;
}

LanguageType LanguageNames::Listed(LanguageType language) {
  return language == LanguageType::ID ? LanguageType::IDN : language;
}

bool LanguageNames::RightToLeft(LanguageType language) { return language == LanguageType::Ar; }

std::optional<LanguageType> LanguageNames::FromValue(int value) {
  if (value < 0 || value >= kCount) return std::nullopt;
  return static_cast<LanguageType>(value);
}

}  // namespace ToolUtil
