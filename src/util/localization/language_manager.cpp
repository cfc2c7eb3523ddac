/*
 * Answers text and image lookups for the current language. The table is indexed by key, and the
 * language value picks the column within a row or the folder of an image. LanguageKey is the state
 * the lookups share; they never read the preferences themselves, so a stored language reaches them
 * only after LanguageType has been called, or SetLanguage in its place. A change is stored first
 * and then announced to the listeners.
 */
#include "util/localization/language_manager.h"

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
  const platform::TextAsset* table = platform::Resources::TextAsset(kTableAsset);
  if (!table) {
    platform::Log::Error(std::string("LanguageManager: no language table \"") + kTableAsset +
                         "\"; every key shows itself");
    // The index stays empty, so GetTextByKey finds nothing and returns its argument.
    return;
  }
  LoadTable(table->text, kTableAsset);
}

void LanguageManager::LoadTable(std::string_view jsonText, std::string_view sourceName) {
  DicLanguageManager.clear();
  for (auto& row : LanguageTable::Parse(jsonText, sourceName)) {
    // Copied before the row is moved, because the key lives inside the row. Each row needs at
    // least one cell, as front() on an empty row is undefined.
    std::string key = row.front();
    // try_emplace leaves an existing entry alone, which is what makes the first row win.
    DicLanguageManager.try_emplace(std::move(key), std::move(row));
  }
}

::ToolUtil::LanguageType LanguageManager::LanguageType() {
  auto& prefs = platform::Prefs();
  // Without a stored choice LanguageKey stays as it is, and nothing is written to the preferences.
  if (!prefs.HasKey(kLanguagePrefKey)) return LanguageKey;
  int stored = prefs.GetInt(kLanguagePrefKey);
  if (auto language = LanguageNames::FromValue(stored)) {
    LanguageKey = *language;
  } else {
    platform::Log::Warn("LanguageManager: stored language " + std::to_string(stored) +
                        " is unknown; using En");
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
  // The member and the preference must both be set before the message goes out: the language
  // drop-down answers it by calling LanguageType, which reads the preference and would bring back
  // the old language.
  LanguageKey = language;
  Debug().Log(LanguageNames::Name(language));
  platform::Prefs().SetInt(kLanguagePrefKey, static_cast<int>(language));
  Velnora::ToolUtil::MessageCenter::DispatchMessage(kLanguageChangedMessage);
}

std::string LanguageManager::GetTextByKey(const std::string& key) const {
  auto found = DicLanguageManager.find(key);
  if (found == DicLanguageManager.end()) return key;
  const auto& row = found->second;
  // The language value is the column index, so PT, with value 2, reads row[2]. Column 0 also holds
  // the key, so En shows the key itself.
  auto column = static_cast<size_t>(LanguageKey);
  // A row without a column for the current language reads like an empty text.
  if (column < row.size() && !row[column].empty()) return row[column];
  Debug().Log("-----------LanguageManager--------------------------");
  Debug().Log(key + " = null !!!!!!!!!!!!!!!!!!!!!!");
  Debug().Log("-----------LanguageManager--------------------------");
  return key;
}

std::string LanguageManager::GetTextByKey(const std::string& key, std::string_view value) const {
  // An unknown key comes back as its own text, so a star inside the key is filled in too.
  std::string text = GetTextByKey(key);
  size_t star = text.find('*');
  if (star == std::string::npos) {
    Debug().Log("-----------------------------LanguageManager--------------------------");
    Debug().Log(key + " * null !!!!!!!!!!!!!!!!!!!!!!" + text);
    return key;
  }
  size_t afterStar = star + 1;
  size_t nextStar = text.find('*', afterStar);
  std::string result = text.substr(0, star);
  result.append(value);
  // For "a*b*c" and "X", star is 1 and nextStar is 3, so one character is appended after the value
  // and the result is "aXb". With a single star the whole rest is kept.
  result.append(text, afterStar, nextStar == std::string::npos ? std::string::npos : nextStar - afterStar);
  return result;
}

const platform::Sprite* LanguageManager::GetImgByKey(const std::string& key) const {
  std::string localized = "Imgs/" + std::string(LanguageNames::Name(LanguageKey)) + "/" + key;
  // Has to run before HasSprite, as it may register the picture at this moment.
  Velnora::ToolUtil::LanguageImages::Ensure(localized);
  if (platform::Resources::HasSprite(localized)) return platform::Resources::Sprite(localized);
  // The English set is the fall-back; a missing one is logged once by the resources.
  std::string english = "Imgs/En/" + key;
  Velnora::ToolUtil::LanguageImages::Ensure(english);
  return platform::Resources::Sprite(english);
}

}  // namespace ToolUtil
