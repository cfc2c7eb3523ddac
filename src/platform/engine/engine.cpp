/*
 * Implements the public Engine as thin calls into EngineCore, together with the core's frame loop,
 * pollers, canvas layout, reset and scene change. Tick advances the clocks first, so the steps
 * after it see the new time, and runs a pending scene load last, once the frame is closed. Code
 * called during a frame may add or remove pollers and request a load; these changes are recorded
 * and applied at fixed points instead of at once.
 */
#include "platform/engine/engine.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/node.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/sorting_layers.h"
#include "platform/engine/text_input.h"

namespace platform {

// ---------------------------------------------------------------- Engine (the public face)

Engine::Engine() : _core(std::make_unique<EngineCore>()) {}
// Defaulted here and not in the header, because the unique_ptr needs the complete EngineCore to
// delete it.
Engine::~Engine() = default;

Engine& Engine::Instance() {
  static Engine* engine = new Engine();  // never destroyed: nodes may outlive static destruction order
  return *engine;
}

EngineCore& Engine::Core() { return *_core; }
const TimeState& Engine::Time() const { return _core->time; }
void Engine::SetTimeScale(float scale) { _core->time.timeScale = scale < 0 ? 0.0f : scale; }
double Engine::Now(Clock clock) const { return _core->Now(clock); }

TimerHandle Engine::After(double seconds, std::function<void()> fn, Clock clock, Lifetime owner) {
  return _core->AddTimer(seconds, 0.0, false, std::move(fn), clock, owner);
}
TimerHandle Engine::Every(double interval, std::function<void()> fn, Clock clock, Lifetime owner) {
  return _core->AddTimer(interval, interval, true, std::move(fn), clock, owner);
}
void Engine::Cancel(TimerHandle handle) { _core->CancelTimer(handle); }
bool Engine::IsPending(TimerHandle handle) const { return _core->TimerPending(handle); }
size_t Engine::PendingTimerCount() const { return _core->PendingTimers(); }

CoroutineHandle Engine::StartCoroutine(Routine routine, Lifetime owner) {
  return _core->StartTask(std::move(routine), owner);
}
void Engine::StopCoroutine(CoroutineHandle handle) { _core->StopTask(handle); }
size_t Engine::RunningCoroutineCount() const { return _core->RunningTasks(); }

int Engine::AddPoller(std::function<void()> fn, Lifetime owner) {
  return _core->AddPoller(std::move(fn), owner);
}
void Engine::RemovePoller(int id) { _core->RemovePoller(id); }

void Engine::Tick(double realDeltaSeconds) { _core->Tick(realDeltaSeconds); }
void Engine::FlushDestroyed() { _core->ProcessDestroyQueue(); }

int Engine::ScreenWidth() const { return _core->screenWidth; }
int Engine::ScreenHeight() const { return _core->screenHeight; }
void Engine::SetScreenSize(int width, int height) {
  _core->screenWidth = std::max(1, width);
  _core->screenHeight = std::max(1, height);
  // Laid out at once, so canvases fit the new screen without waiting for the next Tick.
  _core->LayoutCanvases();
}
int Engine::SafeTop() const { return _core->safeTop; }
int Engine::SafeBottom() const { return _core->safeBottom; }
void Engine::SetSafeArea(int top, int bottom) {
  _core->safeTop = std::max(0, top);
  _core->safeBottom = std::max(0, bottom);
}
Camera& Engine::MainCamera() { return _core->camera; }
Node* Engine::SceneRoot() { return _core->Root(); }
size_t Engine::NodeCount() const { return _core->nodeCount; }
void Engine::Reset(bool clearResources) { _core->Reset(clearResources); }

bool CoroutineHandle::Running() const { return Engine::Instance().Core().TaskRunning(*this); }

// ---------------------------------------------------------------- EngineCore: frame and housekeeping

EngineCore::EngineCore() {
  _root.reset(new Node("<root>"));
  _root->_isRoot = true;
  _root->_activeInHierarchy = true;
  // Slot 0 of both tables is a placeholder; real timers and tasks start at index 1, as the loops
  // in Reset do.
  _timers.emplace_back();
  _tasks.emplace_back();
}

EngineCore::~EngineCore() = default;

void EngineCore::Tick(double realDelta) {
  if (inTick) {
    Log::Error("engine: Tick called from inside a frame; ignored");
    return;
  }
  // Written as a negated comparison so that NaN becomes 0 too; a plain test for less than 0 would
  // let it into the clocks for good.
  if (!(realDelta > 0)) realDelta = 0;
  inTick = true;
  // 1 clocks
  time.frameCount += 1;
  time.unscaledDeltaTime = static_cast<float>(realDelta);
  time.unscaledTime += realDelta;
  // Only the game clock is scaled: a real delta of 0.5 at time scale 2 adds 1.0 to it and 0.5 to
  // the real clock, and at scale 0 it stands still.
  double scaled = realDelta * time.timeScale;
  time.deltaTime = static_cast<float>(scaled);
  time.time += scaled;
  // 2 canvas layout
  LayoutCanvases();
  // 3 input and UI dispatch
  input.BeginFrame();
  // 4 pollers
  RunPollers();
  // 5 Start, 6 Update
  RunStartAndUpdate();
  // 7 timers
  RunTimers(Clock::Game);
  RunTimers(Clock::Real);
  // 8 coroutines
  RunCoroutines();
  // 9 tweens
  tweens.Update(time.time, time.unscaledTime);
  // 10 LateUpdate
  RunLateUpdate();
  // 11 deferred destruction
  ProcessDestroyQueue();
  CompactBehaviours();
  // The frame counts as over before the scene load, so RemovePoller called from a build function
  // erases at once.
  inTick = false;
  // 12 scene load
  if (loadPending) {
    // The request is moved out before it is carried out, so one recorded while the build function
    // runs is not wiped and waits for the next Tick.
    loadPending = false;
    auto name = std::move(pendingSceneName);
    auto build = std::move(pendingSceneBuild);
    PerformSceneLoad(name, build);
  }
}

void EngineCore::RunPollers() {
  // The count is fixed before the loop, so a poller added by another one first runs in the next
  // frame. Appending to the deque leaves the reference p valid.
  const size_t n = _pollers.size();
  bool dirty = false;
  for (size_t i = 0; i < n; ++i) {
    Poller& p = _pollers[i];
    if (p.removed || p.owner.Expired()) {
      dirty = true;
      continue;
    }
    if (p.fn) p.fn();
  }
  // A poller that removes itself was not yet marked when the loop reached it, so unless another
  // entry set dirty it is erased in the next frame's pass.
  if (dirty) std::erase_if(_pollers, [](const Poller& p) { return p.removed || p.owner.Expired(); });
}

int EngineCore::AddPoller(std::function<void()> fn, Lifetime owner) {
  int id = ++_nextPollerId;
  _pollers.push_back({id, std::move(fn), owner, false});
  return id;
}

void EngineCore::RemovePoller(int id) {
  for (auto& p : _pollers)
    if (p.id == id) p.removed = true;  // erased after the poller step (safe while it runs)
  if (!inTick) std::erase_if(_pollers, [](const Poller& p) { return p.removed; });
}

void EngineCore::LayoutCanvases() {
  // Dead references go first, because the loop below uses Get() without a null test.
  std::erase_if(canvases, [](const WeakRef<Canvas>& c) { return !c; });
  for (auto& ref : canvases) {
    Canvas* c = ref.Get();
    // Parent() is null for children of the root, so this picks canvases on top-level nodes only.
    if (c->IsActiveAndEnabled() && !c->node()->Parent()) c->Layout();
  }
}

void EngineCore::Reset(bool clearResources) {
  bool wasInTick = inTick;
  inTick = false;
  // Destroy every node with its callbacks; callbacks may create more, so loop a few times.
  for (int round = 0; round < 8 && !_root->_children.empty(); ++round) {
    // Works on a copy, since destroying nodes changes the child list being read.
    std::vector<Node*> tops;
    for (Node* n : _root->Children()) tops.push_back(n);
    for (Node* n : tops) {
      NodeRef ref(n);
      if (ref) DestroyNodeNow(n);
    }
    ProcessDestroyQueue();
  }
  _destroyNodes.clear();
  _destroyComponents.clear();
  CompactBehaviours();
  // Coroutines (frames owned by no one anymore).
  for (uint32_t i = 1; i < _tasks.size(); ++i)
    if (_tasks[i].active) EndTask(i);
  _sleepHeap[0].clear();
  _sleepHeap[1].clear();
  _frameWaiters.clear();
  // Timers.
  for (uint32_t i = 1; i < _timers.size(); ++i) {
    Timer& t = _timers[i];
    if (t.active || t.fn) {
      t.fn = nullptr;
      t.active = false;
      // A new generation makes handles given out before the reset stale, so they cannot match a
      // later timer in the same slot.
      ++t.generation;
    }
  }
  _freeTimers.clear();
  // Refills the free list from the highest index down to 1: four slots give 3, 2, 1. With only the
  // placeholder, i starts at 0 and the loop does not run.
  for (uint32_t i = static_cast<uint32_t>(_timers.size()) - 1; i >= 1; --i) _freeTimers.push_back(i);
  _timerHeap[0].clear();
  _timerHeap[1].clear();
  _pendingTimers = 0;
  tweens.Clear();
  input.Clear();
  _pollers.clear();
  canvases.clear();
  time = TimeState{};
  // Drops the scheduling bases, so Now() answers with the clocks, which are back at 0.
  _baseSet[0] = _baseSet[1] = false;
  screenWidth = Engine::kDesignWidth;
  screenHeight = Engine::kDesignHeight;
  safeTop = safeBottom = 0;
  camera.Reset();
  loadPending = false;
  pendingSceneBuild = nullptr;
  pendingSceneName.clear();
  activeScene.clear();
  SceneManager::Reset();
  SortingLayers::Reset();
  if (clearResources) Resources::Clear();
  (void)wasInTick;
}

void EngineCore::PerformSceneLoad(const std::string& name, const std::function<void()>& build) {
  std::vector<Node*> tops;
  for (Node* n : _root->Children())
    if (!n->_keepOnLoad) tops.push_back(n);
  for (Node* n : tops) {
    NodeRef ref(n);
    if (ref && !ref->_keepOnLoad) DestroyNodeNow(n);
  }
  // Destruction requests still queued are carried out before the build function runs, so they do
  // not reach into the new scene's setup.
  ProcessDestroyQueue();
  CompactBehaviours();
  // Set before build runs, so the build function already sees the new scene's name.
  activeScene = name;
  Log::Info("engine: scene \"" + name + "\" loaded");
  if (build) build();
}

}  // namespace platform
