#pragma once
// The localization component of a screen. When it is created it settles the language (the stored
// choice, or at the very first start the device's country); when it starts, and again on every
// "AmendInitLanguageTool", it localizes the objects below it by their names (localized_name.h), the
// extra objects in _amendTargets, and recolours its language colour groups. On an object with no
// children and no extra targets it localizes every object of the loaded scenes instead.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "util/localization/color_text.h"
#include "util/localization/language_type.h"
#include "util/message_center.h"

namespace platform {
class Node;
}

namespace Velnora::ToolUtil {

class LanguageTool : public platform::Behaviour {
 public:
  // Answers the device's two-letter country code ("" when unknown).
  using CountryCodeSource = std::function<std::string()>;
  // Start-up hands in the advert facade's getCountry; until then the native plugin is asked.
  static void SetCountryCodeSource(CountryCodeSource source);

  // The language this component settled at its creation.
  ::ToolUtil::LanguageType LanguageType = ::ToolUtil::LanguageType::En;
  std::vector<platform::NodeRef> _amendTargets;
  std::vector<ColorText> _colorTexts;

  // Localizes one object by its name: its text and its image, whichever it has.
  static void AmendObject(platform::Node* node);
  // Re-applies texts, images and colours now.
  void ApplyLanguage();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void AmendInitLanguageTool(const MessageEntity* entity);
  void SettleLanguage();

  DelMessageDelivery _languageChanged;
};

}  // namespace Velnora::ToolUtil
