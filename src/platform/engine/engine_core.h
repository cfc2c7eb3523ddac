/*
 * Holds the clocks, scene root, timers, coroutine tasks, pollers and input that one frame works
 * on. Timers and tasks sit in numbered slots, and the heaps and wait lists refer to them by index
 * and generation, so an entry left from an earlier use of a slot can be told from a current one.
 * Tick drives the Run functions in order. While an event runs, a BaseScope replaces the clock
 * reading that Now returns.
 */
#pragma once
// Internal: the engine's state and the frame steps. Not part of the public API (include engine.h).
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/clock.h"
#include "platform/engine/coroutine.h"
#include "platform/engine/input_state.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/time_state.h"
#include "platform/engine/timer_handle.h"
#include "platform/engine/tween_manager.h"

namespace platform {

class Node;
class Component;
class Behaviour;
class Canvas;

class EngineCore {
 public:
  EngineCore();
  // Defined in the source file, where Node is complete; the deleter of _root needs the full type.
  ~EngineCore();

  // --- time ---
  TimeState time;
  double ClockNow(Clock c) const { return c == Clock::Game ? time.time : time.unscaledTime; }
  // If a timer due at 2.0 fires in a frame whose clock reads 2.016, a base of 2.0 makes a delay of
  // 1 added from its callback due at 3.0, not 3.016.
  double Now(Clock c) const { return _baseSet[Idx(c)] ? _base[Idx(c)] : ClockNow(c); }
  // Sets the scheduling base of a clock while an event runs; restores the old one on destruction.
  class BaseScope {
   public:
    // Keeps both the old flag and the old value, so scopes on the same clock can nest as long as
    // they end in reverse order.
    BaseScope(EngineCore& core, Clock c, double at)
        : _core(core), _c(Idx(c)), _oldSet(core._baseSet[_c]), _old(core._base[_c]) {
      core._baseSet[_c] = true;
      core._base[_c] = at;
    }
    ~BaseScope() {
      _core._baseSet[_c] = _oldSet;
      _core._base[_c] = _old;
    }

   private:
    EngineCore& _core;
    // Must stay declared before _oldSet and _old: members are initialised in declaration order,
    // and both read the core's arrays through it.
    int _c;
    bool _oldSet;
    double _old;
  };

  // --- screen ---
  int screenWidth = 720;
  // Width and height repeat Engine::kDesignWidth and kDesignHeight, which Reset assigns; keep the
  // numbers equal, or a fresh engine differs from a reset one.
  int screenHeight = 1334;
  int safeTop = 0, safeBottom = 0;
  Camera camera;

  // --- scene graph ---
  Node* Root() { return _root.get(); }
  size_t nodeCount = 0;
  void RefreshActive(Node* node);
  void AttachComponent(Node* node, std::unique_ptr<Component> component);
  void RequestDestroy(Node* node);
  void RequestDestroy(Component* component);
  void DestroyNodeNow(Node* node);
  void DestroyComponentNow(Component* component);
  void ProcessDestroyQueue();
  void RegisterBehaviour(Behaviour* b);
  void UnregisterBehaviour(Behaviour* b);
  void LayoutCanvases();
  std::vector<WeakRef<Canvas>> canvases;  // every awoken Canvas, in Awake order

  // --- timers ---
  TimerHandle AddTimer(double delay, double interval, bool repeating, std::function<void()> fn, Clock clock,
                       Lifetime owner);
  void CancelTimer(TimerHandle h);
  bool TimerPending(TimerHandle h) const;
  size_t PendingTimers() const { return _pendingTimers; }
  void RunTimers(Clock clock);

  // --- coroutines ---
  CoroutineHandle StartTask(Routine routine, Lifetime owner);
  void StopTask(CoroutineHandle h);
  bool TaskRunning(CoroutineHandle h) const;
  size_t RunningTasks() const { return _runningTasks; }
  void Sleep(uint32_t task, uint32_t gen, std::coroutine_handle<> h, Clock clock, double seconds);
  void SleepFrame(uint32_t task, uint32_t gen, std::coroutine_handle<> h);
  void RunCoroutines();

