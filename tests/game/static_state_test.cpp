/*
 * Guards the rule that static members of the game and cash-out classes return to their start
 * values on ResetAll. One test works on source text: Unreset collects the static members declared
 * in the headers and looks for each name in the reset code that ResetText cuts out of the matching
 * .cpp. That catches a newly added member but proves only that it is mentioned. The other test
 * changes a sample of members and checks the values after a real reset.
 */
#include "platform/core/static_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "cashout/cash_out_manger.h"
#include "game/board/board_data.h"
#include "game/board/game_control.h"
#include "game/data/player_data_info.h"
#include "game/flow/game_manager.h"
#include "game/ui/ui_view.h"
#include "game/view/touch_event.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// The text a class's registered reset runs: the registration itself and, when it names a member
// function (`&Class::Fn`), that function's body in the same file.
std::string ResetText(const std::string& source, const std::string& owner) {
  std::smatch registration;
  if (!std::regex_search(source, registration, std::regex("StaticState::Register\\(\\s*\"" + owner + "\"")))
    return "";
  const size_t at = registration.position(0);
  const bool lambda = source.substr(at, source.find(';', at) - at).find("[]") != std::string::npos;
  // A lambda's body has semicolons of its own, so cutting at the first one would drop every
  // assignment after it; its text runs to the closing "});" instead.
  const size_t end = lambda ? source.find("});", at) : source.find(';', at);
  std::string text = source.substr(at, end - at);
  std::smatch named;
  if (std::regex_search(text, named, std::regex("&" + owner + "::(\\w+)"))) {
    // The registration writes the name without "(", so this finds the definition, provided no call
    // written as Class::Fn( comes earlier. The body ends at the first brace in column one, which
    // relies on the usual formatting.
    const size_t body = source.find(owner + "::" + named[1].str() + "(");
    if (body != std::string::npos) text += source.substr(body, source.find("\n}", body) - body);
  }
  return text;
}

// Each static data member of a class in `folder`'s headers that its class's reset does not name, as
// "Class::Member"; a class with such members and no reset at all names every member.
std::set<std::string> Unreset(const fs::path& folder) {
  // Matches only unindented declarations, so members of a nested type count towards the enclosing
  // class.
  static const std::regex klass(R"(^(?:class|struct) (\w+))");
  // Takes one-line declarations such as `static int Grid[5][5];` or `static bool Flag = true;`.
  // Barring parentheses before the name keeps functions out, and constants need no reset.
  static const std::regex member(
      R"(^\s+(?:inline )?static (?!constexpr|const )[^();]*?\b(\w+)(?:\[[^\]]*\])*(?:\s*=[^;]*)?;)");
  std::set<std::string> unreset;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".h") continue;
    fs::path cpp = entry.path();
    cpp.replace_extension(".cpp");
    const std::string source = testsupport::ReadFile(cpp.string());
    std::ifstream in(entry.path());
    std::string line, owner;
    while (std::getline(in, line)) {
      std::smatch match;
      // The owner carries over to the lines below until another class line replaces it.
      if (std::regex_search(line, match, klass)) owner = match[1];
      if (owner.empty() || !std::regex_search(line, match, member)) continue;
      // Whole words only, so a reset of CoinCount does not pass for one of Coin.
      if (!std::regex_search(ResetText(source, owner), std::regex("\\b" + match[1].str() + "\\b")))
        unreset.insert(owner + "::" + match[1].str());
    }
  }
  return unreset;
}

TEST(StaticStateTest, EveryStaticOfTheGameAndTheCashOutModuleIsReset) {
  // Must name the directory that holds src/; checked first because a path cannot be built from
  // null.
  const char* source = std::getenv("MC_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  for (const char* folder : {"src/game", "src/cashout"}) {
    std::string list;
    // Gathers every name first, so one run reports all the gaps in a folder.
    for (const std::string& name : Unreset(fs::path(source) / folder)) list += "\n  " + name;
    EXPECT_TRUE(list.empty()) << "static members no registered reset names (platform::StaticState):" << list;
  }
}

TEST(StaticStateTest, ResetAllBringsBackTheStartValues) {
  // Each value differs from its start value, hence false for CanClick, which starts true;
  // otherwise a missing reset would go unnoticed.
  GameManager::GameStart = true;
  GameManager::CurrGameMode = GameMode::Link;
  UIView::UIPopCount = 3;
  TouchEvent::CanClick = false;
  GameControl::HammerType = 2;
  GameControl::DownColRow[1][2] = 7;
  BoardData::_Top = BoardData::kStartTop + 4;
  PlayerDataInfo::Coin = 99;
  PlayerDataInfo::isHammer = true;
  Velnora::CashOutManger::CashOutBool = true;
  Velnora::CashOutManger::FormCount = 2;

  platform::StaticState::ResetAll();

  EXPECT_FALSE(GameManager::GameStart);
  EXPECT_EQ(GameManager::CurrGameMode, GameMode::Top);
  EXPECT_EQ(UIView::UIPopCount, 0);
  EXPECT_TRUE(TouchEvent::CanClick);
  EXPECT_EQ(GameControl::HammerType, 0);
  EXPECT_EQ(GameControl::DownColRow[1][2], 0);
  EXPECT_EQ(BoardData::_Top, BoardData::kStartTop);
  EXPECT_EQ(PlayerDataInfo::Coin, 0);
  EXPECT_FALSE(PlayerDataInfo::isHammer);
  EXPECT_FALSE(Velnora::CashOutManger::CashOutBool);
  EXPECT_EQ(Velnora::CashOutManger::FormCount, 0);
}

}  // namespace
