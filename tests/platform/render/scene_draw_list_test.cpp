#include "platform/render/scene_draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/resources.h"
#include "platform/engine/scroll_area.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/text.h"
#include "platform/engine/ui_hit_test.h"
#include "platform/render/text_box.h"
#include "support/test_env.h"

namespace platform::render {
namespace {

class SceneDrawListTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    // The engine is a single shared instance, so nodes left by an earlier test would add commands
    // to the exact counts checked here.
    Engine::Instance().Reset();
    Engine::Instance().SetScreenSize(540, 1000);  // not the design size: the canvas scales
    Sprite sprite;
    sprite.name = "tile";
    sprite.width = 64;
    sprite.height = 32;
    // Four bytes a pixel, all 255: opaque white, so only the image's own colour tells commands
    // apart.
    sprite.pixels.assign(size_t{64} * 32 * 4, 255);
    sprite.border[0] = sprite.border[1] = sprite.border[2] = sprite.border[3] = 10;
    _sprite = Resources::RegisterSprite("tile", sprite);
    _canvas = Node::Create("UI");
    _canvas->AddComponent<Canvas>();
  }
  void TearDown() override {
    Engine::Instance().Reset();
    QuietTest::TearDown();
  }

  // The commands drawn for `node`'s image: the last quad command with its sprite.
  static const DrawCommand* ImageCommand(const std::vector<DrawCommand>& commands, const Color& color) {
    // The last match wins, so a caller gives its image a colour nothing else uses. The result
    // points into `commands`, which must outlive it, and is null when no quad command has the
    // colour.
    const DrawCommand* found = nullptr;
    for (const DrawCommand& c : commands)
      if (c.kind == DrawCommand::Kind::Quads && c.color == color) found = &c;
    return found;
  }

  const Sprite* _sprite = nullptr;
  Node* _canvas = nullptr;
};

// The outline of the drawn area (the union of the pieces' outer corners for a nine-slice).
void Bounds(const DrawCommand& cmd, Vec2 corners[4]) {
  // The first piece holds the top-left corner, the last the bottom-right; the turned frame is
  // rebuilt from the four extreme corners of the pieces in order.
  corners[0] = {cmd.quads.front().corners[0].x, cmd.quads.front().corners[0].y};
  corners[2] = {cmd.quads.back().corners[2].x, cmd.quads.back().corners[2].y};
  // Nine pieces run row by row: 0 to 2 are the top, 6 to 8 the bottom, so piece 2 holds the
  // top-right corner and piece 6 the bottom-left. A single quad holds all four itself. Within a
  // quad the corners go round from the top left through the top right.
  const ScreenQuad& topRight = cmd.quads.size() == 9 ? cmd.quads[2] : cmd.quads.front();
  const ScreenQuad& bottomLeft = cmd.quads.size() == 9 ? cmd.quads[6] : cmd.quads.front();
  corners[1] = {topRight.corners[1].x, topRight.corners[1].y};
  corners[3] = {bottomLeft.corners[3].x, bottomLeft.corners[3].y};
}

