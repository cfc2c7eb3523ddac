/*
 * Builds a small scene with one Dropdown under a Canvas, turns it into draw commands with
 * SceneDrawList::Build and checks them for the closed and the open state. OfKind picks out the
 * texts, triangles or quads, and their order in the list is the drawing order. The open list is
 * compared with OptionRect, so what is drawn and what can be hit stay in the same place.
 */
#include "platform/render/dropdown_art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/dropdown.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/render/scene_draw_list.h"
#include "support/test_env.h"

namespace platform::render {
namespace {

class DropdownArtTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    // The engine is a single shared instance, so it is reset before and after each test to keep
    // nodes from leaking into the next one.
    Engine::Instance().Reset();
    Node* canvas = Node::Create("UI");
    canvas->AddComponent<Canvas>();
    Node* node = Node::Create("Picker", canvas);
    node->localPosition = {100, 200, 0};
    node->AddComponent<RectSize>(240.0f, 60.0f);
    _dropdown = node->AddComponent<Dropdown>();
    _dropdown->itemHeight = 40;
    for (int i = 0; i < 18; ++i) _dropdown->options.push_back("Option " + std::to_string(i));
    // Comes after the options are filled, so index 3 already refers to Option 3.
    _dropdown->SetValueWithoutNotify(3);
  }
  void TearDown() override {
    Engine::Instance().Reset();
    QuietTest::TearDown();
  }

  // The pointers lead into the given vector, so it has to outlive the result and must not be
  // changed meanwhile.
  static std::vector<const DrawCommand*> OfKind(const std::vector<DrawCommand>& all, DrawCommand::Kind kind) {
    std::vector<const DrawCommand*> found;
    for (const DrawCommand& c : all)
      if (c.kind == kind) found.push_back(&c);
    return found;
  }
  // How far below its base the arrow's tip lies on screen (positive: it points down).
  static float ArrowTipBelowBase(const DrawCommand& arrow) {
    // Vertex 2 is the tip and vertex 0 a corner of the base.
    return arrow.triangles[2].y - arrow.triangles[0].y;
  }

  Dropdown* _dropdown = nullptr;
};

TEST_F(DropdownArtTest, ClosedABoxWithTheChosenCaptionAndADownArrow) {
  auto commands = SceneDrawList::Build(0);
  auto texts = OfKind(commands, DrawCommand::Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "Option 3");
  auto arrows = OfKind(commands, DrawCommand::Kind::Triangles);
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_GT(ArrowTipBelowBase(*arrows[0]), 0);  // screen y grows downwards: the tip points down
  EXPECT_GE(OfKind(commands, DrawCommand::Kind::Quads).size(), 2u);  // frame and paper
}

TEST_F(DropdownArtTest, OpenEveryOptionInItsHitRectangleOnTopAndTheArrowUp) {
  _dropdown->Show();
  auto commands = SceneDrawList::Build(0);
  auto texts = OfKind(commands, DrawCommand::Kind::Text);
  // One caption plus 18 options, so option i is text i + 1.
  ASSERT_EQ(texts.size(), 19u);  // the box's caption, then the list
  for (int i = 0; i < 18; ++i) {
    const DrawCommand& label = *texts[static_cast<size_t>(i) + 1];
    EXPECT_EQ(label.text, _dropdown->options[static_cast<size_t>(i)]);
    Vec2 min, size;
    _dropdown->OptionRect(i, min, size);
    EXPECT_FLOAT_EQ(label.boxY, min.y);
    // The label fills the full height of its row but starts further right; the 0.01 on the right
    // edge allows for float rounding.
    EXPECT_FLOAT_EQ(label.boxHeight, size.y);
    EXPECT_GT(label.boxX, min.x);
    EXPECT_LE(label.boxX + label.boxWidth, min.x + size.x + 0.01f);
    EXPECT_EQ(label.bold, i == 3);  // the chosen one stands out
  }
  // Compares addresses: the last text must be the very last command, so nothing is drawn over the
  // list.
  EXPECT_EQ(&commands.back(), texts.back());  // drawn last, above everything
  auto arrows = OfKind(commands, DrawCommand::Kind::Triangles);
  ASSERT_EQ(arrows.size(), 1u);
  // Negative now, since the tip lies above the base while the list is open.
  EXPECT_LT(ArrowTipBelowBase(*arrows[0]), 0);
}

}  // namespace
}  // namespace platform::render
