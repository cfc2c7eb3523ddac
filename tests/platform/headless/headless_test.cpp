// The headless backend and the input path: presses at screen / world / node positions, the camera,
// the UI hit test and the button click dispatch, scroll drags, text fields and dropdowns.
#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/button.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/dropdown.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/input.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/scroll_area.h"
#include "platform/engine/text_input.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui_hit_test.h"
#include "support/test_env.h"

using namespace platform;

namespace {

// Gives each test a fresh engine, a headless backend and an empty canvas. At the design size of
// 720 x 1334 the canvas centre is screen point (360, 667), from which the positions below are
// worked out.
class HeadlessTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    Engine::Instance().Reset();
    backend = std::make_unique<HeadlessBackend>();
    canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override {
    // Released before the engine is reset, the reverse of the order in SetUp.
    backend.reset();
    Engine::Instance().Reset();
    QuietTest::TearDown();
  }
  // A button of w x h canvas units at canvas position (x, y).
  Button* MakeButton(const char* name, float x, float y, float w, float h, Node* parent = nullptr) {
    // Without a parent the button goes straight onto the canvas, so its position is measured from
    // the canvas centre.
    Node* n = Node::Create(name, parent ? parent : canvas);
    n->localPosition = {x, y, 0};
    n->AddComponent<RectSize>(w, h);
    n->AddComponent<Image>();
    auto* b = n->AddComponent<Button>();
    return b;
  }
  std::unique_ptr<HeadlessBackend> backend;
  Node* canvas = nullptr;
};

}  // namespace

TEST_F(HeadlessTest, AdvanceRunsFixedStepsAndCarriesTheRemainder) {
  // 0.5 s at 60 steps a second.
  EXPECT_EQ(backend->Advance(0.5), 30);
  EXPECT_NEAR(Engine::Instance().Time().time, 0.5, 1e-9);
  // 0.01 s is shorter than a step of about 0.0167 s, so no step runs, but the time is kept.
  EXPECT_EQ(backend->Advance(0.01), 0);
  EXPECT_EQ(backend->Advance(0.01), 1);  // 0.02 carried: one step of 1/60
  backend->SetStep(0.1);
  // The remainder of about 0.0033 s from before is too small to add an eleventh step.
  EXPECT_EQ(backend->Advance(1.0), 10);
}

TEST_F(HeadlessTest, DefaultScreenIsThePortraitDesign) {
  EXPECT_EQ(Engine::Instance().ScreenWidth(), 720);
  EXPECT_EQ(Engine::Instance().ScreenHeight(), 1334);
  backend->Step();
  // The canvas covers the screen: 1 canvas unit = 1 pixel at the design size.
  EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), 1.0f, 1e-5);
}

TEST_F(HeadlessTest, PressOnAButtonClicksItOnce) {
  // Canvas y grows upwards, so -200 lies below the centre: the button covers screen x 260 to 460
  // and y 827 to 907.
  Button* b = MakeButton("Ok", 0, -200, 200, 80);
  int clicks = 0;
  b->AddListener([&] { ++clicks; });
  backend->PressNode(b->node());
  EXPECT_EQ(clicks, 1);
  backend->PressScreen(360, 667);  // the screen centre: beside the button
  EXPECT_EQ(clicks, 1);
  // Point (450, 897), 10 pixels inside the right and the lower edge.
  backend->PressScreen(360 + 90, 667 + 200 + 30);  // inside, near a corner (screen y grows down)
  EXPECT_EQ(clicks, 2);
}

