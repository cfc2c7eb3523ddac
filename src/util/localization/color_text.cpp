/*
 * Picks one colour for a language and writes it to each live member of the group. The references
 * are weak, so a member that has been destroyed yields null and is skipped.
 */
#include "util/localization/color_text.h"

namespace Velnora::ToolUtil {

platform::Color ColorText::ColorFor(::ToolUtil::LanguageType language) const {
  using ::ToolUtil::LanguageType;
  switch (language) {
    case LanguageType::PT: return PT;
    case LanguageType::JP: return JP;
    case LanguageType::Ru: return Ru;
    case LanguageType::Vi: return Vi;
    case LanguageType::Phi: return Phi;
    case LanguageType::De: return De;
    case LanguageType::IDN: return IDN;
    case LanguageType::TW: return TW;
    case LanguageType::Kr: return Kr;
    // Languages such as Thai, Es or Fr end up here, as does a value outside the enum.
    default: return En;
  }
}

void ColorText::Recolour(::ToolUtil::LanguageType language) const {
  platform::Color colour = ColorFor(language);
  for (const auto& text : Texts)
    if (auto* t = text.Get()) t->color = colour;
  for (const auto& outline : Outlines)
    if (auto* o = outline.Get()) o->effectColor = colour;
  for (const auto& image : Images)
    if (auto* i = image.Get()) i->color = colour;
}

}  // namespace Velnora::ToolUtil
