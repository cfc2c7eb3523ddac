/*
 * Brings the puzzle to a known state for a test and runs it frame by frame on a headless backend.
 * SetUp resets the engine and the static state, then records the name of every event id up to
 * MergeAM in `events`. StartGame builds the screen, the board helpers overwrite the cell numbers
 * directly, and a Tap followed by one of the Settle calls plays a turn. Those calls judge progress
 * from the recorded events and the game's own static flags.
 */
#include "game_fixture.h"

#include <algorithm>

#include "game/board/board_data.h"
#include "game/board/game_control.h"
#include "game/flow/game_manager.h"
#include "game/view/game_view.h"
#include "game/view/touch_event.h"
#include "platform/assets/data_assets.h"
#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "util/localization/language_tool.h"

void GameFixture::SetUp() {
  QuietTest::SetUp();
  platform::Engine::Instance().Reset(false);
  platform::StaticState::ResetAll();
  // Relies on the ids running from 0 to MergeAM without gaps; an event declared after MergeAM
  // would not be recorded.
  for (int id = 0; id <= static_cast<int>(ToolUtil::EventEnum::MergeAM); ++id) {
    auto evt = static_cast<ToolUtil::EventEnum>(id);
    ToolUtil::EventDispatcher::Global().AddEventListener(
        evt,
        ToolUtil::EventHandler::Of(
            [this, evt](const ToolUtil::EventArgs&) { events.push_back(ToolUtil::EventName(evt)); }, this));
    _watched.push_back(evt);
  }
  backend = std::make_unique<platform::HeadlessBackend>();
}

void GameFixture::TearDown() {
  // A fresh empty lambda cannot equal the one from SetUp, so the shared owner `this` is what ties
  // the two handlers together. A listener left behind would push into a destroyed fixture.
  for (auto evt : _watched)
    ToolUtil::EventDispatcher::Global().RemoveEventListener(
        evt, ToolUtil::EventHandler::Of([](const ToolUtil::EventArgs&) {}, this));
  platform::Engine::Instance().Reset(false);
  QuietTest::TearDown();
}

void GameFixture::StartGame() {
  screen = GameScreen::Build();
  // At most 120 steps, and none if the board is ready already. The assertion leaves only this
  // function, so the calling test goes on after a failure.
  for (int i = 0; i < 120 && !Ready(); ++i) backend->Step();
  ASSERT_TRUE(Ready());
}

bool GameFixture::Ready() const {
  return TouchEvent::CanClick && GameManager::GameStart && GameControl::instance &&
         GameControl::instance->IsIdle();
}

void GameFixture::SetBoard(const std::vector<std::vector<int>>& topRowFirst) {
  const int rows = static_cast<int>(topRowFirst.size());
  // The list is indexed column first with row 0 at the bottom: of 5 rows, the top one (r = 0)
  // lands at index 4.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < static_cast<int>(topRowFirst[r].size()); ++c)
      BoardData::GameData_CubeList[c][rows - 1 - r].CUBE_TYPE = topRowFirst[r][c];
  if (GameView::instance) GameView::instance->UpdateGameCubeInfo();
}

void GameFixture::SetQuietBoard() {
  // One column on changes the sum by 1 and one row on by 2, and neither is a multiple of 4, so
  // neighbours differ. Row 0 reads 1 2 3 4 1.
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r) BoardData::GameData_CubeList[c][r].CUBE_TYPE = (c + 2 * r) % 4 + 1;
  if (GameView::instance) GameView::instance->UpdateGameCubeInfo();
}

void GameFixture::Tap(CellPos cell) {
  const platform::Vec3 origin = screen.board->WorldPosition();
  // Cells lie one world unit apart, so cell (2, 3) is pressed at the board's origin plus (2, 3).
  backend->PressWorld(origin.x + static_cast<float>(cell.x), origin.y + static_cast<float>(cell.y));
}

bool GameFixture::SettleTurn(double maxSeconds) {
  // Taken before the first step, so an end recorded for an earlier turn is not mistaken for this
  // one.
  const int ends = Count("CubeClearFinish");
  for (double t = 0; t < maxSeconds; t += backend->StepSeconds()) {
    backend->Step();
    if (Count("CubeClearFinish") > ends && GameControl::instance && GameControl::instance->IsIdle())
      return true;
  }
  return false;
}

bool GameFixture::SettleAll(double maxSeconds) {
  // Steps before it looks, unlike StartGame, so a tap just made gets a frame to take effect.
  for (double t = 0; t < maxSeconds; t += backend->StepSeconds()) {
    backend->Step();
    if (Ready()) return true;
  }
  return false;
}

int GameFixture::Number(CellPos cell) const { return BoardData::GameData_CubeList[cell.x][cell.y].CUBE_TYPE; }

int GameFixture::Count(const std::string& name) const {
  return static_cast<int>(std::count(events.begin(), events.end(), name));
}

void LocalizedGameFixture::SetUp() {
  GameFixture::SetUp();
  Velnora::ToolUtil::LanguageTool::SetCountryCodeSource([] { return std::string("US"); });
  ASSERT_GT(platform::DataAssets::RegisterFolder(platform::DataAssets::DefaultFolder()), 0);
}

void LocalizedGameFixture::TearDown() {
  Velnora::ToolUtil::LanguageTool::SetCountryCodeSource(nullptr);
  GameFixture::TearDown();
}
