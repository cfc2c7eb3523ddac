// The game screens in the player's language: every keyed label has a row in the real table, a pick in
// the settings screen's language list re-applies every screen, and the open list fits the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/ui_view.h"
#include "game_fixture.h"
#include "platform/assets/data_assets.h"
#include "platform/engine/dropdown.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/store/preference_store.h"
#include "util/localization/language_manager.h"
#include "util/localization/language_names.h"
#include "util/localization/language_tool.h"
#include "util/localization/localized_name.h"

namespace {

using platform::Node;
using ToolUtil::LanguageManager;
using ToolUtil::LanguageType;

class ScreenLanguageTest : public LocalizedGameFixture {
 protected:
  // Every node below `root` (active or not) whose name carries a key and that shows a text.
  static std::vector<std::pair<std::string, platform::Text*>> KeyedTexts(Node* root) {
    std::vector<std::pair<std::string, platform::Text*>> found;
    std::vector<Node*> nodes{root};
    for (size_t i = 0; i < nodes.size(); ++i) {
      for (Node* child : nodes[i]->Children()) nodes.push_back(child);
      auto name = Velnora::ToolUtil::LocalizedName::Parse(nodes[i]->Name());
      if (auto* text = nodes[i]->GetComponent<platform::Text>(); text && name.Localized())
        found.emplace_back(name.textKey, text);
    }
    return found;
  }

  std::string Title(Node* popup) {
    return popup->FindChild("viewbox")->GetComponentInChildren<platform::Text>(true)->text;
  }

  platform::Dropdown* OpenLanguageList() {
    backend->PressNode(screen.pauseButton);
    backend->Advance(0.5);
    auto* dropdown = screen.languageDropdown->GetComponent<platform::Dropdown>();
    backend->PressNode(screen.languageDropdown);
    return dropdown;
  }

  // The screen position (design pixels, origin top-left) of the middle of option `i`.
  platform::Vec2 OptionOnScreen(const platform::Dropdown& dropdown, int i) {
    platform::Vec2 min, size;
    dropdown.OptionRect(i, min, size);
    platform::Vec2 local = min + size * 0.5f;
    platform::Vec2 world = screen.languageDropdown->WorldMatrix().Apply(local);
    return platform::HeadlessBackend::WorldToScreen({world.x, world.y, 0});
  }
};

TEST_F(ScreenLanguageTest, EveryKeyedLabelOfTheGameScreensHasARowInEveryLanguage) {
  StartGame();
  // Each popup has been shown once; hidden again, it still follows the language.
  for (Node* popup : {screen.setView, screen.loseView, screen.buyView}) {
    UIView::instance->SetPopup(popup, true);
    backend->Advance(0.5);
    UIView::instance->SetPopup(popup, false);
    backend->Advance(0.5);
  }
  auto keyed = KeyedTexts(screen.canvas);
  for (auto& entry : KeyedTexts(screen.popupCanvas)) keyed.push_back(entry);
  ASSERT_GE(keyed.size(), 10u);  // panel, settings, lose and buy screens
  const auto& table = LanguageManager::Instance()->DicLanguageManager;
  for (const auto& [key, text] : keyed) EXPECT_TRUE(table.count(key)) << "no row for \"" << key << "\"";
  for (LanguageType language : {LanguageType::JP, LanguageType::Thai, LanguageType::Ru, LanguageType::Kr}) {
    LanguageManager::Instance()->SetLanguage(language);
    for (const auto& [key, text] : keyed) {
      const auto row = table.find(key);
      if (row == table.end()) continue;
      EXPECT_EQ(text->text, row->second[static_cast<size_t>(language)]) << key;
    }
  }
}

TEST_F(ScreenLanguageTest, APickInTheSettingsListChangesTheLanguageOfEveryScreen) {
  platform::Prefs().SetInt(LanguageManager::kLanguagePrefKey, static_cast<int>(LanguageType::En));
  StartGame();
  platform::Dropdown* dropdown = OpenLanguageList();
  ASSERT_TRUE(dropdown->IsExpanded());
  const auto& listed = ToolUtil::LanguageNames::Listed();
  ASSERT_EQ(dropdown->options.size(), listed.size());
  for (size_t i = 0; i < listed.size(); ++i)
    EXPECT_EQ(dropdown->options[i], ToolUtil::LanguageNames::Caption(listed[i]));
  EXPECT_EQ(dropdown->Value(), 0);
  EXPECT_EQ(Title(screen.setView), "Settings");

  const platform::Vec2 japanese = OptionOnScreen(*dropdown, 2);
  backend->PressScreen(japanese.x, japanese.y);

  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->SelectedText(), "日本語");
  EXPECT_EQ(LanguageManager::Instance()->LanguageKey, LanguageType::JP);
  EXPECT_EQ(platform::Prefs().GetInt(LanguageManager::kLanguagePrefKey), 3);
  EXPECT_EQ(Title(screen.setView), "設定");
  EXPECT_EQ(screen.comboPanel->FindChild("title-Combo")->GetComponent<platform::Text>()->text, "コンボ");
  // A screen never opened before shows the new language when it opens.
  backend->PressNode(screen.setCloseButton);
  backend->Advance(0.5);
  UIView::instance->ShowLoseView();
  backend->Advance(0.5);
  EXPECT_EQ(Title(screen.loseView), "ゲームオーバー");
}

TEST_F(ScreenLanguageTest, TheOpenLanguageListFitsTheScreenAndEachOptionCanBePicked) {
  StartGame();
  platform::Dropdown* dropdown = OpenLanguageList();
  ASSERT_TRUE(dropdown->IsExpanded());
  const float width = static_cast<float>(platform::Engine::Instance().ScreenWidth());
  const float height = static_cast<float>(platform::Engine::Instance().ScreenHeight());
  for (int i = 0; i < static_cast<int>(dropdown->options.size()); ++i) {
    platform::Vec2 min, size;
    dropdown->OptionRect(i, min, size);
    for (platform::Vec2 corner : {min, min + size}) {
      platform::Vec2 world = screen.languageDropdown->WorldMatrix().Apply(corner);
      platform::Vec2 at = platform::HeadlessBackend::WorldToScreen({world.x, world.y, 0});
      EXPECT_TRUE(at.x >= 0 && at.x <= width && at.y >= 0 && at.y <= height) << dropdown->options[i];
    }
  }
  // The last option, at the very bottom, is picked like any other.
  const platform::Vec2 last = OptionOnScreen(*dropdown, static_cast<int>(dropdown->options.size()) - 1);
  backend->PressScreen(last.x, last.y);
  EXPECT_EQ(LanguageManager::Instance()->LanguageKey, LanguageType::Kr);
}

}  // namespace
