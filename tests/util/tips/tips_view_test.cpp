/*
 * Drives the tips panel on a headless engine: toasts that rise, fade and remove themselves, and a
 * loading overlay with a spinning mark. SetUp builds a fresh panel under a canvas, the tests open
 * toasts or the overlay, and backend.Advance plays the animation so that positions, alphas and
 * child counts can be read at known times. Times are counted from the opening of a toast, so the
 * steps within a test add up.
 */
#include "util/tips/tips_view.h"

#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/text.h"
#include "support/test_env.h"
#include "util/localization/language_manager.h"
#include "util/tips/tips_view_layout.h"

namespace {

using Velnora::ToolUtil::TipsView;

// Canvas and view point into the scene made by SetUp; a test that resets the engine or changes the
// scene must not use them afterwards.
class TipsViewTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    platform::Engine::Instance().Reset();
    canvas = platform::Node::Create("Canvas");
    canvas->AddComponent<platform::Canvas>();
    view = Velnora::ToolUtil::BuildTipsView(canvas);
  }
  void TearDown() override {
    platform::Engine::Instance().Reset();
    QuietTest::TearDown();
  }

  // The toast copies on screen (the template stays hidden).
  std::vector<platform::Node*> Toasts() const {
    std::vector<platform::Node*> toasts;
    // The copies carry the template's name, so the active flag tells them apart from it; the
    // overlay drops out by name.
    for (platform::Node* child : view->node()->Children())
      if (child->Name() == "TipsUI" && child->ActiveSelf() && !child->IsDestroying()) toasts.push_back(child);
    return toasts;
  }
  static float ImageAlpha(platform::Node* toast) { return toast->GetComponent<platform::Image>()->color.a; }
  // Passing true includes inactive nodes in the search, which the hidden template's text needs
  // too.
  static float TextAlpha(platform::Node* toast) {
    return toast->GetComponentInChildren<platform::Text>(true)->color.a;
  }

  platform::HeadlessBackend backend;
  platform::Node* canvas = nullptr;
  TipsView* view = nullptr;
};

TEST_F(TipsViewTest, TheBuiltPanelIsTheSingleInstanceWithItsHiddenParts) {
  EXPECT_EQ(TipsView::Instance(), view);
  platform::Node* panel = view->node();
  ASSERT_NE(panel->Find("TipsUI"), nullptr);
  EXPECT_FALSE(panel->Find("TipsUI")->ActiveSelf());
  EXPECT_NE(panel->Find("TipsUI")->GetComponentInChildren<platform::Text>(true), nullptr);
  ASSERT_NE(panel->Find("LoadUI/loading"), nullptr);
  EXPECT_FALSE(panel->Find("LoadUI")->ActiveSelf());
}

TEST_F(TipsViewTest, AToastRisesFadesInThenOutAndIsGoneAfterTwoSeconds) {
  view->OpenTipsView("Skip ads, lose rewards.");  // before the panel's first frame
  auto toasts = Toasts();
  ASSERT_EQ(toasts.size(), 1u);
  platform::Node* toast = toasts[0];
  EXPECT_EQ(toast->GetComponentInChildren<platform::Text>(true)->text, "Skip ads, lose rewards.");
  // The start lies 50 below the middle; the toast must have passed 0 by half time.
  EXPECT_EQ(toast->localPosition, platform::Vec3(0, -50, 0));

  backend.Advance(1.0);
  // The fade-in is over by now: the text is fully opaque while the image stops at half, so the
  // image's alpha is half the text's throughout the fade-out as well.
  EXPECT_NEAR(ImageAlpha(toast), 0.5f, 1e-3);
  EXPECT_NEAR(TextAlpha(toast), 1.0f, 1e-3);
  EXPECT_GT(toast->localPosition.y, 0.0f);  // out-quad: past the middle at half time

  // The fade-out fills the last half second, 1.5 to 2.0 s, which puts 1.75 s at its middle. The
  // image is at 0.5 * 0.25 = 0.125.
  backend.Advance(0.75);  // half-way through the fade-out: 1 - OutQuad(0.5) = 0.25
  EXPECT_NEAR(TextAlpha(toast), 0.25f, 0.02);
  EXPECT_NEAR(ImageAlpha(toast), 0.125f, 0.02);
  EXPECT_EQ(Toasts().size(), 1u);

  // Checks at 1.95 and 2.05 s bracket the end at 2 s without depending on the exact frame that
  // removes the toast.
  backend.Advance(0.2);  // 1.95 s
  EXPECT_EQ(Toasts().size(), 1u);
  backend.Advance(0.1);  // 2.05 s
  EXPECT_TRUE(Toasts().empty());
  // A toast that was hidden but not destroyed would raise this count.
  EXPECT_EQ(view->node()->ChildCount(), 2u);  // template and overlay only
}

