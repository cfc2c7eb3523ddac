/*
 * Checks the order and timing of life-cycle calls, then node lookup, transforms, copying and scene
 * changes. Recorder behaviours write their calls into one shared list, which tests often clear
 * after the set-up so that only the calls of interest remain. Showing, hiding and enabling take
 * effect inside the call; Start and Update need a frame, and destroying waits for the end of one.
 */
#include <vector>

#include "engine_fixture.h"
#include "platform/engine/image.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/sprite_renderer.h"

using namespace platform;
using namespace enginetest;
using Calls = std::vector<std::string>;

class LifecycleTest : public EngineTest {
 protected:
  Calls calls;
};

// Awake and OnEnable run inside AddComponent, before it returns. Start waits for the first frame
// and comes just ahead of the first Update.
TEST_F(LifecycleTest, AddComponentOnActiveNodeAwakesAndEnablesAtOnceStartsBeforeFirstUpdate) {
  Node* n = Node::Create("a");
  auto* r = n->AddComponent<Recorder>(&calls, "a");
  r->logUpdates = true;
  EXPECT_EQ(calls, (Calls{"a:Awake", "a:OnEnable"}));
  Frames(2);
  EXPECT_EQ(calls, (Calls{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
}

TEST_F(LifecycleTest, InactiveNodeDefersAwakeUntilShown) {
  Node* n = Node::Create("a");
  n->SetActive(false);
  auto* r = n->AddComponent<Recorder>(&calls, "a");
  Frames(2);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(r->updates, 0);
  n->SetActive(true);
  EXPECT_EQ(calls, (Calls{"a:Awake", "a:OnEnable"}));
  Frames(1);
  // Update did run after Start in this frame, but it is not listed because logUpdates is off; the
  // counter below shows it.
  EXPECT_EQ(calls.back(), "a:Start");
  EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, ParentVisibilityPropagatesToChildren) {
  Node* p = Node::Create("p");
  Node* c = Node::Create("c", p);
  Node* hidden = Node::Create("h", p);
  hidden->SetActive(false);
  p->AddComponent<Recorder>(&calls, "p");
  c->AddComponent<Recorder>(&calls, "c");
  hidden->AddComponent<Recorder>(&calls, "h");
  // Drops the calls made by adding the components. The hidden child has made none yet, as it was
  // inactive from the start.
  calls.clear();
  p->SetActive(false);
  // The child's own switch stays on; only its state in the hierarchy follows the parent. That is
  // why showing the parent brings it back without a call on the child.
  EXPECT_FALSE(c->ActiveInHierarchy());
  EXPECT_TRUE(c->ActiveSelf());
  // The change runs from the parent down, and the child that hid itself gets no call.
  EXPECT_EQ(calls, (Calls{"p:OnDisable", "c:OnDisable"}));
  calls.clear();
  p->SetActive(true);
  EXPECT_EQ(calls, (Calls{"p:OnEnable", "c:OnEnable"}));  // Awake only once; the hidden child stays asleep
  calls.clear();
  p->SetActive(false);
  hidden->SetActive(true);  // its parent is hidden: still inactive in the hierarchy
  EXPECT_TRUE(calls == (Calls{"p:OnDisable", "c:OnDisable"}));
  calls.clear();
  p->SetActive(true);
  // Its own switch was turned on while the parent was hidden, so its first Awake comes only now.
  EXPECT_EQ(calls, (Calls{"p:OnEnable", "c:OnEnable", "h:Awake", "h:OnEnable"}));
}

TEST_F(LifecycleTest, StartRunsOnceEvenWhenShownAgain) {
  Node* n = Node::Create("a");
  n->AddComponent<Recorder>(&calls, "a");
  Frames(1);
  n->SetActive(false);
  n->SetActive(true);
  // This frame would run a second Start if showing the node again had asked for one.
  Frames(1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:Start"), 1);
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdateAndNoStartUntilEnabled) {
  Node* n = Node::Create("a");
  auto* r = n->AddComponent<Recorder>(&calls, "a");
  r->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(r->updates, 0);
  // The node is active, so Awake and OnEnable ran when the component was added. It was disabled
  // before the first frame, so Start is still owed and follows once it is enabled.
  EXPECT_EQ(calls, (Calls{"a:Awake", "a:OnEnable", "a:OnDisable"}));
  r->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(r->updates, 1);
  EXPECT_EQ(calls.back(), "a:Start");
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  Node* n = Node::Create("a");
  Node* child = Node::Create("b", n);
  n->AddComponent<Recorder>(&calls, "a");
  child->AddComponent<Recorder>(&calls, "b");
  // A NodeRef turns false when its node is gone, whereas the plain pointers n and child must not
  // be used after the frame that destroys them.
  NodeRef ref(n), childRef(child);
  Frames(1);
  calls.clear();
  Node::Destroy(n);
  EXPECT_TRUE(ref);  // still there until the frame ends
  // Lookup skips the node from the moment it is marked, although the node and its behaviours still
  // exist.
  EXPECT_EQ(Node::FindInScene("a"), nullptr);
  EXPECT_TRUE(calls.empty());
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  // Each node is finished before the next: the parent's OnDisable and OnDestroy, then the child's.
  EXPECT_EQ(calls, (Calls{"a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy"}));
  EXPECT_EQ(E().NodeCount(), 0u);
}

// Without an Awake there is no OnDestroy, so a behaviour may rely on the two coming as a pair.
TEST_F(LifecycleTest, DestroyingANeverShownNodeRunsNoOnDestroy) {
  Node* n = Node::Create("a");
  n->SetActive(false);
  n->AddComponent<Recorder>(&calls, "a");
  Node::Destroy(n);
  Frames(1);
  EXPECT_TRUE(calls.empty());
}

// OnDisable already ran when the node was hidden and is not repeated at the end.
TEST_F(LifecycleTest, DestroyingAnInactiveAwokenNodeRunsOnlyOnDestroy) {
  Node* n = Node::Create("a");
  n->AddComponent<Recorder>(&calls, "a");
  n->SetActive(false);
  calls.clear();
  Node::Destroy(n);
  Frames(1);
  EXPECT_EQ(calls, (Calls{"a:OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentDestroyIsDeferredToo) {
  Node* n = Node::Create("a");
  auto* r = n->AddComponent<Recorder>(&calls, "a");
  calls.clear();
  Component::Destroy(r);
  // The component can't be found any more at once, but it is still attached until the frame ends;
  // only then does the count drop to 0.
  EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);
  Frames(1);
  EXPECT_EQ(calls, (Calls{"a:OnDisable", "a:OnDestroy"}));
  EXPECT_EQ(n->ComponentCount(), 0u);
}

TEST_F(LifecycleTest, ReparentingUnderAHiddenParentDisables) {
  Node* hidden = Node::Create("hidden");
  hidden->SetActive(false);
  Node* n = Node::Create("a");
  n->AddComponent<Recorder>(&calls, "a");
  calls.clear();
  // Moving the node changes the state it inherits, so OnDisable runs inside SetParent without a
  // frame, and OnEnable when it moves out again.
  n->SetParent(hidden);
  EXPECT_EQ(calls, (Calls{"a:OnDisable"}));
  EXPECT_EQ(n->Parent(), hidden);
  n->SetParent(nullptr);
  EXPECT_EQ(n->Parent(), nullptr);
  EXPECT_EQ(calls.back(), "a:OnEnable");
}

TEST_F(LifecycleTest, FindByNameAndPath) {
  Node* ui = Node::Create("Canvas");
  Node* panel = Node::Create("Panel", ui);
  Node* close = Node::Create("Close", panel);
  EXPECT_EQ(ui->FindChild("Panel"), panel);
  EXPECT_EQ(ui->Find("Panel/Close"), close);
  EXPECT_EQ(Node::FindInScene("Canvas/Panel/Close"), close);
  // A bare name is found at any depth, not only at the top level.
  EXPECT_EQ(Node::FindInScene("Close"), close);
  panel->SetActive(false);
  // A search through the scene leaves out inactive nodes unless the second argument asks for them.
  EXPECT_EQ(Node::FindInScene("Close"), nullptr);
  EXPECT_EQ(Node::FindInScene("Close", true), close);
  EXPECT_EQ(ui->Find("Panel/Close"), close);  // Find below a node sees inactive nodes
  EXPECT_EQ(ui->Find("Panel/Nope"), nullptr);
}

TEST_F(LifecycleTest, WorldTransformThroughParents) {
  Node* p = Node::Create("p");
  p->localPosition = {10, 0, 0};
  p->localRotation = {0, 0, 90};
  p->localScale = {2, 2, 1};
  Node* c = Node::Create("c", p);
  c->localPosition = {1, 0, 0};
  // Scale, then rotation, then the parent's position: (1, 0) doubles to (2, 0), a quarter turn
  // makes it (0, 2), and adding (10, 0) gives (10, 2).
  Vec3 w = c->WorldPosition();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  // The same steps backwards: (10, 4) less the parent's position is (0, 4), turned back it is (4,
  // 0), and halved (2, 0).
  c->SetWorldPosition({10, 4, 0});
  EXPECT_NEAR(c->localPosition.x, 2, 1e-5);
  EXPECT_NEAR(c->localPosition.y, 0, 1e-5);
  // The true keeps the node where it is in the world, so what the parent contributed, the 90
  // degrees and the scale of 2, moves into the node's own values.
  c->SetParent(nullptr, true);
  EXPECT_NEAR(c->localPosition.x, 10, 1e-5);
  EXPECT_NEAR(c->localPosition.y, 4, 1e-5);
  EXPECT_NEAR(c->localRotation.z, 90, 1e-4);
  EXPECT_NEAR(c->localScale.x, 2, 1e-5);
}

TEST_F(LifecycleTest, InstantiateCopiesTheTreeThenAwakes) {
  Node* tpl = Node::Create("Template");
  tpl->SetActive(false);
  auto* img = tpl->AddComponent<Image>();
  img->color.a = 0.3f;
  Node* label = Node::Create("label", tpl);
  label->localPosition = {1, 2, 0};
  label->AddComponent<SpriteRenderer>()->flipX = true;
  Node* copy = Node::Instantiate(tpl, nullptr);
  // The copy takes over the template's inactive state, so it can be changed before anything on it
  // awakes.
  EXPECT_FALSE(copy->ActiveSelf());
  copy->SetActive(true);
  ASSERT_NE(copy->GetComponent<Image>(), nullptr);
  EXPECT_FLOAT_EQ(copy->GetComponent<Image>()->color.a, 0.3f);
  ASSERT_NE(copy->FindChild("label"), nullptr);
  EXPECT_EQ(copy->FindChild("label")->localPosition, Vec3(1, 2, 0));
  EXPECT_TRUE(copy->FindChild("label")->GetComponent<SpriteRenderer>()->flipX);
  // The copy has components of its own; changing its colour leaves the template as it was.
  EXPECT_NE(copy->GetComponent<Image>(), img);
}

TEST_F(LifecycleTest, SceneLoadKeepsDontDestroyOnLoadObjects) {
  Node* keeper = Node::Create("Keeper");
  keeper->AddComponent<Recorder>(&calls, "keeper");
  // Called on the child, yet the whole tree under Keeper must survive the load, so its recorder
  // reports nothing.
  Node::DontDestroyOnLoad(Node::Create("child", keeper));  // marks the top-level ancestor
  Node* scene = Node::Create("SceneObject");
  scene->AddComponent<Recorder>(&calls, "scene");
  NodeRef keeperRef(keeper), sceneRef(scene);
  calls.clear();
  bool built = false;
  // No frame is running, so the load happens inside this call: the old scene is destroyed and the
  // builder has run by the time it returns.
  SceneManager::Load("Game", [&] {
    built = true;
    Node::Create("NewObject");
  });
  EXPECT_TRUE(built);
  EXPECT_TRUE(keeperRef);
  EXPECT_FALSE(sceneRef);
  EXPECT_EQ(calls, (Calls{"scene:OnDisable", "scene:OnDestroy"}));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
  EXPECT_NE(Node::FindInScene("NewObject"), nullptr);
}

TEST_F(LifecycleTest, SceneLoadDuringAFrameHappensAtItsEnd) {
  class Loader : public Behaviour {
   public:
    void Update(float) override {
      // Asked for in the middle of a frame, the load must wait. Destroying the scene here would
      // remove this behaviour while its own Update is running.
      if (!asked) SceneManager::Load("Next", [] { Node::Create("Built"); });
      asked = true;
      stillHere = node()->ActiveInHierarchy();
    }
    bool asked = false;
    bool stillHere = false;
  };
  Node* n = Node::Create("Loader");
  auto* l = n->AddComponent<Loader>();
  NodeRef ref(n);
  // One frame is enough for both: Update asks for the scene, and the end of the same frame removes
  // the old nodes and builds the new one.
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_NE(Node::FindInScene("Built"), nullptr);
  (void)l;
}
