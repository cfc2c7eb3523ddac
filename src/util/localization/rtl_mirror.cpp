#include "util/localization/rtl_mirror.h"

#include "platform/engine/node.h"
#include "platform/store/preference_store.h"
#include "util/localization/language_manager.h"
#include "util/localization/language_names.h"

namespace Velnora::ToolUtil {

using ::ToolUtil::LanguageManager;
using ::ToolUtil::LanguageNames;

void RtlMirror::Awake() {
  _languageChanged = DelMessageDelivery::Of(this, &RtlMirror::OnLanguageChanged);
  MessageCenter::AddMsgListener(LanguageManager::kLanguageChangedMessage, _languageChanged);
  Apply();
}

void RtlMirror::OnDestroy() {
  MessageCenter::RemoveMsgListener(LanguageManager::kLanguageChangedMessage, _languageChanged);
}

void RtlMirror::OnLanguageChanged(const MessageEntity*) { Apply(); }

void RtlMirror::Apply() {
  platform::Node* self = node();
  if (!self) return;
  // A second mirror inside a mirrored screen would turn it back.
  for (const platform::Node* up = self->Parent(); up; up = up->Parent()) {
    if (up->GetComponent<RtlMirror>()) {
      self->mirrored = false;
      return;
    }
  }
  // The stored choice is the current language (every change stores it); reading it makes no manager,
  // so a screen built before the language table is loaded mirrors all the same.
  auto& prefs = platform::Prefs();
  const auto language = prefs.HasKey(LanguageManager::kLanguagePrefKey)
                            ? LanguageNames::FromValue(prefs.GetInt(LanguageManager::kLanguagePrefKey))
                            : std::nullopt;
  self->mirrored = language && LanguageNames::RightToLeft(*language);
}

}  // namespace Velnora::ToolUtil