TEST_F(SceneDrawListTest, WhatIsDrawnIsWhatThePressHits) {
  struct Case {
    Vec3 position, scale, rotation;
    bool rectSize;
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, true},
      {{120, -200, 0}, {1.5f, 0.7f, 1}, {0, 0, 0}, true},
      {{-80, 150, 0}, {1, 1, 1}, {0, 0, 33}, true},
      {{40, 300, 0}, {2, 2, 1}, {0, 0, -70}, false},  // sprite-sized, no RectSize
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(index);
    // Place and turn sit on the parent and scale on the child, so drawing and hit testing both
    // have to combine the whole chain of transforms.
    Node* parent = Node::Create("Parent", _canvas);
    parent->localPosition = c.position;
    parent->localRotation = c.rotation;
    Node* n = Node::Create("Target", parent);
    n->localScale = c.scale;
    if (c.rectSize) n->AddComponent<RectSize>(200, 90);
    auto* image = n->AddComponent<Image>(_sprite);
    // Gives each case its own alpha, 0.5, 0.6, 0.7 and 0.8, by which ImageCommand finds the image.
    image->color = Color{1, 1, 1, 0.5f + 0.1f * static_cast<float>(index++)};

    auto commands = SceneDrawList::Build(0);
    const DrawCommand* cmd = ImageCommand(commands, image->color);
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(cmd->quads.size(), c.rectSize ? 9u : 1u);  // resized sliced sprites draw nine pieces
    Vec2 k[4];
    Bounds(*cmd, k);
    Vec2 centre = (k[0] + k[2]) * 0.5f;
    EXPECT_TRUE(UiHitTest::IsPointerOverUI(centre));
    // Two pixels inside and outside the middle of each drawn edge.
    for (int e = 0; e < 4; ++e) {
      Vec2 a = k[e], b = k[(e + 1) % 4];
      Vec2 mid = (a + b) * 0.5f;
      Vec2 inward = centre - mid;
      float len = std::sqrt(inward.x * inward.x + inward.y * inward.y);
      // Dividing by the length makes the step two pixels whatever the size or turn of the
      // rectangle.
      Vec2 step = inward * (2.0f / len);
      EXPECT_TRUE(UiHitTest::IsPointerOverUI(mid + step)) << "edge " << e;
      EXPECT_FALSE(UiHitTest::IsPointerOverUI(mid - step)) << "edge " << e;
    }
    // Removed before the next case, or this target could still catch the presses that must miss
    // the next one.
    Node::DestroyImmediate(parent);
  }
}

TEST_F(SceneDrawListTest, WorldSpritesSortByLayerThenOrderThenTree) {
  auto make = [&](const char* name, const char* layer, int order, float alpha) {
    Node* n = Node::Create(name);
    n->sortingLayer = layer;
    n->sortingOrder = order;
    n->AddComponent<SpriteRenderer>(_sprite)->color = Color{1, 1, 1, alpha};
  };
  make("a", "Default", 5, 0.1f);
  make("b", "Background", 9, 0.2f);
  make("c", "Default", 3, 0.3f);
  make("d", "Default", 3, 0.4f);
  make("e", "NoSuchLayer", 4, 0.5f);  // sorts as Default
  std::vector<float> drawn;
  for (const DrawCommand& c : SceneDrawList::Build(0))
    if (c.kind == DrawCommand::Kind::Quads) drawn.push_back(c.color.a);
  // Background comes first in spite of its order 9. Within Default, orders 3, 3, 4 and 5 follow,
  // and the tie between "c" and "d" goes to the one created first.
  EXPECT_EQ(drawn, (std::vector<float>{0.2f, 0.3f, 0.4f, 0.5f, 0.1f}));
}

TEST_F(SceneDrawListTest, WorldSpritesTakeTheirSizeFromPixelsPerUnit) {
  Node* n = Node::Create("cube");
  n->localPosition = {1, -2, 0};
  n->localScale = {0.7f, 0.7f, 1};
  n->AddComponent<SpriteRenderer>(_sprite);
  auto commands = SceneDrawList::Build(0);
  ASSERT_EQ(commands.size(), 1u);
  const ScreenQuad& q = commands[0].quads[0];
  float pixelsPerUnit = 1.0f / Camera::Main().WorldUnitsPerPixel();
  // The sprite's 64 by 32 pixels are 0.64 by 0.32 units at 100 pixels per unit. The node's scale
  // makes the width 0.448 units, and `pixelsPerUnit` here turns world units into screen pixels.
  EXPECT_NEAR(q.corners[1].x - q.corners[0].x, 0.64f * 0.7f * pixelsPerUnit, 1e-3);
  EXPECT_NEAR(q.corners[3].y - q.corners[0].y, 0.32f * 0.7f * pixelsPerUnit, 1e-3);
  Vec2 centre = Camera::Main().WorldToScreen({1, -2, 0});
  EXPECT_NEAR((q.corners[0].x + q.corners[2].x) / 2, centre.x, 1e-3);
  EXPECT_NEAR((q.corners[0].y + q.corners[2].y) / 2, centre.y, 1e-3);
}

