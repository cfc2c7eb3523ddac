/*
 * Shows toast messages on a headless engine and checks the nodes that turn up under the scene's
 * canvas roots. A test makes a named root and an instance with its templates, calls the static
 * message functions, then moves the clock through the backend until the copies are gone. The
 * engine is reset before and after each test so that no nodes carry over.
 */
#include "util/tips/game_message_util.h"

#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text.h"
#include "support/test_env.h"
#include "util/tips/game_message_layout.h"
#include "util/tips/velnora_game_message_util.h"

namespace {

class GameMessageUtilTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    platform::Engine::Instance().Reset();
  }
  void TearDown() override {
    platform::Engine::Instance().Reset();
    QuietTest::TearDown();
  }
  // The name decides which toasts land here: plain ones from GameMessageUtil need CanvasUI, its
  // picture ones and the plain ones of the Velnora class need Canvas.
  static platform::Node* UiRoot(const char* name) {
    platform::Node* root = platform::Node::Create(name);
    root->AddComponent<platform::Canvas>();
    return root;
  }
  // T is either of the two message classes; without the templates built here a message shows
  // nothing, as the first test checks.
  template <class T>
  static T* MakeUtil() {
    T* made = platform::Node::Create("GameMessageUtil")->AddComponent<T>();
    util::BuildGameMessageTemplates(*made);
    return made;
  }
  static std::vector<platform::Node*> Live(platform::Node* root) {
    std::vector<platform::Node*> live;
    // A removed toast can still be listed among the children while its destruction is pending, so
    // those are left out.
    for (platform::Node* child : root->Children())
      if (!child->IsDestroying()) live.push_back(child);
    return live;
  }

  platform::HeadlessBackend backend;
};

TEST_F(GameMessageUtilTest, WithoutAnInstanceOrATemplateNothingIsShown) {
  platform::Node* root = UiRoot("CanvasUI");
  GameMessageUtil::NormalMessage("Not enough gold!");
  EXPECT_TRUE(log->Contains("no instance"));

  // Adding the component is enough to register the instance, but its templates are still unset, so
  // both kinds of message must leave the root empty.
  auto* bare = platform::Node::Create("GameMessageUtil")->AddComponent<GameMessageUtil>();
  EXPECT_EQ(GameMessageUtil::Instance(), bare);
  GameMessageUtil::NormalMessage("Not enough gold!");
  GameMessageUtil::SpriteMessage(nullptr, "x");
  EXPECT_TRUE(root->Children().empty());
}

TEST_F(GameMessageUtilTest, APlainToastShowsTheTextAsGivenRisesFadesAndRemovesItself) {
  platform::Node* root = UiRoot("CanvasUI");
  auto* messages = MakeUtil<GameMessageUtil>();
  EXPECT_TRUE(messages->node()->KeptOnLoad());
  // A template scale other than 1 makes the reset visible in the copy.
  messages->NormalTipsObj->localScale = {2, 2, 1};

  GameMessageUtil::NormalMessage("Ad is not ready yet, please try again later.");
  auto toasts = Live(root);
  ASSERT_EQ(toasts.size(), 1u);
  platform::Node* toast = toasts[0];
  EXPECT_TRUE(toast->ActiveSelf());
  EXPECT_EQ(toast->GetComponentInChildren<platform::Text>()->text,
            "Ad is not ready yet, please try again later.");
  EXPECT_EQ(toast->localPosition, platform::Vec3(0, 0, 0));
  EXPECT_EQ(toast->localScale, platform::Vec3(1, 1, 1));  // the game's instance resets the scale

  backend.Advance(1.0);
  EXPECT_GT(toast->localPosition.y, 100.0f);
  EXPECT_LT(toast->Find("Text")->GetComponent<platform::Text>()->color.a, 1.0f);
  // 2.05 s in all, just past the toast's life.
  backend.Advance(1.05);
  EXPECT_TRUE(Live(root).empty());
  EXPECT_NE(messages->NormalTipsObj.Get(), nullptr);  // the template stays
}

TEST_F(GameMessageUtilTest, TheCashOutInstanceUsesItsOwnRootAndKeepsTheScale) {
  platform::Node* game = UiRoot("CanvasUI");
  platform::Node* cashOut = UiRoot("Canvas");
  auto* messages = MakeUtil<Velnora::ToolUtil::GameMessageUtil>();
  messages->NormalTipsObj->localScale = {2, 2, 1};
  Velnora::ToolUtil::GameMessageUtil::NormalMessage("hello");
  // Both roots exist, so an empty game root shows that the parent was chosen by name.
  EXPECT_TRUE(Live(game).empty());
  ASSERT_EQ(Live(cashOut).size(), 1u);
  EXPECT_EQ(Live(cashOut)[0]->localScale, platform::Vec3(2, 2, 1));
}

TEST_F(GameMessageUtilTest, AMissingUiRootIsLoggedAndSkipped) {
  MakeUtil<GameMessageUtil>();
  GameMessageUtil::NormalMessage("lost");
  // Time runs on past a toast's life so that work left behind by the skipped message would show
  // up.
  backend.Advance(2.5);
  EXPECT_TRUE(log->Contains("CanvasUI"));
}

TEST_F(GameMessageUtilTest, APictureToastFitsTheSpriteIntoTheBoxWithItsProportions) {
  platform::Node* root = UiRoot("Canvas");
  auto* messages = MakeUtil<GameMessageUtil>();
  auto* box = messages->SpriteTipsObj->Find("image")->GetComponent<platform::RectSize>();
  const float side = box->width;
  // The sizes expected below hold only for a square box.
  ASSERT_EQ(box->height, side);

  // Twice as wide as high: the width fills the box and the height follows, 100 * side / 200 = side
  // / 2.
  platform::Sprite wide;
  wide.width = 200;
  wide.height = 100;
  GameMessageUtil::SpriteMessage(&wide, "wide");
  auto toasts = Live(root);
  ASSERT_EQ(toasts.size(), 1u);
  platform::Node* picture = toasts[0]->Find("image");
  EXPECT_EQ(picture->GetComponent<platform::Image>()->sprite, &wide);
  EXPECT_FLOAT_EQ(picture->GetComponent<platform::RectSize>()->width, side);
  EXPECT_FLOAT_EQ(picture->GetComponent<platform::RectSize>()->height, side / 2);
  EXPECT_EQ(box->width, side);  // the template's box is left alone
  backend.Advance(2.1);
  EXPECT_TRUE(Live(root).empty());
}

}  // namespace
