/*
 * Turns keys into texts and pictures for the current language. Awake loads the optional English
 * copy and the table, SetLanguage stores a choice and announces it, and LanguageType reads the
 * stored choice back into LanguageKey. The text and picture lookups use LanguageKey as it stands
 * and do not read the preference, so a stored language takes effect on them only after
 * LanguageType or SetLanguage has run.
 */
#include "util/localization/language_manager.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_guard.h"
#include "platform/core/log.h"
#include "platform/engine/resources.h"
#include "platform/store/preference_store.h"
#include "util/localization/language_images.h"
#include "util/localization/language_names.h"
#include "util/localization/language_table.h"
#include "util/log_utility.h"
#include "util/message_center.h"

namespace ToolUtil {

namespace {

const Velnora::LogUtility& Debug() { return Velnora::LogUtility::instance; }

}  // namespace

void LanguageManager::Awake() {
  // A missing English copy is passed over silently, while a missing table is an error.
  if (const platform::TextAsset* copy = platform::Resources::TextAsset(kEnglishCopyAsset))
    LoadEnglishCopy(copy->text, kEnglishCopyAsset);
  const platform::TextAsset* table = platform::Resources::TextAsset(kTableAsset);
  if (!table) {
    platform::Log::Error(std::string("LanguageManager: no language table \"") + kTableAsset +
                         "\"; every key shows itself");
    return;
  }
  LoadTable(table->text, kTableAsset);
}

void LanguageManager::LoadTable(std::string_view jsonText, std::string_view sourceName) {
  DicLanguageManager.clear();
  for (auto& row : LanguageTable::Parse(jsonText, sourceName)) {
    // The key is copied out first because it lives inside the row that is moved next. try_emplace
    // leaves an existing entry alone, so a later row with the same key is dropped.
    std::string key = row.front();
    DicLanguageManager.try_emplace(std::move(key), std::move(row));
  }
}

void LanguageManager::LoadEnglishCopy(std::string_view jsonText, std::string_view sourceName) {
  // Cleared before the checks, so a refused text leaves no entries from an earlier load.
  EnglishCopy.clear();
  if (std::string why = platform::JsonGuard::Check(jsonText); !why.empty()) {
    platform::Log::Error("LanguageManager: " + std::string(sourceName) + " is refused: " + why);
    return;
  }
  // The false argument turns parse exceptions off; a syntax error gives a discarded value, which
  // the next check catches.
  nlohmann::json document = nlohmann::json::parse(jsonText, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    platform::Log::Error("LanguageManager: " + std::string(sourceName) + " is not a JSON object of texts");
    return;
  }
  for (const auto& [key, text] : document.items()) {
    // An empty string is skipped with the same warning as a non-string, and the remaining entries
    // still load.
    if (text.is_string() && !text.get<std::string>().empty())
      EnglishCopy[key] = text.get<std::string>();
    else
      platform::Log::Warn("LanguageManager: " + std::string(sourceName) + " entry \"" + key +
                          "\" is not a text; skipped");
  }
}

::ToolUtil::LanguageType LanguageManager::LanguageType() {
  auto& prefs = platform::Prefs();
  if (!prefs.HasKey(kLanguagePrefKey)) return LanguageKey;
  int stored = prefs.GetInt(kLanguagePrefKey);
  if (auto language = LanguageNames::FromValue(stored)) {
    LanguageKey = *language;
  } else {
    platform::Log::Warn("LanguageManager: stored language " + std::to_string(stored) +
                        " is unknown; using En");
    // Only the member is corrected, not the preference, so the warning returns on each call until
    // SetLanguage stores a known value.
    LanguageKey = ::ToolUtil::LanguageType::En;
  }
  return LanguageKey;
}

void LanguageManager::SetLanguage(::ToolUtil::LanguageType language) {
  if (!LanguageNames::FromValue(static_cast<int>(language))) {
    platform::Log::Warn("LanguageManager: unknown language " + std::to_string(static_cast<int>(language)) +
                        "; using En");
    language = ::ToolUtil::LanguageType::En;
  }
  LanguageKey = language;
  Debug().Log(LanguageNames::Name(language));
  // The preference must be written before the message goes out: listeners such as the language
  // drop-down call LanguageType, which would otherwise read the old value and put it back into
  // LanguageKey.
  platform::Prefs().SetInt(kLanguagePrefKey, static_cast<int>(language));
  Velnora::ToolUtil::MessageCenter::DispatchMessage(kLanguageChangedMessage);
}

std::string LanguageManager::GetTextByKey(const std::string& key) const {
  auto found = DicLanguageManager.find(key);
  // This comes before the English copy is consulted, so a copy entry has no effect unless its key
  // is also in the table.
  if (found == DicLanguageManager.end()) return key;
  const auto& row = found->second;
  // The numeric value of the language is the column index, and cell 0 is the key itself, so the
  // enum values and the table's column order must stay in step.
  auto column = static_cast<size_t>(LanguageKey);
  if (LanguageKey == ::ToolUtil::LanguageType::En) {
    if (auto copy = EnglishCopy.find(key); copy != EnglishCopy.end()) return copy->second;
  }
  // A row without a column for the current language reads like an empty text.
  if (column < row.size() && !row[column].empty()) return row[column];
  Debug().Log("-----------LanguageManager--------------------------");
  Debug().Log(key + " = null !!!!!!!!!!!!!!!!!!!!!!");
  Debug().Log("-----------LanguageManager--------------------------");
  return key;
}

std::string LanguageManager::GetTextByKey(const std::string& key, std::string_view value) const {
  std::string text = GetTextByKey(key);
  size_t star = text.find('*');
  if (star == std::string::npos) {
    Debug().Log("-----------------------------LanguageManager--------------------------");
    Debug().Log(key + " * null !!!!!!!!!!!!!!!!!!!!!!" + text);
    return key;
  }
  // For the text "a*b*c" and the value "7", star is 1, afterStar 2 and nextStar 3, so one
  // character is taken after the value and the result is "a7b". With a single star, the whole rest
  // of the text follows the value.
  size_t afterStar = star + 1;
  size_t nextStar = text.find('*', afterStar);
  std::string result = text.substr(0, star);
  result.append(value);
  result.append(text, afterStar, nextStar == std::string::npos ? std::string::npos : nextStar - afterStar);
  return result;
}

const platform::Sprite* LanguageManager::GetImgByKey(const std::string& key) const {
  std::string localized = "Imgs/" + std::string(LanguageNames::Name(LanguageKey)) + "/" + key;
  // Must run before HasSprite, since it may draw and register the picture at this moment;
  // otherwise the first request would fall through to English.
  Velnora::ToolUtil::LanguageImages::Ensure(localized);
  if (platform::Resources::HasSprite(localized)) return platform::Resources::Sprite(localized);
  // The English set is the fall-back; a missing one is logged once by the resources.
  std::string english = "Imgs/En/" + key;
  Velnora::ToolUtil::LanguageImages::Ensure(english);
  return platform::Resources::Sprite(english);
}

}  // namespace ToolUtil
