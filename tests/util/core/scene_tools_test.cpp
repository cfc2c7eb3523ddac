/*
 * Runs scene helpers against a headless backend: singletons, delayed actions, animations, UI hit
 * tests and a message listener that is destroyed. Tests move the clock themselves with Step and
 * Advance, so a result can be checked just before and just after the moment it is due. The engine
 * is one shared instance and is reset around each test, while static state outside it is put back
 * by hand.
 */
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/sprite.h"
#include "support/test_env.h"
#include "util/ca_tool.h"
#include "util/check_click_ui_obj.h"
#include "util/message_center.h"
#include "util/singleton.h"
#include "util/singleton_mono.h"
#include "util/ui_object_mask.h"
#include "util/velnora_ca_tool.h"
#include "util/velnora_tool_util.h"
#include "util/wait_to_do_something.h"

namespace {

using platform::Engine;
using platform::Node;
using Velnora::ToolUtil::WaitToDoSomething;

// Empty classes are enough, because each template is instantiated with the derived class and so
// keeps a separate instance for it. Panel goes away with its scene, Keeper survives the change.
class Panel : public Velnora::ToolUtil::Singleton<Panel> {};
class Keeper : public Velnora::ToolUtil::SingletonMono<Keeper> {};

class SceneToolsTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    Engine::Instance().Reset();
  }
  void TearDown() override {
    // This static list keeps node pointers beyond the test, so it is emptied before the engine is
    // reset.
    Velnora::ToolUtil::UIObjectMask::Instance._graphicRaycaster.clear();
    Engine::Instance().Reset();
    QuietTest::TearDown();
  }
  // As a fixture member it exists before SetUp resets the engine and is destroyed after TearDown
  // has finished.
  platform::HeadlessBackend backend;
};

TEST_F(SceneToolsTest, SceneSingletonFindsTheSceneObjectAndGoesWithTheScene) {
  Node* layout = Node::Create("TipsPanel");
  Panel* placed = layout->AddComponent<Panel>();
  // A component already placed in the scene has to be found, not doubled by a new one.
  EXPECT_EQ(Panel::Instance(), placed);
  EXPECT_TRUE(Panel::exists());
  // No Keeper was placed, so this call creates one, on a node named after the class.
  Keeper* keeper = Keeper::Instance();
  EXPECT_EQ(keeper->node()->Name(), "Keeper");
  platform::SceneManager::Load("next", [] {});
  backend.Step();
  EXPECT_FALSE(Panel::exists());
  // exists() only asks and creates nothing, whereas Instance() makes a new object once the old one
  // has gone with its scene.
  Panel* made = Panel::Instance();
  EXPECT_NE(made, nullptr);
  EXPECT_EQ(made->node()->Name().find("Panel") != std::string::npos, true);
  EXPECT_EQ(Keeper::Instance(), keeper);  // the persistent one survives the scene change
}

TEST_F(SceneToolsTest, DelayedActionsUseTheGameClockAndOutliveAClosedScreen) {
  int runs = 0;
  Node* screen = Node::Create("screen");
  WaitToDoSomething::Instance()->WaitForTimeToDo(0.5f, [&] { ++runs; });
  screen->SetActive(false);  // closed, not destroyed
  // Adds 10 where the first action adds 1, so the final sum shows which of them ran. The owner is
  // tied in through its Life(), which ends with destruction, not with deactivation.
  WaitToDoSomething::Instance()->WaitForTimeToDo(
      0.5f, [&] { runs += 10; }, screen->Life());
  Engine::Instance().SetTimeScale(0);
  backend.Advance(2.0);
  EXPECT_EQ(runs, 0);  // the game clock stood still
  Engine::Instance().SetTimeScale(1);
  // 0.45 of the 0.5 seconds. The 2.0 seconds spent at scale 0 do not count, otherwise both actions
  // would be due by now.
  backend.Advance(0.45);
  EXPECT_EQ(runs, 0);
  backend.Advance(0.1);
  EXPECT_EQ(runs, 11);
}

TEST_F(SceneToolsTest, DelayedActionOfADestroyedOwnerIsDropped) {
  int runs = 0;
  Node* screen = Node::Create("screen");
  WaitToDoSomething::Instance()->WaitForTimeToDo(
      0.2f, [&] { ++runs; }, screen->Life());
  // The owner goes before the 0.2 seconds are over, so the action is still waiting and must be
  // dropped, not run late.
  Node::Destroy(screen);
  backend.Advance(0.5);
  EXPECT_EQ(runs, 0);
}

TEST_F(SceneToolsTest, PopUpOpensAndClosesItsViewboxOnce) {
  Node* popup = Node::Create("popup");
  Node* viewbox = Node::Create("viewbox", popup);
  popup->SetActive(false);
  ToolUtil::CATool::PopUpAction(true, popup, 1.2f);
  EXPECT_TRUE(popup->ActiveSelf());
  // Opening activates the popup at once and starts the viewbox at half size, to grow to the 1.2
  // passed in.
  EXPECT_FLOAT_EQ(viewbox->localScale.x, 0.5f);
  backend.Advance(0.1);
  ToolUtil::CATool::PopUpAction(true, popup);  // already visible: nothing, the first tween goes on
  backend.Advance(0.15);
  // 0.1 + 0.15 = 0.25 seconds after the first call. A tween restarted by the second call would be
  // only 0.15 seconds along.
  EXPECT_FLOAT_EQ(viewbox->localScale.x, 1.2f);
  ToolUtil::CATool::PopUpAction(false, popup);
  EXPECT_TRUE(popup->ActiveSelf());  // hidden only once the close animation ends
  backend.Advance(0.25);
  EXPECT_FALSE(popup->ActiveSelf());
  EXPECT_FLOAT_EQ(viewbox->localScale.x, 0.0f);
}

