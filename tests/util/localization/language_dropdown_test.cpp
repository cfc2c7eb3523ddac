/*
 * Checks that the drop-down and the language manager stay in step in both directions. The stored
 * language sets the first selection, a pick is stored and rewrites the texts of two separate
 * screens, and a language set through the manager moves the selection. The nodes and components
 * are all built before the one Step, and later changes take effect without another.
 */
#include "util/localization/language_dropdown.h"

#include <gtest/gtest.h>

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
  // The name carries the key "Win *" and the value 2, so the Japanese "*勝" becomes "2勝".
  auto* otherTitle = Node::Create("Title-Win *=2", other)->AddComponent<platform::Text>();
  other->AddComponent<Velnora::ToolUtil::LanguageTool>();

  Node* picker = Node::Create("LanguagePicker", screen);
  auto* dropdown = picker->AddComponent<platform::Dropdown>();
  // A leftover entry shows that the list is replaced: appending would give 19 options instead of
  // 18.
  dropdown->options = {"stale"};
  picker->AddComponent<Velnora::ToolUtil::LanguageDropdown>();
  backend.Step();

  ASSERT_EQ(dropdown->options.size(), 18u);
  // Position in the list equals the LanguageType number, which lets a picked index be used
  // directly as a language.
  for (int value = 0; value < 18; ++value)
    EXPECT_EQ(dropdown->options[value], ToolUtil::LanguageNames::Caption(static_cast<LanguageType>(value)));
  EXPECT_EQ(dropdown->Value(), static_cast<int>(LanguageType::Fr));
  EXPECT_EQ(title->text, "Commencer");

  dropdown->SetValue(static_cast<int>(LanguageType::JP));  // the player's pick
  EXPECT_EQ(Manager().LanguageKey, LanguageType::JP);
  EXPECT_EQ(platform::Prefs().GetInt("AmendInitLanguageType"), 3);
  EXPECT_EQ(title->text, "スタート");
  EXPECT_EQ(otherTitle->text, "2勝");

  // A change made elsewhere shows in the drop-down without sending a pick back.
  Manager().SetLanguage(LanguageType::Kr);
  EXPECT_EQ(dropdown->Value(), static_cast<int>(LanguageType::Kr));
  EXPECT_EQ(title->text, "시작");
}

}  // namespace
