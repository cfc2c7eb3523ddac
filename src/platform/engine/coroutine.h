#pragma once
// Timed sequences as C++20 coroutines.
//
//   Routine MyView::ShowSteps() {
//     panel->SetActive(true);
//     co_await Wait(0.2);          // 0.2 s of game time (stands still while the time scale is 0)
//     co_await WaitRealtime(0.01); // unscaled time
//     co_await NextFrame();        // the next frame's coroutine phase
//     co_await OtherSteps();       // another Routine, run to its end
//   }
//   ... StartCoroutine(ShowSteps());
//
// A Routine is lazy: it runs when a Behaviour (or Engine::StartCoroutine) starts it, at once, up to its
// first suspension. It may co_await another Routine (which then runs in the same coroutine chain and is
// cancelled with it).
//
// Exact timing: a coroutine woken from Wait(s) due at virtual time D continues "at D": the next Wait
// counts from D, not from the frame time, so `Wait(0.1)` ten times takes exactly 1.0 s of game time
// (the engine's scheduling base, Engine::Now(clock); see docs/engine.md).
//
// Pitfall: a lambda coroutine's captures live in the lambda object, not in the coroutine frame. Do not
// start a capturing lambda temporary; use a member function, or pass what it needs as parameters:
//   StartCoroutine([](MyView* self) -> Routine { co_await Wait(1); self->Done(); }(this));
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/engine/clock.h"

namespace platform {

// Names one running coroutine chain (generation-checked; a finished or stopped one reads invalid).
struct CoroutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const CoroutineHandle&) const = default;
  // True while the coroutine is still running (suspended or active).
  bool Running() const;
};

class Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // the routine that awaits this one, if any
    uint32_t task = 0;                     // the scheduler's task running this chain
    uint32_t taskGeneration = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();  // logged; the routine ends there
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(_h); }
  bool Done() const { return !_h || _h.done(); }
  // Hands the coroutine frame to the caller (the scheduler).
  Handle Release() { return std::exchange(_h, {}); }

  // co_await another Routine: runs it in the same chain and continues when it ends.
  bool await_ready() const noexcept { return !_h || _h.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    _h.promise().continuation = parent;
    _h.promise().task = parent.promise().task;
    _h.promise().taskGeneration = parent.promise().taskGeneration;
    return _h;
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (_h) _h.destroy();
    _h = {};
  }
  Handle _h;
};

namespace detail {
// Scheduler entry points used by the awaitables (implemented by the engine).
void SuspendFor(const Routine::promise_type& p, std::coroutine_handle<> h, Clock clock, double seconds);
void SuspendNextFrame(const Routine::promise_type& p, std::coroutine_handle<> h);
}  // namespace detail

// co_await Wait(s): resume after `seconds` of game time (s <= 0: the next frame).
struct Wait {
  explicit Wait(double seconds_) : seconds(seconds_) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendFor(h.promise(), h, Clock::Game, seconds); }
  void await_resume() const noexcept {}
};

// co_await WaitRealtime(s): resume after `seconds` of unscaled time.
struct WaitRealtime {
  explicit WaitRealtime(double seconds_) : seconds(seconds_) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendFor(h.promise(), h, Clock::Real, seconds); }
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame's coroutine phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendNextFrame(h.promise(), h); }
  void await_resume() const noexcept {}
};

// co_await WaitUntil(pred): checks `pred` now and then once a frame until it answers true.
Routine WaitUntil(std::function<bool()> pred);

}  // namespace platform