TEST_F(SceneDrawListTest, FillsAndClipsBecomeTheirCommands) {
  Node* bar = Node::Create("Bar", _canvas);
  bar->AddComponent<RectSize>(300, 30);
  auto* image = bar->AddComponent<Image>(_sprite);
  image->fillMethod = FillMethod::Horizontal;
  image->fillAmount = 0.5f;
  Node* ring = Node::Create("Ring", _canvas);
  ring->AddComponent<RectSize>(50, 50);
  auto* pie = ring->AddComponent<Image>();
  pie->fillMethod = FillMethod::Radial360;
  pie->fillAmount = 0.3f;
  Node* view = Node::Create("View", _canvas);
  view->AddComponent<RectSize>(100, 100);
  // Frozen (disabled) as a panel does during an animation: it still clips.
  view->AddComponent<ScrollArea>()->SetEnabled(false);
  Node::Create("Content", view)->AddComponent<Image>(_sprite);

  auto commands = SceneDrawList::Build(0);
  // In tree order: the bar's quads, the ring's triangles, then the view's clip pushed, its content
  // drawn and the clip popped.
  ASSERT_EQ(commands.size(), 5u);
  // Half a sliced bar: nine pieces spanning half the width.
  float scale = _canvas->GetComponent<Canvas>()->ScaleFactor();
  const auto& pieces = commands[0].quads;
  ASSERT_EQ(pieces.size(), 9u);
  // Half of 300 is 150 canvas units, and the scale factor turns them into screen pixels.
  EXPECT_NEAR(pieces.back().corners[2].x - pieces.front().corners[0].x, 150 * scale, 1e-2);
  EXPECT_EQ(commands[1].kind, DrawCommand::Kind::Triangles);
  EXPECT_EQ(commands[2].kind, DrawCommand::Kind::PushClip);
  EXPECT_NEAR(commands[2].clipWidth, 100 * scale, 1e-2);
  EXPECT_EQ(commands[4].kind, DrawCommand::Kind::PopClip);

  // An unchanged scene draws the same digest; a change shows in it.
  uint64_t before = SceneDrawList::Digest(commands);
  // The list is built anew, so the digest has to follow from the commands' content and not from
  // one particular list.
  EXPECT_EQ(before, SceneDrawList::Digest(SceneDrawList::Build(0)));
  image->fillAmount = 0.6f;
  EXPECT_NE(before, SceneDrawList::Digest(SceneDrawList::Build(0)));
}

