/*
 * Passes text and image requests to the language manager and keeps no state of its own, so the
 * results follow the manager's current language.
 */
#include "util/localization/language_mgr.h"

#include "util/localization/language_manager.h"
#include "util/log_utility.h"

namespace Velnora::ToolUtil {

std::string LanguageMgr::GetValueToKey(const std::string& key) const {
  return ::ToolUtil::LanguageManager::Instance()->GetTextByKey(key);
}

std::string LanguageMgr::GetValueToKey(const std::string& key, std::string_view value) const {
  return ::ToolUtil::LanguageManager::Instance()->GetTextByKey(key, value);
}

std::string LanguageMgr::GetValueToKey(const std::string& key, int value) const {
  // Plain decimal digits without grouping: 1500 is inserted as "1500".
  return GetValueToKey(key, std::to_string(value));
}

const platform::Sprite* LanguageMgr::GetImg(const std::string& name) const {
  // Logged before the lookup, so names without a picture show up too.
  LogUtility::instance.Log(name);
  return ::ToolUtil::LanguageManager::Instance()->GetImgByKey(name);
}

}  // namespace Velnora::ToolUtil
