// Every text the game screens draw, in every language, laid out as the window lays it out (the frame's
// draw list, the real fonts at the real pixel size, the real boxes): none is cut or drawn past its
// box, and no line ends inside a word of a script that puts spaces between words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/ui/ui_view.h"
#include "platform/assets/data_assets.h"
#include "platform/backend/sdl/sdl_text.h"
#include "platform/engine/dropdown.h"
#include "platform/engine/node.h"
#include "platform/render/scene_draw_list.h"
#include "platform/render/text_box.h"
#include "platform/render/utf8.h"
#include "util/localization/language_manager.h"
#include "util/localization/language_mgr.h"
#include "util/localization/language_names.h"
#include "util/localization/language_tool.h"
#include "util/localization/localized_name.h"
#include "util/tips/game_message_util.h"

namespace {

using platform::Node;
using platform::render::DrawCommand;
using ToolUtil::LanguageManager;
using ToolUtil::LanguageType;

// Letters and digits of the scripts that separate words with spaces: a line may not end between two.
bool InSpacedWord(char32_t c) {
  const bool cjkOrThai = (c >= 0x0E00 && c <= 0x0E7F) || (c >= 0x2E80 && c <= 0x9FFF) ||
                         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
  const bool punctuation = c < 0x80 && !std::isalnum(static_cast<int>(c));
  return !cjkOrThai && !punctuation && c != ' ' && c != '\n' && c != 0x00A0;
}

// The first line break inside a word, as "before|after", or nothing.
std::string SplitWord(const std::string& source, const std::vector<std::string>& lines) {
  using platform::render::Utf8;
  const std::u32string text = Utf8::Decode(platform::Text::StripTags(source));
  size_t at = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::u32string line = Utf8::Decode(lines[i]);
    if (line.empty()) continue;
    at = text.find(line, at);
    if (at == std::u32string::npos) return "line \"" + lines[i] + "\" not in the text";
    at += line.size();
    if (at < text.size() && InSpacedWord(text[at - 1]) && InSpacedWord(text[at]))
      return lines[i] + "|" + lines[i + 1];
  }
  return {};
}

class LabelFitTest : public LocalizedGameFixture {
 protected:
  // The name a failure is reported by: the key of a localized label, else the node's name.
  static std::string KeyOf(const DrawCommand& cmd) {
    if (!cmd.style) return "caption \"" + cmd.text + "\"";
    const std::string& name = cmd.style->node()->Name();
    auto parsed = Velnora::ToolUtil::LocalizedName::Parse(name);
    return parsed.Localized() ? "key \"" + parsed.textKey + "\"" : "node " + name;
  }

  // Lays out every text of the current frame; returns the texts checked.
  std::vector<std::string> CheckFrame(platform::SdlText& fonts, const std::string& screenName,
                                      LanguageType language) {
    std::vector<std::string> checked;
    for (const DrawCommand& cmd : platform::render::SceneDrawList::Build(0)) {
      if (cmd.kind != DrawCommand::Kind::Text || cmd.boxWidth <= 0) continue;
      const float ppu = std::hypot(cmd.localToScreen.c, cmd.localToScreen.d);
      auto laid = platform::render::TextBox::Layout(cmd, ppu, [&](const std::string& s, int size, bool rtl) {
        return fonts.Measure(s, size, cmd.bold, rtl);
      });
      const std::string where = "screen " + screenName + ", " + KeyOf(cmd) + ", language " +
                                std::string(ToolUtil::LanguageNames::Name(language)) + ": \"" + cmd.text +
                                "\"";
      const float width = cmd.boxWidth * ppu, height = cmd.boxHeight * ppu;
      EXPECT_TRUE(laid.text.fits) << where << " does not fit even at the smallest size";
      for (const auto& p : laid.text.pieces) {
        EXPECT_TRUE(p.x >= -0.5f && p.x + p.width <= width + 0.5f && p.y >= -0.5f &&
                    p.y + p.height <= height + 0.5f)
            << where << " draws \"" << p.text << "\" past its box (" << p.x << ", " << p.y << ", " << p.width
            << " x " << p.height << " in " << width << " x " << height << ")";
      }
      const std::string split = SplitWord(cmd.text, laid.text.lines);
      EXPECT_TRUE(split.empty()) << where << " splits a word: " << split;
      checked.push_back(cmd.text);
    }
    return checked;
  }
};

TEST_F(LabelFitTest, EveryLabelOfEveryScreenFitsItsBoxInEveryLanguageWithoutSplittingAWord) {
  StartGame();
  platform::SdlText fonts(nullptr);
  ASSERT_TRUE(fonts.Ready());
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
      const size_t checked = CheckFrame(fonts, s.name, language).size();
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
      const auto checked = CheckFrame(fonts, std::string("toast \"") + key + "\"", language);
      EXPECT_NE(std::find(checked.begin(), checked.end(), text), checked.end())
          << "toast " << key << " not on show";
      backend->Advance(2.0);
    }
  }
  EXPECT_TRUE(fonts.Missing().empty()) << "a text has a character no font draws";
}

}  // namespace