TEST_F(SceneToolsTest, GoldBurstCallsBackOnceWhenTheLastCoinLands) {
  Node* canvas = Node::Create("canvas");
  canvas->AddComponent<platform::Canvas>();
  Node* target = Node::Create("balance", canvas);
  target->localPosition = {200, 500, 0};
  int calls = 0;
  Velnora::ToolUtil::CATool::CreatorGoldEffect(
      canvas, nullptr, [&] { ++calls; }, target);
  backend.Step();
  // The coins hang under a temporary node named mask, which is gone again by the end of the test.
  Node* holder = canvas->FindChild("mask");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->ChildCount(), 22u);
  // The last landing falls within the next 0.1 seconds: no call up to here, one call after it.
  backend.Advance(1.80);
  EXPECT_EQ(calls, 0);
  backend.Advance(0.1);
  EXPECT_EQ(calls, 1);
  // Another second shows that the callback is not repeated.
  backend.Advance(1.0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(canvas->FindChild("mask"), nullptr);
}

TEST_F(SceneToolsTest, RibbonPiecesShrinkAndGo) {
  Node* canvas = Node::Create("canvas");
  canvas->AddComponent<platform::Canvas>();
  platform::Sprite ribbon;
  ribbon.width = ribbon.height = 20;
  Velnora::ToolUtil::CATool::CreateRibbonEffect(canvas, {&ribbon}, nullptr, nullptr);
  // The pieces are direct children of the canvas, without a holder node as in the gold burst.
  EXPECT_EQ(canvas->ChildCount(), 62u);
  for (Node* piece : canvas->Children()) {
    EXPECT_GE(piece->localScale.x, 0.3f);
    EXPECT_LE(piece->localScale.x, 0.8f);
  }
  // Shrinking is over by 1.45 seconds and removal by 1.55, so pieces vanish at zero size instead
  // of popping out.
  backend.Advance(1.45);
  for (Node* piece : canvas->Children()) EXPECT_NEAR(piece->localScale.x, 0.0f, 1e-4);
  backend.Advance(0.1);
  EXPECT_EQ(canvas->ChildCount(), 0u);
}

TEST_F(SceneToolsTest, PressOnAButtonCountsAsUiAndBesideItDoesNot) {
  Node* canvas = Node::Create("canvas");
  canvas->AddComponent<platform::Canvas>();
  Node* button = Node::Create("pause", canvas);
  button->AddComponent<platform::Image>();
  button->AddComponent<platform::RectSize>(100.0f, 100.0f);
  button->localPosition = {0, 400, 0};
  Velnora::ToolUtil::UIObjectMask::Instance._graphicRaycaster = {canvas};
  backend.Step();

  platform::Vec2 onButton = platform::HeadlessBackend::NodeScreenCentre(button);
  backend.DownScreen(onButton.x, onButton.y);
  backend.Step();
  EXPECT_TRUE(Velnora::ToolUtil::CheckClickUIObj::CheckIsClickUIObj());
  EXPECT_TRUE(Velnora::ToolUtil::CheckClickUIObj::CheckGuiRaycastObjects());
  // The pointer is released first, so that the press below is a new one and not a continued one.
  backend.UpScreen(onButton.x, onButton.y);
  backend.Step();

  // Same x, but moved 300 along the screen's y axis, off the button.
  backend.DownScreen(onButton.x, onButton.y + 300);
  backend.Step();
  EXPECT_FALSE(Velnora::ToolUtil::CheckClickUIObj::CheckIsClickUIObj());
  EXPECT_FALSE(Velnora::ToolUtil::CheckClickUIObj::CheckGuiRaycastObjects());
}

TEST_F(SceneToolsTest, OnlyTheFirstToolObjectStays) {
  // The flag is static and may still be set from earlier use; lowering it lets the component below
  // count as the first.
  Velnora::ToolUtil::VelnoraToolUtil::IsVelnoraToolUtil = false;
  Node* first = Node::Create("tools");
  first->AddComponent<Velnora::ToolUtil::VelnoraToolUtil>();
  Node* second = Node::Create("tools copy");
  second->AddComponent<Velnora::ToolUtil::VelnoraToolUtil>();
  backend.Step();
  EXPECT_TRUE(first->KeptOnLoad());
  EXPECT_EQ(Node::FindInScene("tools copy", true), nullptr);
}

TEST_F(SceneToolsTest, HandlerOfADestroyedReceiverIsSkipped) {
  struct Listener : platform::Behaviour {
    int* hits = nullptr;
    void OnMsg(const Velnora::ToolUtil::MessageEntity*) { ++*hits; }
  };
  int hits = 0;
  Node* holder = Node::Create("listener");
  Listener* listener = holder->AddComponent<Listener>();
  listener->hits = &hits;
  // Bound to a component, so the handler can tell when its receiver has been destroyed.
  auto handler = Velnora::ToolUtil::DelMessageDelivery::Of(listener, &Listener::OnMsg);
  Velnora::ToolUtil::MessageCenter::AddMsgListener("RefreshCash", handler);
  Velnora::ToolUtil::MessageCenter::DispatchMessage("RefreshCash");
  Node::Destroy(holder);
  backend.Step();
  // The handler was not removed from the list, so this dispatch meets it again; hits stays at 1
  // because it is skipped.
  Velnora::ToolUtil::MessageCenter::DispatchMessage("RefreshCash");  // never reaches freed memory
  EXPECT_EQ(hits, 1);
  // SceneToolsTest's own TearDown does not touch the message center, so the dead entry is cleared
  // here.
  Velnora::ToolUtil::MessageCenter::ClearMsgListener();
}

}  // namespace
