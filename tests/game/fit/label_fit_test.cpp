// Every text the game screens draw, in every language, laid out as the window lays it out (the frame's
// draw list, the real fonts at the real pixel size, the real boxes): none is cut or drawn past its
// box, and no line ends inside a word of a script that puts spaces between words.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/fit/label_check.h"
#include "game/game_fixture.h"
#include "game/ui/ui_view.h"
#include "platform/engine/dropdown.h"
#include "platform/engine/node.h"
#include "util/localization/language_manager.h"
#include "util/localization/language_mgr.h"
#include "util/tips/game_message_util.h"

namespace {

using platform::Node;
using ToolUtil::LanguageManager;
using ToolUtil::LanguageType;

class LabelFitTest : public LocalizedGameFixture {};

TEST_F(LabelFitTest, EveryLabelOfEveryScreenFitsItsBoxInEveryLanguageWithoutSplittingAWord) {
  StartGame();
  LabelCheck check;
  ASSERT_TRUE(check.Ready());
  auto* dropdown = screen.languageDropdown->GetComponent<platform::Dropdown>();
  struct Screen {
    const char* name;
    Node* popup;  // null: the game panel alone
    bool list;    // with the language list open
  };
  const Screen screens[] = {{"GamePanel", nullptr, false},
                            {"SetView", screen.setView, false},
                            {"SetView language list", screen.setView, true},
                            {"LoseView", screen.loseView, false},
                            {"BuyView", screen.buyView, false}};
  for (int value = 0; value < 18; ++value) {
    const auto language = static_cast<LanguageType>(value);
    LanguageManager::Instance()->SetLanguage(language);
    for (const Screen& s : screens) {
      // SetPopup knows only the game's own popups: a screen it cannot open would go unchecked.
      if (s.popup) {
        ASSERT_TRUE(UIView::instance->SetPopup(s.popup, true)) << s.name;
      }
      if (s.list) dropdown->Show();
      backend->Advance(1.0);  // the popup's opening animation has ended
      const size_t checked = check.Frame(s.name, language, s.popup ? s.popup : screen.canvas).size();
      EXPECT_GE(checked, s.popup ? 5u : 3u) << s.name;  // the screen was on show
      if (s.list) dropdown->Hide();
      if (s.popup) {
        ASSERT_TRUE(UIView::instance->SetPopup(s.popup, false)) << s.name;
      }
      backend->Advance(1.0);
    }
    // The toasts the buy screen shows, at their full opacity.
    for (const char* key :
         {"Not enough gold!", "Skip ads, lose rewards.", "Ad is not ready yet, please try again later."}) {
      const std::string text = Velnora::ToolUtil::LanguageMgr::Instance()->GetValueToKey(key);
      GameMessageUtil::NormalMessage(text);
      backend->Advance(0.5);
      const auto checked = check.Frame(std::string("toast \"") + key + "\"", language);
      EXPECT_NE(std::find(checked.begin(), checked.end(), text), checked.end())
          << "toast " << key << " not on show";
      backend->Advance(2.0);
    }
  }
  EXPECT_TRUE(check.AllDrawn()) << "a text has a character no font draws";
}

}  // namespace
