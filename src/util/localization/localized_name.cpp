/*
 * Splits an object name into the text key, insertion and picture name that localization looks up.
 */
#include "util/localization/localized_name.h"

namespace Velnora::ToolUtil {

namespace {

// The part of `text` before the first `separator` (all of it when there is none).
std::string_view Before(std::string_view text, char separator) {
  return text.substr(0, text.find(separator));
}

}  // namespace

LocalizedName LocalizedName::Parse(std::string_view objectName) {
  LocalizedName parsed;
  size_t dash = objectName.find('-');
  if (dash == std::string_view::npos) return parsed;
  std::string_view tag = Before(objectName.substr(dash + 1), '-');
  if (tag.empty()) return parsed;
  parsed.tag = std::string(tag);

  // One tag is read both ways: "Win=3" gives textKey "Win" and textValue "3", but imageName
  // "Win=3". "Win=" gives a value that is present but empty.
  size_t equals = tag.find('=');
  if (equals == std::string_view::npos) {
    parsed.textKey = parsed.tag;
  } else {
    parsed.textKey = std::string(tag.substr(0, equals));
    parsed.textValue = std::string(Before(tag.substr(equals + 1), '='));
  }

  size_t hash = tag.find('#');
  parsed.nativeSize = hash != std::string_view::npos;
  // Without a "#", `hash` is npos and substr takes the whole tag.
  parsed.imageName = std::string(tag.substr(0, hash));
  return parsed;
}

}  // namespace Velnora::ToolUtil
