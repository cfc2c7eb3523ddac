// Timers and coroutine tasks of the engine (steps 7 and 8 of the frame).
#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/coroutine.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_core.h"

namespace platform {
namespace {

// Absorbs rounding in summed times: three steps of 0.1 add up to 0.30000000000000004, which would
// miss a clock at 0.3.
constexpr double kEpsilon = 1e-9;

// The standard heap keeps its largest element in front, so ordering by "later" puts the earliest
// due time there. Equal times go by sequence number, first added first.
template <class E>
struct Later {
  bool operator()(const E& a, const E& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
};

template <class E>
void HeapPush(std::vector<E>& heap, const E& e) {
  heap.push_back(e);
  std::push_heap(heap.begin(), heap.end(), Later<E>());
}

template <class E>
E HeapPop(std::vector<E>& heap) {
  std::pop_heap(heap.begin(), heap.end(), Later<E>());
  E e = heap.back();
  heap.pop_back();
  return e;
}

}  // namespace

// ---------------------------------------------------------------- timers

TimerHandle EngineCore::AddTimer(double delay, double interval, bool repeating, std::function<void()> fn,
                                 Clock clock, Lifetime owner) {
  if (!fn) return {};
  uint32_t index;
  if (!_freeTimers.empty()) {
    index = _freeTimers.back();
    _freeTimers.pop_back();
  } else {
    index = static_cast<uint32_t>(_timers.size());
    _timers.emplace_back();
  }
  Timer& t = _timers[index];
  t.fn = std::move(fn);
  t.interval = interval;
  t.owner = owner;
  t.active = true;
  t.repeating = repeating;
  t.firing = false;
  t.freeAfterFire = false;
  ++_pendingTimers;
  double due = Now(clock) + std::max(0.0, delay);
  // The entry carries the slot's generation, so cancelling never searches the heap: an outdated
  // entry is recognised and dropped when popped.
  HeapPush(_timerHeap[Idx(clock)], TimerEntry{due, _seq++, index, t.generation});
  return {index, t.generation};
}

// Raising the generation makes old handles and heap entries stale at once. While the callback
// runs, the slot is neither cleared nor reused, because that would destroy the function being
// executed; RunTimers finishes the job afterwards.
void EngineCore::FreeTimer(uint32_t index) {
  Timer& t = _timers[index];
  if (t.active) {
    t.active = false;
    --_pendingTimers;
  }
  ++t.generation;
  if (t.firing) {  // its callback is running: free when it returns
    t.freeAfterFire = true;
    return;
  }
  t.fn = nullptr;
  _freeTimers.push_back(index);
}

void EngineCore::CancelTimer(TimerHandle h) {
  if (h.index == 0 || h.index >= _timers.size()) return;
  Timer& t = _timers[h.index];
  if (!t.active || t.generation != h.generation) return;
  FreeTimer(h.index);
}

bool EngineCore::TimerPending(TimerHandle h) const {
  if (h.index == 0 || h.index >= _timers.size()) return false;
  const Timer& t = _timers[h.index];
  return t.active && t.generation == h.generation;
}

// Fires what is due on one clock in order of due time. Entries that must wait for the next step
// are set aside and pushed back after the loop; left in the heap, they would be popped again
// without end.
void EngineCore::RunTimers(Clock clock) {
  auto& heap = _timerHeap[Idx(clock)];
  const double now = ClockNow(clock);
  const uint64_t limit = _seq;  // timers made while this step runs wait for the next step
  _timerDeferred.clear();
  while (!heap.empty() && heap.front().due <= now + kEpsilon) {
    TimerEntry e = HeapPop(heap);
    Timer* t = &_timers[e.index];
    if (!t->active || t->generation != e.generation) continue;  // cancelled: a stale entry
    if (e.seq >= limit) {
      _timerDeferred.push_back(e);
      continue;
    }
    if (t->owner.Expired()) {
      FreeTimer(e.index);
      continue;
    }
    BaseScope base(*this, clock, e.due);
    if (!t->repeating) {
      // The function is moved out and the slot freed before the call, so the callback may add a
      // timer that reuses this slot, and its own handle already reads as not pending.
      auto fn = std::move(t->fn);
      FreeTimer(e.index);
      fn();
      continue;
    }
    t->firing = true;
    t->fn();
    t = &_timers[e.index];  // deque: stable, but re-read for clarity
    t->firing = false;
    // The callback cancelled its own timer; the slot FreeTimer held back is released here.
    if (t->freeAfterFire || !t->active || t->generation != e.generation) {
      if (t->freeAfterFire) {
        t->freeAfterFire = false;
        t->fn = nullptr;
        _freeTimers.push_back(e.index);
      }
      continue;
    }
    // A zero interval fires once per step; pushed straight back, it would stay due and loop
    // forever.
    if (t->interval <= 0) {
      _timerDeferred.push_back(TimerEntry{now, e.seq, e.index, e.generation});
    } else {
      // Counting from the due time rather than from now avoids drift. With interval 0.1, due 1.0
      // and now 1.25, it fires for 1.0, 1.1 and 1.2, then waits for 1.3.
      HeapPush(heap, TimerEntry{e.due + t->interval, e.seq, e.index, e.generation});  // catches up
    }
  }
  for (auto& e : _timerDeferred) HeapPush(heap, e);
  _timerDeferred.clear();
}

// ---------------------------------------------------------------- coroutines

CoroutineHandle EngineCore::StartTask(Routine routine, Lifetime owner) {
  if (!routine.Valid() || routine.Done()) return {};
  uint32_t index;
  if (!_freeTasks.empty()) {
    index = _freeTasks.back();
    _freeTasks.pop_back();
  } else {
    index = static_cast<uint32_t>(_tasks.size());
    _tasks.emplace_back();
  }
  Task& t = _tasks[index];
  // The task owns the coroutine frame from here on, and EndTask destroys it.
  t.root = routine.Release();
  t.owner = owner;
  t.active = true;
  t.cancelled = false;
  t.running = 0;
  t.root.promise().task = index;
  t.root.promise().taskGeneration = t.generation;
  ++_runningTasks;
  // Made before the first resume, which runs the routine up to its first wait and may even finish
  // it. The generation has then moved on, and the caller gets a handle that reads as not running.
  CoroutineHandle handle{index, t.generation};
  ResumeTask(index, t.root);
  return handle;
}

// Resumes can nest when a routine acts on its own task, so the count tells whether any part of it
// is still on the stack. Only the outermost return may end the task, since destroying a running
// coroutine is undefined behaviour.
void EngineCore::ResumeTask(uint32_t index, std::coroutine_handle<> h) {
  _tasks[index].running += 1;
  h.resume();
  Task& t = _tasks[index];
  t.running -= 1;
  if (t.running == 0 && (t.cancelled || t.root.done())) EndTask(index);
}

void EngineCore::EndTask(uint32_t index) {
  Task& t = _tasks[index];
  if (!t.active) return;
  if (t.running > 0) {  // stopped from inside its own chain: end once it suspends
    t.cancelled = true;
    return;
  }
  t.active = false;
  t.cancelled = false;
  ++t.generation;
  --_runningTasks;
  // The slot is fully reset before the frame is destroyed, because destructors of the routine's
  // locals run there and may call back into the engine.
  auto root = t.root;
  t.root = {};
  t.owner = {};
  _freeTasks.push_back(index);
  if (root) root.destroy();  // destroys the awaited child routines too
}

void EngineCore::StopTask(CoroutineHandle h) {
  if (h.index == 0 || h.index >= _tasks.size()) return;
  Task& t = _tasks[h.index];
  if (!t.active || t.generation != h.generation) return;
  EndTask(h.index);
}

bool EngineCore::TaskRunning(CoroutineHandle h) const {
  if (h.index == 0 || h.index >= _tasks.size()) return false;
  const Task& t = _tasks[h.index];
  // A cancelled task counts as stopped even while its frame is still unwinding to the next
  // suspension.
  return t.active && !t.cancelled && t.generation == h.generation;
}

void EngineCore::Sleep(uint32_t task, uint32_t gen, std::coroutine_handle<> h, Clock clock, double seconds) {
  if (task == 0) {
    Log::Error("engine: a Routine awaited a wait without being started by StartCoroutine");
    return;
  }
  double due = Now(clock) + std::max(0.0, seconds);
  HeapPush(_sleepHeap[Idx(clock)], SleepEntry{due, _seq++, task, gen, h});
}

void EngineCore::SleepFrame(uint32_t task, uint32_t gen, std::coroutine_handle<> h) {
  if (task == 0) {
    Log::Error("engine: a Routine awaited NextFrame without being started by StartCoroutine");
    return;
  }
  _frameWaiters.push_back(FrameEntry{time.frameCount, task, gen, h});
}

void EngineCore::RunCoroutines() {
  // Next-frame waiters registered before this frame.
  _frameSwap.clear();
  // Swapping lets resumed routines register their next wait in a separate list while this one is
  // walked.
  std::swap(_frameSwap, _frameWaiters);
  for (size_t i = 0; i < _frameSwap.size(); ++i) {
    FrameEntry e = _frameSwap[i];
    // A wait made in frame 7 is put back during frame 7 and resumes in frame 8.
    if (e.frame >= time.frameCount) {
      _frameWaiters.push_back(e);
      continue;
    }
    // The handle of an ended task points to a destroyed frame, so this test must come before any
    // resume.
    if (!TaskLive(e.task, e.generation)) continue;
    if (_tasks[e.task].owner.Expired()) {
      EndTask(e.task);
      continue;
    }
    ResumeTask(e.task, e.h);
  }
  _frameSwap.clear();
  // Timed waits, game clock then real clock.
  for (Clock clock : {Clock::Game, Clock::Real}) {
    auto& heap = _sleepHeap[Idx(clock)];
    const double now = ClockNow(clock);
    // Read anew for each clock: a real-time wait made during the game-clock pass falls below this
    // limit and can resume in the same frame if due.
    const uint64_t limit = _seq;
    _sleepDeferred.clear();
    while (!heap.empty() && heap.front().due <= now + kEpsilon) {
      SleepEntry e = HeapPop(heap);
      if (!TaskLive(e.task, e.generation)) continue;
      if (e.seq >= limit) {
        _sleepDeferred.push_back(e);
        continue;
      }
      if (_tasks[e.task].owner.Expired()) {
        EndTask(e.task);
        continue;
      }
      BaseScope base(*this, clock, e.due);
      ResumeTask(e.task, e.h);
    }
    for (auto& e : _sleepDeferred) HeapPush(heap, e);
    _sleepDeferred.clear();
  }
}

// ---------------------------------------------------------------- awaitables

namespace detail {
void SuspendFor(const Routine::promise_type& p, std::coroutine_handle<> h, Clock clock, double seconds) {
  Engine::Instance().Core().Sleep(p.task, p.taskGeneration, h, clock, seconds);
}
void SuspendNextFrame(const Routine::promise_type& p, std::coroutine_handle<> h) {
  Engine::Instance().Core().SleepFrame(p.task, p.taskGeneration, h);
}
}  // namespace detail

// Returning without rethrowing sends the coroutine to its final suspend point, so the exception
// does not leave resume().
void Routine::promise_type::unhandled_exception() {
  Log::Error("engine: a coroutine threw an exception; it ends there");
}

// The predicate is tested before the first wait, so a condition that already holds costs no frame.
// An empty predicate ends at once.
Routine WaitUntil(std::function<bool()> pred) {
  while (pred && !pred()) co_await NextFrame();
}

}  // namespace platform
