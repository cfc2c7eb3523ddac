// The done mark on a screen read from right to left: placed on the mirrored side, its tick still reads
// as a tick (not turned over with the layout).
#include <gtest/gtest.h>

#include <vector>

#include "app/screens/widgets.h"
#include "content/procedural_assets.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/render/scene_draw_list.h"
#include "support/test_env.h"

namespace {

using platform::Node;
using platform::render::DrawCommand;
using platform::render::SceneDrawList;

class DoneMarkTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    platform::Engine::Instance().Reset();
    platform::Engine::Instance().SetScreenSize(720, 1334);
    content::ProceduralAssets::RegisterUndrawn();
    Node* canvas = Node::Create("UI");
    canvas->AddComponent<platform::Canvas>();
    screen = Node::Create("Screen", canvas);
    mark = screens::DoneMark(screen, {200, 0}, 54);
    mark->SetActive(true);
  }
  void TearDown() override {
    platform::Engine::Instance().Reset();
    QuietTest::TearDown();
  }

  struct Corner {
    float x, y, u, v;
  };
  // Every corner the mark draws, from the middle of its disc (the first quad drawn), with its texture place.
  static std::vector<Corner> MarkFromItsMiddle() {
    std::vector<Corner> corners;
    float midX = 0, midY = 0;
    for (const DrawCommand& c : SceneDrawList::Build(0)) {
      if (c.kind != DrawCommand::Kind::Quads) continue;
      for (const auto& quad : c.quads) {
        if (corners.empty()) {
          midX = (quad.corners[0].x + quad.corners[2].x) / 2;
          midY = (quad.corners[0].y + quad.corners[2].y) / 2;
        }
        for (const auto& p : quad.corners) corners.push_back({p.x - midX, p.y - midY, p.u, p.v});
      }
    }
    return corners;
  }

  Node* screen = nullptr;
  Node* mark = nullptr;
};

TEST_F(DoneMarkTest, AMirroredScreenPlacesTheMarkOppositeAndDrawsItsTickTheRightWayRound) {
  const std::vector<Corner> upright = MarkFromItsMiddle();
  ASSERT_GE(upright.size(), 8u) << "the disc and its tick";
  const float placedAt = mark->WorldPosition().x;
  screen->mirrored = true;
  EXPECT_FLOAT_EQ(mark->WorldPosition().x, -placedAt);
  const std::vector<Corner> mirrored = MarkFromItsMiddle();
  ASSERT_EQ(mirrored.size(), upright.size());
  for (size_t i = 0; i < upright.size(); ++i) {
    EXPECT_NEAR(mirrored[i].x, upright[i].x, 0.01) << "corner " << i;
    EXPECT_NEAR(mirrored[i].y, upright[i].y, 0.01) << "corner " << i;
    EXPECT_EQ(mirrored[i].u, upright[i].u) << "corner " << i;
    EXPECT_EQ(mirrored[i].v, upright[i].v) << "corner " << i;
  }
}

}  // namespace