  // --- pollers ---
  int AddPoller(std::function<void()> fn, Lifetime owner);
  void RemovePoller(int id);
  void RunPollers();

  // --- frame ---
  void Tick(double realDelta);
  // True from the start of Tick until just before the scene load. It rejects a nested Tick and
  // makes RemovePoller mark entries instead of erasing them.
  bool inTick = false;
  void Reset(bool clearResources);

  TweenManager tweens;
  InputState input;

  // scene load requested during a frame
  bool loadPending = false;
  // The name and the build function count only while loadPending is set; Tick moves them out
  // before it loads.
  std::string pendingSceneName;
  std::function<void()> pendingSceneBuild;
  std::string activeScene;
  void PerformSceneLoad(const std::string& name, const std::function<void()>& build);

 private:
  // The index for every two-element array here: 0 for the game clock, 1 for the real one.
  static int Idx(Clock c) { return c == Clock::Game ? 0 : 1; }
  bool _baseSet[2] = {false, false};
  double _base[2] = {0, 0};

  std::unique_ptr<Node> _root;
  std::vector<Behaviour*> _behaviours;  // registration order; null = removed
  bool _behavioursDirty = false;
  std::vector<WeakRef<Node>> _destroyNodes;
  std::vector<WeakRef<Component>> _destroyComponents;
  void CompactBehaviours();
  void RunStartAndUpdate();
  void RunLateUpdate();

  // timers: stable slots + a min-heap per clock keyed by (due, seq)
  struct Timer {
    std::function<void()> fn;
    double interval = 0;
    Lifetime owner;
    // Tells successive uses of one slot apart; Reset raises it for slots in use, so older handles
    // and heap entries no longer match.
    uint32_t generation = 1;
    bool active = false;
    bool repeating = false;
    bool firing = false;
    bool freeAfterFire = false;
  };
  struct TimerEntry {
    double due;
    // Breaks ties between equal due times: of two entries due at 5.0, the one with the lower seq
    // comes first.
    uint64_t seq;
    uint32_t index;
    uint32_t generation;
  };
  // A deque, because growing it at the end keeps references to existing slots valid, which a
  // vector does not promise.
  std::deque<Timer> _timers;  // index 0 unused
  std::vector<uint32_t> _freeTimers;
  std::vector<TimerEntry> _timerHeap[2];
  std::vector<TimerEntry> _timerDeferred;
  size_t _pendingTimers = 0;
  uint64_t _seq = 1;
  void FreeTimer(uint32_t index);

  // coroutine tasks
  struct Task {
    Routine::Handle root;
    Lifetime owner;
    uint32_t generation = 1;
    bool active = false;
    bool cancelled = false;
    int running = 0;
  };
  struct SleepEntry {
    double due;
    uint64_t seq;
    uint32_t task;
    uint32_t generation;
    // A plain handle does not own its coroutine frame, so it may be resumed only while task and
    // generation still name a live task.
    std::coroutine_handle<> h;
  };
  struct FrameEntry {
    int64_t frame;
    uint32_t task;
    uint32_t generation;
    std::coroutine_handle<> h;
  };
  std::deque<Task> _tasks;  // index 0 unused
  std::vector<uint32_t> _freeTasks;
  std::vector<SleepEntry> _sleepHeap[2];
  std::vector<SleepEntry> _sleepDeferred;
  std::vector<FrameEntry> _frameWaiters;
  std::vector<FrameEntry> _frameSwap;
  size_t _runningTasks = 0;
  void ResumeTask(uint32_t index, std::coroutine_handle<> h);
  void EndTask(uint32_t index);
  bool TaskLive(uint32_t index, uint32_t gen) const {
    // The bounds test comes first because it guards the indexing. An entry with generation 3 is
    // not live once its slot has moved on to 4, even if the slot is active again.
    return index < _tasks.size() && _tasks[index].active && !_tasks[index].cancelled &&
           _tasks[index].generation == gen;
  }

  struct Poller {
    int id;
    std::function<void()> fn;
    Lifetime owner;
    bool removed = false;
  };
  std::deque<Poller> _pollers;  // a deque: a poller may add pollers while it runs
  // Raised before use, so the first id handed out is 1.
  int _nextPollerId = 0;
};

}  // namespace platform