TEST_F(HeadlessTest, HitTestAndPointerOverUI) {
  MakeButton("Ok", 0, 0, 100, 100);
  backend->Step();
  EXPECT_TRUE(UiHitTest::IsPointerOverUI({360, 667}));
  // The button covers y 617 to 717, so y 100 is clear of it.
  EXPECT_FALSE(UiHitTest::IsPointerOverUI({360, 100}));
  EXPECT_TRUE(UiHitTest::AreTouchesOverUI());  // no touch: true
  backend->DownScreen(360, 100);
  backend->Step();
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_FALSE(UiHitTest::AreTouchesOverUI());
  backend->UpScreen(360, 100);
  backend->Step();
  // The frame of the release still reports it; the touch is gone from the count one frame later.
  EXPECT_TRUE(Input::PointerUp());
  backend->Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(HeadlessTest, TheTopMostElementTakesThePress) {
  Button* below = MakeButton("Below", 0, 0, 200, 200);
  int clicks = 0;
  below->AddListener([&] { ++clicks; });
  Node* cover = Node::Create("Cover", canvas);  // a later sibling is drawn on top
  // The cover has no image and no button, yet as a raycast target it takes the press and keeps it
  // from the button below.
  cover->AddComponent<RectSize>(5000.0f, 5000.0f)->raycastTarget = true;
  backend->PressNode(below->node());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(UiHitTest::Raycast({360, 667}), cover);
  // An inactive node is left out of the hit test, so the same press now reaches the button.
  cover->SetActive(false);
  backend->PressNode(below->node());
  EXPECT_EQ(clicks, 1);
}

TEST_F(HeadlessTest, PressesBubbleFromChildrenAndNonInteractableButtonsSwallow) {
  Button* b = MakeButton("Panel", 0, 0, 300, 300);
  Node* icon = Node::Create("icon", b->node());
  icon->AddComponent<RectSize>(50.0f, 50.0f);
  icon->AddComponent<Image>();
  int clicks = 0;
  b->AddListener([&] { ++clicks; });
  // The icon is hit first but has no button of its own, so the click goes to its parent's.
  backend->PressNode(icon);
  EXPECT_EQ(clicks, 1);
  b->interactable = false;
  backend->PressNode(icon);
  EXPECT_EQ(clicks, 1);
  // A disabled button still counts as UI and so swallows the press, though ButtonAt no longer
  // finds it.
  EXPECT_TRUE(UiHitTest::IsPointerOverUI(HeadlessBackend::NodeScreenCentre(icon)));
  EXPECT_EQ(UiHitTest::ButtonAt(HeadlessBackend::NodeScreenCentre(icon)), nullptr);
}

TEST_F(HeadlessTest, ReleasingOutsideTheButtonDoesNotClick) {
  Button* b = MakeButton("Ok", 0, 0, 100, 100);
  int clicks = 0;
  b->AddListener([&] { ++clicks; });
  backend->DownNode(b->node());
  // The press needs a frame of its own, so that the button is seen held before the release.
  backend->Step();
  EXPECT_TRUE(b->IsPressed());
  backend->UpScreen(10, 10);
  backend->Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->IsPressed());
}

TEST_F(HeadlessTest, ListenerBoundToADestroyedOwnerIsSkipped) {
  Button* b = MakeButton("Ok", 0, 0, 100, 100);
  Node* screen = Node::Create("Screen");
  int clicks = 0;
  // The second argument ties the listener to the life of the screen node, not to that of the
  // button.
  b->AddListener([&] { ++clicks; }, screen->Life());
  // The button itself stays alive, so the missing click can only come from the dead owner.
  Node::Destroy(screen);
  backend->PressNode(b->node());
  EXPECT_EQ(clicks, 0);
}

TEST_F(HeadlessTest, PressWorldGoesThroughTheCamera) {
  Camera::Main().position = {2, 2, -10};
  Vec2 s = HeadlessBackend::WorldToScreen({2.4f, 3.6f, 0});
  // The point is 0.4 units right of the camera, and the camera looks at the screen centre, x 360.
  EXPECT_NEAR(s.x, 360 + 0.4f / Camera::Main().WorldUnitsPerPixel(), 1e-3);
  Vec3 seen;
  // Notes where the pointer is in the world during the frame of the press, which checks the way
  // back from screen to world.
  class Probe : public Behaviour {
   public:
    Vec3* out;
    explicit Probe(Vec3* o) : out(o) {}
    void Update(float) override {
      if (Input::PointerDown()) *out = Camera::Main().ScreenToWorld(Input::PointerPosition());
    }
  };
  Node::Create("probe")->AddComponent<Probe>(&seen);
  backend->PressWorld(2.4f, 3.6f);
  EXPECT_NEAR(seen.x, 2.4f, 1e-3);
  EXPECT_NEAR(seen.y, 3.6f, 1e-3);
  EXPECT_FALSE(UiHitTest::IsPointerOverUI(s));
}

