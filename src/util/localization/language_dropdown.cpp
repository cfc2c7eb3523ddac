/*
 * Fills a drop-down with the language captions and keeps it in step with the language manager. A
 * pick goes to the manager, whose change message comes back to refresh the shown value. An
 * option's index doubles as the language value, so captions and values must stay in the same
 * order.
 */
#include "util/localization/language_dropdown.h"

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
  captions.reserve(LanguageNames::kCount);
  // FromValue has a result for each index below kCount, so it can be dereferenced here.
  for (int value = 0; value < LanguageNames::kCount; ++value)
    captions.emplace_back(LanguageNames::Caption(*LanguageNames::FromValue(value)));
  dropdown->ClearOptions();
  dropdown->AddOptions(captions);
  // Must follow AddOptions, since the value selects one of those options.
  ShowCurrent(nullptr);
  dropdown->onValueChanged.AddListener(
      [](int value) {
        if (auto language = LanguageNames::FromValue(value))
          LanguageManager::Instance()->SetLanguage(*language);
      },
      Life());
  // Kept as a member because OnDestroy has to hand the same delegate back.
  _languageChanged = DelMessageDelivery::Of(this, &LanguageDropdown::ShowCurrent);
  MessageCenter::AddMsgListener(LanguageManager::kLanguageChangedMessage, _languageChanged);
}

void LanguageDropdown::OnDestroy() {
  MessageCenter::RemoveMsgListener(LanguageManager::kLanguageChangedMessage, _languageChanged);
}

void LanguageDropdown::ShowCurrent(const MessageEntity*) {
  if (platform::Dropdown* dropdown = FindDropdown())
    dropdown->SetValueWithoutNotify(static_cast<int>(LanguageManager::Instance()->LanguageType()));
}

}  // namespace Velnora::ToolUtil
