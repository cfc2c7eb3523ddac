#pragma once
// The access point the rest of the code uses for localized texts and images; forwards to the
// localization manager.
#include <string>
#include <string_view>

#include "util/singleton.h"

namespace platform {
struct Sprite;
}

namespace Velnora::ToolUtil {

class LanguageMgr : public Singleton<LanguageMgr> {
 public:
  std::string GetValueToKey(const std::string& key) const;
  // The text of `key` with `value` at its "*".
  std::string GetValueToKey(const std::string& key, std::string_view value) const;
  std::string GetValueToKey(const std::string& key, int value) const;
  // The localized image `name` (the English one when the language has none), or null.
  const platform::Sprite* GetImg(const std::string& name) const;
};

}  // namespace Velnora::ToolUtil
