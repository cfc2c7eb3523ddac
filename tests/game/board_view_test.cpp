// The board's pictures in place: cube sizes after number changes, the prop markers on their cubes and
// the combo bonus star's flight, with the window's own pictures.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/bot/autoplay.h"
#include "content/procedural_assets.h"
#include "game/board/board_data.h"
#include "game/board/game_config.h"
#include "game/combo/combo_view.h"
#include "game/data/player_data_info.h"
#include "game/props/prop_contronl.h"
#include "game/ui/ui_view.h"
#include "game/view/game_view.h"
#include "game_fixture.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite_renderer.h"
#include "util/velnora_ca_tool.h"

namespace {

class BoardViewTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    content::ProceduralAssets::RegisterAll();
  }
  void TearDown() override {
    GameFixture::TearDown();
    platform::Resources::Clear();
  }

  static platform::Node* Cube(CellPos cell) { return BoardData::MainGameGoList[cell.x][cell.y].Get(); }
  static CubeConfig& Record(CellPos cell) { return BoardData::GameData_CubeList[cell.x][cell.y]; }

  // Every cube at rest: its size and the picture of its number.
  static void ExpectBoardAtRest(const std::string& when) {
    for (int c = 0; c < 5; ++c)
      for (int r = 0; r < 5; ++r) {
        platform::Node* cube = Cube({c, r});
        ASSERT_NE(cube, nullptr) << when;
        ASSERT_NEAR(cube->localScale.x, GameConfig::Coin_Sacles.x, 1e-4) << when << " cell " << c << "," << r;
        ASSERT_NEAR(cube->localScale.y, GameConfig::Coin_Sacles.y, 1e-4) << when << " cell " << c << "," << r;
        const platform::Sprite* shown = cube->GetComponent<platform::SpriteRenderer>()->sprite;
        ASSERT_NE(shown, nullptr) << when;
        ASSERT_EQ(shown->name, "num_" + std::to_string(Record({c, r}).CUBE_TYPE)) << when;
      }
  }

  struct Rect {
    float x0, y0, x1, y1;
  };
  // Where a world sprite's visible pixels are drawn: its picture about its centre, times the node's scale.
  static Rect Visible(const platform::Node* node) {
    const platform::Sprite* sprite = node->GetComponent<platform::SpriteRenderer>()->sprite;
    EXPECT_TRUE(sprite && !sprite->pixels.empty()) << node->Name();
    if (!sprite || sprite->pixels.empty()) return {};
    int left = sprite->width, right = -1, top = sprite->height, bottom = -1;
    for (int y = 0; y < sprite->height; ++y)
      for (int x = 0; x < sprite->width; ++x)
        if (sprite->pixels[(static_cast<size_t>(y) * sprite->width + x) * 4 + 3] > 64) {
          left = std::min(left, x), right = std::max(right, x + 1);
          top = std::min(top, y), bottom = std::max(bottom, y + 1);
        }
    const platform::Vec2 scale = node->LossyScale();
    const platform::Vec3 at = node->WorldPosition();
    auto worldX = [&](int px) {
      return at.x + (px - sprite->width * 0.5f) / sprite->pixelsPerUnit * scale.x;
    };
    auto worldY = [&](int py) {
      return at.y + (sprite->height * 0.5f - py) / sprite->pixelsPerUnit * scale.y;
    };
    return {worldX(left), worldY(bottom), worldX(right), worldY(top)};
  }
  // A marker sits on its own cube's lower right corner: within the cube's cell (reaching into no
  // neighbour), its middle right of and below the cube's centre.
  static void ExpectOnLowerRightCorner(const platform::Node* marker, CellPos cell, const char* what) {
    const Rect m = Visible(marker);
    const platform::Vec3 centre = Cube(cell)->WorldPosition();
    const std::string where = std::string(what) + " at " + cell.ToString();
    EXPECT_GE(m.x0, centre.x - 0.5f) << where;
    EXPECT_LE(m.x1, centre.x + 0.5f) << where;
    EXPECT_GE(m.y0, centre.y - 0.5f) << where;
    EXPECT_LE(m.y1, centre.y + 0.5f) << where;
    EXPECT_GT((m.x0 + m.x1) / 2, centre.x + 0.15f) << where;
    EXPECT_LT((m.y0 + m.y1) / 2, centre.y) << where;
  }
};

TEST_F(BoardViewTest, ANumberChangeCutShortLeavesTheCubeAtItsRestingSize) {
  StartGame();
  // When the next update cuts the change: in its shrink, early and late in its regrowth.
  for (double cut : {0.1, 0.3, 0.39}) {
    // The next update shows the same number (a refill of the same value) or finds the picture gone
    // (a cube emptied by a merge's blink, then refilled).
    for (bool emptied : {false, true}) {
      SetQuietBoard();
      backend->Advance(0.5);
      const CellPos cell{2, 2};
      Record(cell).CUBE_TYPE += 1;
      GameView::instance->UpdateCube(Record(cell), Cube(cell));
      backend->Advance(cut);
      const std::string when = "cut at " + std::to_string(cut) + (emptied ? " emptied" : " same number");
      ASSERT_LT(Cube(cell)->localScale.x, GameConfig::Coin_Sacles.x - 0.001f) << when;
      if (emptied) Cube(cell)->GetComponent<platform::SpriteRenderer>()->sprite = nullptr;
      GameView::instance->UpdateCube(Record(cell), Cube(cell));
      // With its picture gone the cube gets the picture at once, and its size with it.
      if (emptied) {
        EXPECT_NEAR(Cube(cell)->localScale.x, GameConfig::Coin_Sacles.x, 1e-4) << when;
      }
      backend->Advance(0.5);
      ExpectBoardAtRest(when);
    }
  }
  // A newer number cut in: the cube ends at its size with the newest picture.
  SetQuietBoard();
  const CellPos cell{1, 3};
  Record(cell).CUBE_TYPE = 7;
  GameView::instance->UpdateCube(Record(cell), Cube(cell));
  backend->Advance(0.3);
  Record(cell).CUBE_TYPE = 8;
  GameView::instance->UpdateCube(Record(cell), Cube(cell));
  backend->Advance(0.5);
  ExpectBoardAtRest("a newer number");
}

