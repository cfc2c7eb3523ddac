#pragma once
// The engine: clocks, timers, coroutines, per-frame pollers, the scene root, the screen, the camera and
// the input state. One process-wide instance; both backends drive it by calling Tick() once a frame.
//
// The order of work inside one Tick is fixed and documented in docs/engine.md:
//   1 clocks  2 canvas layout  3 input + UI dispatch (button clicks)  4 pollers  5 Start
//   6 Update  7 timers (game, then real)  8 coroutines  9 tweens  10 LateUpdate
//   11 deferred destruction  12 pending scene load
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/clock.h"
#include "platform/engine/coroutine.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/time_state.h"
#include "platform/engine/timer_handle.h"

namespace platform {

class Node;
class Camera;
class InputState;
class EngineCore;

class Engine {
 public:
  static constexpr int kDesignWidth = 720;
  static constexpr int kDesignHeight = 1334;

  static Engine& Instance();

  // --- time ---
  const TimeState& Time() const;
  void SetTimeScale(float scale);  // negative is taken as 0
  // The scheduling base of a clock: the clock's time, except while a timer callback, a woken coroutine
  // or a tween completion runs, when it is that event's exact due time (so chained delays add up
  // exactly on the virtual clock). After/Every/Wait/new tweens count from here.
  double Now(Clock clock) const;

  // --- timers ---
  // One-shot: runs `fn` once, `seconds` after Now(clock) (<= 0: the next frame). Skipped and dropped
  // when `owner` has expired by then. Nothing else cancels it except Cancel().
  TimerHandle After(double seconds, std::function<void()> fn, Clock clock = Clock::Game, Lifetime owner = {});
  // Repeating: first after `interval`, then every `interval` (catching up several times in a long frame;
  // interval <= 0: once a frame). Until cancelled or the owner expires.
  TimerHandle Every(double interval, std::function<void()> fn, Clock clock = Clock::Game,
                    Lifetime owner = {});
  // Cancels a pending timer; a stale or empty handle is ignored. A timer may cancel itself from its own
  // callback (it will not fire again, not even in the same tick).
  void Cancel(TimerHandle handle);
  bool IsPending(TimerHandle handle) const;
  size_t PendingTimerCount() const;

  // --- coroutines (Behaviour::StartCoroutine uses these) ---
  CoroutineHandle StartCoroutine(Routine routine, Lifetime owner = {});
  void StopCoroutine(CoroutineHandle handle);
  size_t RunningCoroutineCount() const;

  // --- per-frame hooks ---
  // Runs `fn` once per frame in step 4 (after input, before Start/Update), in the order added, until
  // removed or `owner` expires. Returns an id for RemovePoller.
  int AddPoller(std::function<void()> fn, Lifetime owner = {});
  void RemovePoller(int id);

  // --- the frame ---
  // One frame: advances the real clock by `realDeltaSeconds` (negative is taken as 0) and the game
  // clock by that times the time scale, then runs the steps above.
  void Tick(double realDeltaSeconds);
  // Runs the deferred destruction now (step 11); for tests and tools between frames.
  void FlushDestroyed();

  // --- screen and camera ---
  int ScreenWidth() const;
  int ScreenHeight() const;
  void SetScreenSize(int width, int height);
  // The screen's edges a notch or a rounded corner covers, in screen pixels (0 on a desktop).
  int SafeTop() const;
  int SafeBottom() const;
  void SetSafeArea(int top, int bottom);
  Camera& MainCamera();

  // --- scene ---
  // The invisible root above every top-level node (Node::Parent() answers nullptr for its children).
  Node* SceneRoot();
  size_t NodeCount() const;  // live nodes, root excluded

  // For tests: destroys every node (with their callbacks), clears timers, coroutines, tweens, pollers,
  // input, the clocks (back to 0, time scale 1), the camera and screen size (defaults), the scene name
  // and, with `clearResources`, the registered resources.
  void Reset(bool clearResources = true);

  EngineCore& Core();

 private:
  Engine();
  ~Engine();
  std::unique_ptr<EngineCore> _core;
};

}  // namespace platform
