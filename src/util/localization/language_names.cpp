/*
 * Holds the name and caption of each language in one table indexed by the language value. A new
 * language therefore needs its entry at the position of its value, and kCount has to grow with it.
 */
#include "util/localization/language_names.h"

#include <array>

namespace ToolUtil {

namespace {

struct Entry {
  std::string_view name;
  std::string_view caption;
};

// In value order.
constexpr std::array<Entry, LanguageNames::kCount> kEntries{{
    {"En", "English"},
    {"ID", "ID"},
    {"PT", "Portugal"},
    {"JP", "日本"},
    {"Thai", "ประเทศไทย"},
    {"Ru", "Éguó"},
    {"My", "My"},
    {"Vi", "Việt Nam"},
    {"Ar", "Ar"},
    {"Tr", "Tr"},
    {"Phi", "Pilipinas"},
    {"CN", "CN"},
    {"De", "Deutschland"},
    {"IDN", "Indonesia"},
    {"Es", "España"},
    {"Fr", "France"},
    {"TW", "台灣"},
    {"Kr", "대한민국"},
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

std::optional<LanguageType> LanguageNames::FromValue(int value) {
  if (value < 0 || value >= kCount) return std::nullopt;
  return static_cast<LanguageType>(value);
}

}  // namespace ToolUtil
