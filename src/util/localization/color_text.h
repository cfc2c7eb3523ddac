#pragma once
// A language colour group of a screen: texts, outlines and images that take one colour per language.
// Ten languages have a colour of their own; every other language takes the En colour.
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/image.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/text.h"
#include "util/localization/language_type.h"
#include "util/localization/outline.h"

namespace Velnora::ToolUtil {

struct ColorText {
  std::vector<platform::WeakRef<platform::Text>> Texts;
  std::vector<platform::WeakRef<Outline>> Outlines;
  std::vector<platform::WeakRef<platform::Image>> Images;

  platform::Color En;
  platform::Color PT;
  platform::Color Ru;
  platform::Color Phi;
  platform::Color JP;
  platform::Color De;
  platform::Color IDN;
  platform::Color Vi;
  platform::Color TW;
  platform::Color Kr;

  platform::Color ColorFor(::ToolUtil::LanguageType language) const;
  // Sets the colour of every text, outline effect and image of the group that still exists.
  void Recolour(::ToolUtil::LanguageType language) const;
};

}  // namespace Velnora::ToolUtil
