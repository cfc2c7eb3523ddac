#pragma once
// The naming convention of localized objects. An object whose name holds "-" is localized by the
// "tag" after the first "-" (up to a second "-", if any):
//   Title-Start        text = the text of key "Start"
//   Title-Win=3        text = the text of key "Win" with "3" at its "*"
//   Logo-Banner        image = the localized image "Banner"
//   Logo-Banner#1      image = the localized image "Banner", resized to the picture's own size
// Names without "-", or with nothing after it, are left alone.
#include <optional>
#include <string>
#include <string_view>

namespace Velnora::ToolUtil {

struct LocalizedName {
  std::string tag;  // empty: the object is not localized

  std::string textKey;
  std::optional<std::string> textValue;  // the insertion after "=", when there is one

  std::string imageName;
  bool nativeSize = false;  // the tag had a "#"

  bool Localized() const { return !tag.empty(); }

  static LocalizedName Parse(std::string_view objectName);
};

}  // namespace Velnora::ToolUtil
