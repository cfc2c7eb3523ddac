#pragma once
// The localization manager: the language table, indexed by key, and the current language. A
// persistent single instance; the table is read once, when the manager is made.
//
// Lookups: a key that is not in the table shows itself; a known key whose text for the current
// language is empty (or missing because the row is short) shows the key, with three debug lines.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/localization/language_type.h"
#include "util/singleton_mono.h"

namespace platform {
struct Sprite;
}

namespace ToolUtil {

class LanguageManager : public Velnora::ToolUtil::SingletonMono<LanguageManager> {
 public:
  static constexpr const char* kLanguagePrefKey = "AmendInitLanguageType";
  static constexpr const char* kTableAsset = "DataAssets/LanguageConfig";
  // The English shown for keys whose own wording is not what a player should read: a JSON object
  // from key to text. The keys stay the lookup keys; only the English column changes.
  static constexpr const char* kEnglishCopyAsset = "DataAssets/EnglishCopy";
  // Sent after every language change, without payload: localized screens re-apply their texts.
  static constexpr const char* kLanguageChangedMessage = "AmendInitLanguageTool";

  // Key (exact match) to its row; the first row with a key wins.
  std::unordered_map<std::string, std::vector<std::string>> DicLanguageManager;
  ::ToolUtil::LanguageType LanguageKey = ::ToolUtil::LanguageType::En;
  // Key to the English shown instead of the key itself.
  std::unordered_map<std::string, std::string> EnglishCopy;

  // The stored language when there is one (read into LanguageKey; a stored value outside the
  // languages reads as En), else LanguageKey.
  ::ToolUtil::LanguageType LanguageType();
  // Sets, logs and stores the language, then sends "AmendInitLanguageTool".
  void SetLanguage(::ToolUtil::LanguageType language);

  std::string GetTextByKey(const std::string& key) const;
  // The text of `key` with `value` at its "*" (text before the first star, value, text up to the
  // second star). A text without "*" answers the key, with two debug lines.
  std::string GetTextByKey(const std::string& key, std::string_view value) const;
  // "Imgs/<language name>/<key>", else "Imgs/En/<key>", else null.
  const platform::Sprite* GetImgByKey(const std::string& key) const;

  // Replaces the table with the rows of `jsonText` (the manager loads its asset itself when made).
  void LoadTable(std::string_view jsonText, std::string_view sourceName);
  // Replaces the English copy with the entries of `jsonText`; a broken text is logged and leaves none.
  void LoadEnglishCopy(std::string_view jsonText, std::string_view sourceName);

 protected:
  void Awake() override;
};

}  // namespace ToolUtil
