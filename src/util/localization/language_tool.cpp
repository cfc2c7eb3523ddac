#include "util/localization/language_tool.h"

#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/engine/text_input.h"
#include "platform/native/native_plugin.h"
#include "platform/store/preference_store.h"
#include "util/localization/country_language.h"
#include "util/localization/language_manager.h"
#include "util/localization/language_mgr.h"
#include "util/localization/localized_name.h"
#include "util/log_utility.h"

namespace Velnora::ToolUtil {

namespace {

using ::ToolUtil::LanguageManager;

LanguageTool::CountryCodeSource& CountrySource() {
  static LanguageTool::CountryCodeSource source;
  return source;
}

std::string CountryCode() {
  if (CountrySource()) return CountrySource()();
  return platform::NativePlugin::Current().GetCountry();
}

// `root` and every object below it, active or not, parents before children.
std::vector<platform::Node*> Subtree(platform::Node* root) {
  // The list is both queue and result: children are appended while `next` walks forward. The index
  // matters, since push_back may move the storage and would break an iterator.
  std::vector<platform::Node*> nodes{root};
  for (size_t next = 0; next < nodes.size(); ++next)
    for (platform::Node* child : nodes[next]->Children()) nodes.push_back(child);
  return nodes;
}

void AmendAll(const std::vector<platform::Node*>& nodes) {
  for (platform::Node* node : nodes) LanguageTool::AmendObject(node);
}

}  // namespace

void LanguageTool::SetCountryCodeSource(CountryCodeSource source) { CountrySource() = std::move(source); }

void LanguageTool::AmendObject(platform::Node* node) {
  if (!node) return;
  LocalizedName name = LocalizedName::Parse(node->Name());
  if (!name.Localized()) return;
  LanguageMgr* texts = LanguageMgr::Instance();
  const std::string localized = name.textValue ? texts->GetValueToKey(name.textKey, *name.textValue)
                                               : texts->GetValueToKey(name.textKey);
  // A text input's own text is the player's: the key names what its placeholder asks for.
  if (auto* input = node->GetComponent<platform::TextInput>())
    input->placeholder = localized;
  else if (auto* text = node->GetComponent<platform::Text>())
    text->text = localized;
  if (auto* image = node->GetComponent<platform::Image>()) {
    // Without a picture in any language the object keeps the one its layout gave it.
    if (const platform::Sprite* sprite = texts->GetImg(name.imageName)) {
      image->sprite = sprite;
      if (name.nativeSize) image->SetNativeSize();
    }
  }
}

void LanguageTool::Awake() { SettleLanguage(); }

void LanguageTool::SettleLanguage() {
  LanguageManager* manager = LanguageManager::Instance();
  auto& prefs = platform::Prefs();
  if (prefs.HasKey(LanguageManager::kLanguagePrefKey)) {
    LanguageType = manager->LanguageType();
    manager->SetLanguage(LanguageType);
    return;
  }
  auto choice = ::ToolUtil::CountryLanguage::FromCountry(CountryCode());
  LogUtility::instance.Log(choice.logText);
  LanguageType = choice.language;
  // Storing the choice makes the next start take the branch above, so the country is asked only
  // while no preference exists.
  prefs.SetInt(LanguageManager::kLanguagePrefKey, static_cast<int>(LanguageType));
  manager->SetLanguage(LanguageType);
}

void LanguageTool::Start() {
  ApplyLanguage();
  // Kept as a member because RemoveMsgListener finds the registration by comparing it with this
  // handler.
  _languageChanged = DelMessageDelivery::Of(this, &LanguageTool::AmendInitLanguageTool);
  MessageCenter::AddMsgListener(LanguageManager::kLanguageChangedMessage, _languageChanged);
}

void LanguageTool::OnDestroy() {
  MessageCenter::RemoveMsgListener(LanguageManager::kLanguageChangedMessage, _languageChanged);
}

void LanguageTool::AmendInitLanguageTool(const MessageEntity*) { ApplyLanguage(); }

void LanguageTool::ApplyLanguage() {
  platform::Node* self = node();
  if (!self) return;
  if (self->ChildCount() == 0 && _amendTargets.empty()) {
    std::vector<platform::Node*> scene;
    for (platform::Node* top : platform::Engine::Instance().SceneRoot()->Children()) {
      auto below = Subtree(top);
      scene.insert(scene.end(), below.begin(), below.end());
    }
    AmendAll(scene);
    return;
  }

  auto own = Subtree(self);
  LogUtility::instance.Log("LanguageTool objects: " + std::to_string(own.size()));
  AmendAll(own);

  LogUtility::instance.Log("LanguageTool amend targets: " + std::to_string(_amendTargets.size()));
  // Only the target itself is amended, not its children; AmendObject ignores a null node.
  for (const auto& target : _amendTargets) AmendObject(target.Get());

  // Asked from the manager, because the member LanguageType keeps the value settled in Awake and
  // does not follow later changes.
  auto language = LanguageManager::Instance()->LanguageType();
  for (const auto& group : _colorTexts) group.Recolour(language);
}

}  // namespace Velnora::ToolUtil
