/*
 * Fills the drop-down on its own node with the language captions and keeps its selection in step
 * with the language manager. A pick goes from entry index to SetLanguage, and the change message
 * that follows comes back to ShowCurrent, which selects without notifying, so the loop ends there.
 * An entry's index is its position in LanguageNames::Listed(), so captions and lookups must share
 * that list.
 */
#include "util/localization/language_dropdown.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/dropdown.h"
#include "platform/engine/node.h"
#include "util/localization/language_manager.h"
#include "util/localization/language_names.h"

namespace Velnora::ToolUtil {

using ::ToolUtil::LanguageManager;
using ::ToolUtil::LanguageNames;

platform::Dropdown* LanguageDropdown::FindDropdown() const {
  return node() ? node()->GetComponent<platform::Dropdown>() : nullptr;
}

void LanguageDropdown::Start() {
  platform::Dropdown* dropdown = FindDropdown();
  if (!dropdown) {
    platform::Log::Warn("LanguageDropdown: no drop-down on \"" + (node() ? node()->Name() : std::string()) +
                        "\"");
    return;
  }
  std::vector<std::string> captions;
  for (::ToolUtil::LanguageType language : LanguageNames::Listed())
    captions.emplace_back(LanguageNames::Caption(language));
  dropdown->ClearOptions();
  dropdown->AddOptions(captions);
  ShowCurrent(nullptr);
  dropdown->onValueChanged.AddListener(
      [](int entry) {
        const auto& listed = LanguageNames::Listed();
        if (entry >= 0 && static_cast<size_t>(entry) < listed.size())
          LanguageManager::Instance()->SetLanguage(listed[static_cast<size_t>(entry)]);
      },
      Life());
  // Kept in a member because OnDestroy must hand over the same handler to remove it.
  _languageChanged = DelMessageDelivery::Of(this, &LanguageDropdown::ShowCurrent);
  MessageCenter::AddMsgListener(LanguageManager::kLanguageChangedMessage, _languageChanged);
}

void LanguageDropdown::OnDestroy() {
  MessageCenter::RemoveMsgListener(LanguageManager::kLanguageChangedMessage, _languageChanged);
}

void LanguageDropdown::ShowCurrent(const MessageEntity*) {
  platform::Dropdown* dropdown = FindDropdown();
  if (!dropdown) return;
  // The current language is first mapped to its listed form; one that is not in the list leaves
  // the selection unchanged.
  const auto current = LanguageNames::Listed(LanguageManager::Instance()->LanguageType());
  const auto& listed = LanguageNames::Listed();
  const auto at = std::find(listed.begin(), listed.end(), current);
  if (at != listed.end()) dropdown->SetValueWithoutNotify(static_cast<int>(at - listed.begin()));
}

}  // namespace Velnora::ToolUtil