TEST_F(BoardViewTest, TheBotsTurnsLeaveEveryCubeAtRestWithItsNumbersPicture) {
  Autoplay bot(*backend, 77);
  ASSERT_TRUE(bot.Start());
  for (int tap = 0; tap < 400; ++tap) {
    const TapReport report = bot.PlayTurn();
    ASSERT_TRUE(report.settled) << "tap " << tap;
    // The board takes taps while the last cubes still regrow; their animations end within 0.4 s.
    backend->Advance(0.45);
    ExpectBoardAtRest("after tap " + std::to_string(tap));
  }
}

TEST_F(BoardViewTest, PropMarkersSitOnTheirOwnCubesLowerRightCorner) {
  StartGame();
  SetQuietBoard();  // numbers 1 to 4: "+2" may act on 1 and 2, "-1" on 2, 3 and 4
  backend->Advance(0.5);
  struct Case {
    const char* name;
    void (*arm)();
    const std::vector<std::vector<platform::NodeRef>>& markers;
  };
  const Case cases[] = {
      {"+2", [] { PropContronl::instance->OnClickAdd2Btn(); }, PropContronl::PorpList},
      {"-1", [] { PropContronl::instance->OnClickDec1Btn(); }, PropContronl::PorpList},
      {"hammer", [] { UIView::instance->OnClickHammer(); }, PropContronl::HammerList},
  };
  for (const Case& c : cases) {
    c.arm();
    int shown = 0;
    for (int col = 0; col < 5; ++col)
      for (int row = 0; row < 5; ++row) {
        platform::Node* marker = c.markers[col][row].Get();
        ASSERT_NE(marker, nullptr);
        if (!marker->ActiveInHierarchy()) continue;
        ++shown;
        // The hammer's picture is a child of the marker (the designer's object).
        const platform::Node* picture = marker->GetComponent<platform::SpriteRenderer>() ? marker
                                                                                         : marker->Child(0);
        ExpectOnLowerRightCorner(picture, {col, row}, c.name);
      }
    EXPECT_GT(shown, 0) << c.name;
    PropContronl::instance->DisarmAll();
  }
}

TEST_F(BoardViewTest, TheBonusStarStartsAtTheComboBarAndFliesToTheCube) {
  StartGame();
  ComboView::instance->ShowComboView();
  platform::Node* bar = ComboView::instance->progressBar->node();
  platform::Node* panel = bar->Parent();
  const platform::Vec3 target = Cube({1, 1})->WorldPosition();
  // The star as the screen places it, and the star kept elsewhere on the canvas: its copies start at
  // the bar all the same.
  for (bool moved : {false, true}) {
    if (moved) ComboView::instance->effect->SetParent(screen.canvas);
    const int before = panel->ChildCount();
    ComboView::instance->ShowEffect(target);
    ASSERT_EQ(panel->ChildCount(), before + 1) << "moved " << moved;
    platform::Node* star = panel->Child(before);
    EXPECT_TRUE(star->ActiveInHierarchy());
    const platform::Vec3 start = bar->WorldPosition();
    EXPECT_NEAR(star->WorldPosition().x, start.x, 1e-3) << "moved " << moved;
    EXPECT_NEAR(star->WorldPosition().y, start.y, 1e-3) << "moved " << moved;
    platform::NodeRef ref(star);
    backend->Advance(0.81);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(star->WorldPosition().x, target.x, 1e-3);
    EXPECT_NEAR(star->WorldPosition().y, target.y, 1e-3);
    backend->Advance(0.25);
    EXPECT_FALSE(ref);  // hidden and destroyed 200 ms after it arrived
  }
}

// The reward bursts over the board: the ribbon pieces are decoration and let a tap through while they
// scatter; the coin burst swallows presses behind it until the last coin has landed.
TEST_F(BoardViewTest, ATapGoesThroughTheRibbonBurstButNotThroughTheCoinBurst) {
  using Velnora::ToolUtil::CATool;
  const std::vector<const platform::Sprite*> ribbons = {platform::Resources::Sprite("star")};
  ASSERT_NE(ribbons[0], nullptr);
  StartGame();
  SetQuietBoard();
  const CellPos cell{2, 2};
  const struct {
    const char* burst;
    bool tapTaken;
  } cases[] = {{"ribbons", true}, {"coins", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.burst);
    ASSERT_TRUE(SettleAll());
    const int before = Number(cell);
    // The burst starts on the tapped cube, on the screen's canvas, as the receipt screen's does.
    platform::Node* holder = platform::Node::Create("burst", screen.canvas);
    holder->SetWorldPosition(Cube(cell)->WorldPosition());
    if (std::string(c.burst) == "ribbons")
      CATool::CreateRibbonEffect(holder, ribbons, nullptr, nullptr);
    else
      CATool::CreatorGoldEffect(holder, ribbons[0], nullptr, screen.canvas);
    backend->Step();
    Tap(cell);
    backend->Advance(0.1);  // well within both bursts' flight
    EXPECT_EQ(Number(cell) != before, c.tapTaken) << before << " -> " << Number(cell);
  }
}

}  // namespace
