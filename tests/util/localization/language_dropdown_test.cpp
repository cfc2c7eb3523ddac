#include "util/localization/language_dropdown.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "localization_fixture.h"
#include "platform/engine/dropdown.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/store/preference_store.h"
#include "util/localization/language_names.h"

namespace {

using localizationtest::LocalizationTest;
using platform::Node;
using ToolUtil::LanguageType;

TEST_F(LocalizationTest, TheDropDownListsEveryLanguageAndSetsThePickedOne) {
  platform::Prefs().SetInt("AmendInitLanguageType", static_cast<int>(LanguageType::Fr));
  Node* screen = Node::Create("Screen");
  auto* title = Node::Create("Title-Start", screen)->AddComponent<platform::Text>();
  screen->AddComponent<Velnora::ToolUtil::LanguageTool>();
  Node* other = Node::Create("Other");
  auto* otherTitle = Node::Create("Title-Win *=2", other)->AddComponent<platform::Text>();
  other->AddComponent<Velnora::ToolUtil::LanguageTool>();

  Node* picker = Node::Create("LanguagePicker", screen);
  auto* dropdown = picker->AddComponent<platform::Dropdown>();
  dropdown->options = {"stale"};
  picker->AddComponent<Velnora::ToolUtil::LanguageDropdown>();
  backend.Step();

  // Every language once, by its own name: Indonesian is listed once although two values carry it.
  ASSERT_EQ(dropdown->options.size(), 17u);
  EXPECT_EQ(std::count(dropdown->options.begin(), dropdown->options.end(), "Bahasa Indonesia"), 1);
  EXPECT_EQ(dropdown->options[0], "English");
  EXPECT_EQ(dropdown->options[4], "Русский");
  EXPECT_EQ(dropdown->options[7], "العربية");
  EXPECT_EQ(dropdown->options[16], "한국어");
  EXPECT_EQ(dropdown->SelectedText(), "Français");
  EXPECT_EQ(title->text, "Commencer");

  dropdown->SetValue(2);  // the player picks the third entry, 日本語
  EXPECT_EQ(Manager().LanguageKey, LanguageType::JP);
  EXPECT_EQ(platform::Prefs().GetInt("AmendInitLanguageType"), 3);
  EXPECT_EQ(title->text, "スタート");
  EXPECT_EQ(otherTitle->text, "2勝");

  // A change made elsewhere shows in the drop-down without sending a pick back.
  Manager().SetLanguage(LanguageType::Kr);
  EXPECT_EQ(dropdown->SelectedText(), "한국어");
  EXPECT_EQ(title->text, "시작");
  // A player who picked the other Indonesian value earlier sees the one Indonesian entry chosen.
  Manager().SetLanguage(LanguageType::ID);
  EXPECT_EQ(dropdown->SelectedText(), "Bahasa Indonesia");
  dropdown->SetValue(13);  // Español, the entry after Indonesian
  EXPECT_EQ(Manager().LanguageKey, LanguageType::Es);
}

}  // namespace