TEST_F(HeadlessTest, DragScrollsAScrollAreaAndCancelsTheClick) {
  Node* view = Node::Create("View", canvas);
  view->AddComponent<RectSize>(400.0f, 400.0f);
  auto* scroll = view->AddComponent<ScrollArea>();
  Node* content = Node::Create("Content", view);
  content->AddComponent<RectSize>(400.0f, 1000.0f);
  scroll->SetContent(content);
  Button* item = MakeButton("Item", 0, 0, 300, 80, content);
  int clicks = 0;
  item->AddListener([&] { ++clicks; });
  // The drag starts on the item, which covers y 627 to 707; without the scroll area taking over,
  // this could count as a press.
  backend->DragScreen({360, 700}, {360, 500}, 5);  // up by 200 pixels
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(scroll->Scroll().y, 200, 1e-2);
  EXPECT_NEAR(content->localPosition.y, 200, 1e-2);
  // 200 already scrolled and 700 more would make 900, but the content is only 600 taller than the
  // view.
  backend->DragScreen({360, 700}, {360, 0}, 5);  // clamped at 1000 - 400
  EXPECT_NEAR(scroll->Scroll().y, 600, 1e-2);
  // Hits outside the viewport are clipped: the item now sits above the view.
  EXPECT_EQ(UiHitTest::ButtonAt(HeadlessBackend::NodeScreenCentre(item->node())), nullptr);
}

TEST_F(HeadlessTest, TextInputFocusesOnPressAndTakesTypedText) {
  Node* field = Node::Create("Account", canvas);
  field->AddComponent<RectSize>(400.0f, 60.0f);
  auto* input = field->AddComponent<TextInput>();
  // The limit counts characters, not bytes: the accented letter takes two bytes but counts once.
  input->characterLimit = 5;
  std::string ended;
  input->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
  backend->PressNode(field);
  EXPECT_TRUE(input->IsFocused());
  backend->TypeText(
      "ab\xC3\xA9"
      "cdef");  // "abécdef", 5 characters kept
  backend->Step();
  EXPECT_EQ(input->text,
            "ab\xC3\xA9"
            "cd");
  backend->PressKey(Key::Backspace);
  backend->Step();
  EXPECT_EQ(input->text,
            "ab\xC3\xA9"
            "c");
  // A phone keyboard replacing its word within one frame: its backspaces and text count in their order.
  backend->TypeText("x");
  backend->PressKey(Key::Backspace);
  backend->PressKey(Key::Backspace);
  backend->TypeText("d");
  backend->Step();
  // From "abéc": x is added, x and c are removed, d is added. Taking all text before the keys
  // would lose the d to the limit and leave "abé".
  EXPECT_EQ(input->text,
            "ab\xC3\xA9"
            "d");
  backend->PressScreen(10, 10);  // elsewhere: ends editing
  EXPECT_FALSE(input->IsFocused());
  // The end of editing hands over the final text.
  EXPECT_EQ(ended,
            "ab\xC3\xA9"
            "d");
}

TEST_F(HeadlessTest, DropdownOpensAndSelects) {
  Node* n = Node::Create("Lang", canvas);
  n->AddComponent<RectSize>(300.0f, 50.0f);
  auto* d = n->AddComponent<Dropdown>();
  d->options = {"English", "Deutsch", "Thai"};
  // -1 is no option's index, so it shows whether the event came.
  int changed = -1;
  d->onValueChanged.AddListener([&](int v) { changed = v; });
  backend->PressNode(n);
  EXPECT_TRUE(d->IsExpanded());
  // Option 2 lies 2.5 item heights below the dropdown's centre.
  Vec2 c = HeadlessBackend::NodeScreenCentre(n);
  // 25 reaches the dropdown's lower edge, and 2.5 rows of 50 reach the middle of the third row,
  // 150 in all.
  backend->PressScreen(c.x, c.y + 50 * 2.5f + 25);
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(d->Value(), 2);
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(d->SelectedText(), "Thai");
}

TEST_F(HeadlessTest, PopUpOpeningIsDeterministic) {
  // A pop-up opening: show, viewbox scale 0.5 -> 1 over 0.2 s.
  Node* pop = Node::Create("Pop", canvas);
  Node* box = Node::Create("viewbox", pop);
  box->localScale = {0.5f, 0.5f, 1};
  Tweens::Scale(box, Vec3(1, 1, 1), 0.2f);
  // Half of the 0.2 s. OutQuad gives 1 - 0.5 * 0.5 = 0.75 there, so the scale is 0.5 + 0.5 * 0.75
  // = 0.875.
  backend->Advance(0.1);
  float half = box->localScale.x;
  EXPECT_NEAR(half, 0.5f + 0.5f * 0.75f, 1e-4);  // OutQuad at 0.5
  backend->Advance(0.1);
  // At its end the tween lands on the target itself, with no remainder from the steps.
  EXPECT_FLOAT_EQ(box->localScale.x, 1);
}