// A mirrored screen (read from right to left) puts each element on the other side, draws its picture
// and text the right way round there, turns its text alignment to the reading side, fills bars from
// the right, and takes presses where the element is drawn.
TEST_F(SceneDrawListTest, AMirroredLayoutPlacesEachElementOppositeAndDrawsItTheRightWayRound) {
  Node* screen = Node::Create("Screen", _canvas);
  Node* card = Node::Create("Card", screen);
  card->localPosition = {150, 0, 0};
  card->AddComponent<RectSize>(64, 32);
  card->AddComponent<Image>(_sprite)->color = Color{1, 1, 1, 0.9f};
  Node* label = Node::Create("Label", screen);
  label->localPosition = {-100, 100, 0};
  label->AddComponent<RectSize>(200, 40);
  auto* text = label->AddComponent<Text>("Balance");
  text->alignment = TextAlign::MiddleLeft;
  Node* bar = Node::Create("Bar", screen);
  bar->localPosition = {0, -100, 0};
  bar->AddComponent<RectSize>(300, 30);
  auto* fill = bar->AddComponent<Image>(_sprite);
  fill->color = Color{1, 1, 1, 0.8f};
  fill->fillMethod = FillMethod::Horizontal;
  fill->fillAmount = 0.25f;

  auto drawn = [&] {
    struct Drawn {
      ScreenQuad card;
      float barLeft, barRight;
      Vec2 textOrigin;
      TextAlign align;
    } d{};
    auto commands = SceneDrawList::Build(0);
    d.card = ImageCommand(commands, Color{1, 1, 1, 0.9f})->quads.front();
    const auto& pieces = ImageCommand(commands, Color{1, 1, 1, 0.8f})->quads;
    d.barLeft = 1e9f, d.barRight = -1e9f;
    for (const ScreenQuad& q : pieces)
      for (const ScreenVertex& v : q.corners)
        d.barLeft = std::min(d.barLeft, v.x), d.barRight = std::max(d.barRight, v.x);
    for (const DrawCommand& c : commands)
      if (c.kind == DrawCommand::Kind::Text) {
        d.textOrigin = c.localToScreen.Apply({c.boxX, c.boxY});
        d.align = c.alignment;
        EXPECT_GT(c.localToScreen.a, 0) << "text drawn mirrored";
      }
    return d;
  };
  const float middle = 540 / 2.0f;
  const auto before = drawn();
  screen->mirrored = true;
  const auto after = drawn();

  // The card: the same size on the other side of the middle, its picture not turned over (the
  // texture's left edge still on the screen's left).
  EXPECT_NEAR(after.card.corners[0].x + after.card.corners[2].x - 2 * middle,
              -(before.card.corners[0].x + before.card.corners[2].x - 2 * middle), 0.01);
  EXPECT_LT(after.card.corners[0].x, after.card.corners[1].x);
  EXPECT_EQ(after.card.corners[0].u, 0.0f);
  // The label's box is mirrored and its text keeps to the reading side.
  EXPECT_EQ(before.align, TextAlign::MiddleLeft);
  EXPECT_EQ(after.align, TextAlign::MiddleRight);
  const float scale = _canvas->GetComponent<Canvas>()->ScaleFactor();
  EXPECT_NEAR(after.textOrigin.x - middle, 0, 0.01);  // the box now runs from the middle to x = 200
  EXPECT_NEAR(before.textOrigin.x - middle, -200 * scale, 0.01);
  // A quarter-full bar fills from the right end.
  EXPECT_NEAR(before.barLeft, middle - 150 * scale, 0.01);
  EXPECT_NEAR(after.barRight, middle + 150 * scale, 0.01);
  EXPECT_NEAR(after.barRight - after.barLeft, 75 * scale, 0.01);
  // The press lands on the card where it is drawn now, not where it was.
  const Vec2 cardNow = Vec2{(after.card.corners[0].x + after.card.corners[2].x) / 2,
                            (after.card.corners[0].y + after.card.corners[2].y) / 2};
  const Vec2 cardBefore = Vec2{(before.card.corners[0].x + before.card.corners[2].x) / 2, cardNow.y};
  EXPECT_EQ(UiHitTest::Raycast(cardNow), card);
  EXPECT_NE(UiHitTest::Raycast(cardBefore), card);
}

// A label read from right to left (an Arabic caption, aligned to its layout's start) in a mirrored
// screen keeps to the reading side, the right, as an English one does: the mirror has already moved
// its alignment there, so the text's own direction does not move it back.
TEST_F(SceneDrawListTest, InAMirroredLayoutEveryLabelKeepsToTheReadingSideWhateverItsScript) {
  Node* screen = Node::Create("Screen", _canvas);
  screen->mirrored = true;
  const char* texts[] = {"Balance", "\u0627\u0644\u0631\u0635\u064a\u062f"};  // the second in Arabic
  for (const char* caption : texts) {
    SCOPED_TRACE(caption);
    Node* label = Node::Create("Label", screen);
    label->AddComponent<RectSize>(300, 40);
    label->AddComponent<Text>(caption)->alignment = TextAlign::MiddleLeft;
    const DrawCommand* drawn = nullptr;
    const auto commands = SceneDrawList::Build(0);
    for (const DrawCommand& c : commands)
      if (c.kind == DrawCommand::Kind::Text) drawn = &c;
    ASSERT_NE(drawn, nullptr);
    // Each character 10 pixels wide: the line is far shorter than the box.
    const TextBox::Laid laid = TextBox::Layout(*drawn, 1, [](const std::string& s, int size, bool) {
      return TextMetrics{static_cast<float>(10 * s.size()), static_cast<float>(size),
                         static_cast<float>(size)};
    });
    ASSERT_FALSE(laid.text.pieces.empty());
    float right = 0;
    for (const PlacedText& piece : laid.text.pieces) right = std::max(right, piece.x + piece.width);
    // The box as drawn runs from its mirrored corner; the reading side is its far end.
    EXPECT_NEAR(right, 300, 0.5f);
    Node::DestroyImmediate(label);
  }
}

}  // namespace
}  // namespace platform::render
