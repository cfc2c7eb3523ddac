#pragma once
// Mirrors the layout below its object while the language reads from right to left (Arabic): rows,
// bars and labels change sides as players of those languages expect, each text and picture still
// drawn the right way round. Set when it wakes and again on every "AmendInitLanguageTool". Placed on
// a screen's top object; one below another such object leaves the layout to that one.
#include "platform/engine/behaviour.h"
#include "util/message_center.h"

namespace Velnora::ToolUtil {

class RtlMirror : public platform::Behaviour {
 public:
  // Mirrors the object now if the current language is read from right to left, else unmirrors it.
  void Apply();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnLanguageChanged(const MessageEntity* entity);

  DelMessageDelivery _languageChanged;
};

}  // namespace Velnora::ToolUtil
