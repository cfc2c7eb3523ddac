#pragma once
// The language drop-down of a screen layout: lists the languages by their own names in value order
// (Indonesian once), shows the current language, and sets the language the player picks. It follows changes
// made elsewhere too, so it never shows a stale choice.
#include "platform/engine/behaviour.h"
#include "util/message_center.h"

namespace platform {
class Dropdown;
}

namespace Velnora::ToolUtil {

class LanguageDropdown : public platform::Behaviour {
 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowCurrent(const MessageEntity* entity);
  platform::Dropdown* FindDropdown() const;

  DelMessageDelivery _languageChanged;
};

}  // namespace Velnora::ToolUtil