TEST_F(TipsViewTest, TheToastShowsTheTextOfTheCurrentLanguage) {
  auto* languages = ToolUtil::LanguageManager::Instance();
  // A row holds the source text, which serves as the key, and its translation. A text with no row
  // is shown as given.
  languages->LoadTable(R"([["Skip ads, lose rewards.","Lewati iklan, hadiah hilang."]])", "test");
  languages->LanguageKey = ToolUtil::LanguageType::ID;
  view->OpenTipsView("Skip ads, lose rewards.");
  view->OpenTipsView("Not in the table");
  auto toasts = Toasts();
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(toasts[0]->GetComponentInChildren<platform::Text>(true)->text, "Lewati iklan, hadiah hilang.");
  EXPECT_EQ(toasts[1]->GetComponentInChildren<platform::Text>(true)->text, "Not in the table");
}

TEST_F(TipsViewTest, TwoToastsInQuickSuccessionAreBothShownAndEachLeavesOnItsOwnTime) {
  view->OpenTipsView("first");
  backend.Advance(0.3);
  view->OpenTipsView("second");
  ASSERT_EQ(Toasts().size(), 2u);
  // Toasts() keeps the order of the children, so the first entry is the toast opened first.
  const float firstY = Toasts()[0]->localPosition.y;
  const float secondY = Toasts()[1]->localPosition.y;
  EXPECT_GT(firstY, secondY);  // the older one has risen further

  backend.Advance(1.75);  // 2.05 s after the first, 1.75 s after the second
  auto left = Toasts();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]->GetComponentInChildren<platform::Text>(true)->text, "second");
  // Brings the second toast to 2.05 s of its own time.
  backend.Advance(0.3);
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(TipsViewTest, ToastsRunOnTheGameClock) {
  view->OpenTipsView("paused");
  platform::Engine::Instance().SetTimeScale(0.0f);
  // At time scale 0 these 5 s add nothing to the toast's age, though they are more than twice its
  // life; it then needs its full 2 s.
  backend.Advance(5.0);
  EXPECT_EQ(Toasts().size(), 1u);
  platform::Engine::Instance().SetTimeScale(1.0f);
  backend.Advance(2.1);
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(TipsViewTest, LoadingOverlaySpinsAtHundredDegreesASecondAndKeepsItsAngle) {
  platform::Node* overlay = view->node()->Find("LoadUI");
  platform::Node* mark = view->node()->Find("LoadUI/loading");

  // The mark must not turn while the overlay is closed, so the angle is still 0 after half a
  // second.
  view->CloseLoadUI();  // closing a closed overlay: hidden, angle unchanged
  EXPECT_FALSE(overlay->ActiveSelf());
  backend.Advance(0.5);
  EXPECT_EQ(view->LoadingAngle(), 0.0f);

  view->OpenLoadUI();
  view->OpenLoadUI();  // opening an open one changes nothing
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_TRUE(view->IsLoading());
  backend.Advance(1.0);
  // The tolerance of 2 degrees is 0.02 s of turning, room for the frame in which the overlay
  // opens.
  EXPECT_NEAR(view->LoadingAngle(), 100.0f, 2.0f);
  EXPECT_FLOAT_EQ(mark->localRotation.z, view->LoadingAngle());

  view->CloseLoadUI();
  const float kept = view->LoadingAngle();
  backend.Advance(1.0);
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_EQ(view->LoadingAngle(), kept);

  // Reopening goes on from the kept angle: about 100 + 300 = 400 degrees, which wraps to about 40.
  view->OpenLoadUI();
  backend.Advance(3.0);  // past a full turn: the angle stays within one turn
  EXPECT_NEAR(view->LoadingAngle(), kept + 300.0f - 360.0f, 3.0f);
}

TEST_F(TipsViewTest, APanelWithoutItsPartsLogsAndShowsNothing) {
  // Removes the panel from SetUp, so that Instance() has to make one, without template or overlay.
  platform::Engine::Instance().Reset();
  TipsView* bare = TipsView::Instance();  // no panel in the scene: a new empty one
  ASSERT_NE(bare, nullptr);
  bare->OpenTipsView("nothing");
  bare->OpenLoadUI();
  bare->CloseLoadUI();
  backend.Advance(3.0);
  EXPECT_TRUE(log->Contains("TipsUI"));
  EXPECT_TRUE(log->Contains("LoadUI"));
  // The missing parts are logged and not created on demand.
  EXPECT_EQ(bare->node()->ChildCount(), 0u);
}

TEST_F(TipsViewTest, ASceneChangeWhileToastsAreUnderWayLeavesNoPendingWork) {
  view->OpenTipsView("going");
  // Leaves a toast in the middle of its fade-out, with its removal still to come, when the scene
  // goes away.
  backend.Advance(1.6);  // the fade-out has been scheduled
  platform::SceneManager::Load("Next", [] { platform::Node::Create("Board"); });
  backend.Advance(1.0);
  EXPECT_EQ(platform::Node::FindInScene("TipsView", true), nullptr);
  // exists() is asked because Instance() would create a new panel and hide the result.
  EXPECT_FALSE(TipsView::exists());
}

}  // namespace
