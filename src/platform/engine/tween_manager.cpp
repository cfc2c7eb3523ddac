/*
 * Moves pooled tweens and sequences from their start values to their targets. Creation takes an
 * object from a free list and appends it to the active list; Update turns clock time into a
 * timeline position, and Render maps that to a loop and an eased fraction and writes the target.
 * Sequences render their children through the same Render, so children never run from Update.
 * Killing or finishing only marks an object dead; Compact later returns it to its pool and raises
 * its generation, which makes old handles stale. Compact must not run while Update walks the list.
 */
#include "platform/engine/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ease_inline.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"

namespace platform {
namespace {

constexpr double kEps = 1e-6;  // durations arrive as floats (about 1e-8 relative error)
constexpr size_t kChunk = 256;

// Brings an angle difference into (-180, 180] so a rotation takes the shorter way: 270 becomes
// -90, and -180 becomes 180. fmod keeps the sign, so one correction by 360 is enough.
float WrapAngle(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// Where a timeline position falls: loop index, fraction within the loop, finished.
struct LoopPoint {
  int loop = 0;
  double frac = 0;
  bool done = false;
};

// A length of practically zero counts as finished even when looping endlessly, which also avoids
// the division. Zero or negative loops never finish otherwise. With dur 2 and loops 3, pos 5 gives
// loop 2, frac 0.5; pos 6 gives loop 2, frac 1, done.
LoopPoint Locate(double pos, double dur, int loops) {
  LoopPoint p;
  if (dur <= kEps) {
    p.done = true;
    p.loop = loops > 0 ? loops - 1 : 0;
    p.frac = 1.0;
    return p;
  }
  if (loops > 0 && pos >= dur * loops - kEps) {
    p.done = true;
    p.loop = loops - 1;
    p.frac = 1.0;
    return p;
  }
  double q = pos / dur;
  double fl = std::floor(q + kEps);
  p.loop = static_cast<int>(fl);
  // Just below a boundary the tolerance rounds up to the next loop and q - fl turns slightly
  // negative, hence the clamp.
  p.frac = std::clamp(q - fl, 0.0, 1.0);
  return p;
}

// A punch: segment k of n goes from value(k-1) (0 before the first) to value(k).
float PunchValue(float strength, float magnitude, int k, int n, float elasticity) {
  // The last segment returns to zero, so a punch leaves its field where it began. For strength and
  // magnitude 10, n 4 and elasticity 0.5 the values are 10, -3.75, 5, 0.
  if (k >= n - 1) return 0.0f;
  float decay = magnitude / n;
  float power = magnitude - decay * k;
  if (k == 0) return strength;
  float limit = (k % 2 != 0) ? power * elasticity : power;
  // Scaling by limit / magnitude shortens all components alike, so the punch keeps its direction.
  float clamped = (magnitude > limit && magnitude > 0) ? strength * (limit / magnitude) : strength;
  return (k % 2 != 0) ? -clamped : clamped;
}

// As Locate, but walks the tween's remembered loop window instead of dividing and flooring: a frame
// moves it by at most a loop or two.
inline LoopPoint LocateTween(Tween& t, double pos, double dur, int loops, int32_t& loopIndex,
                             double& loopStart) {
  LoopPoint p;
  if (dur <= kEps || (loops > 0 && pos >= dur * loops - kEps)) return Locate(pos, dur, loops);
  double rel = pos - loopStart;
  // A step backwards or a jump of four or more loops reseeds the window by division; this bounds
  // the loop below. With dur 2, loop 1 starting at 2 and pos 4.5, rel goes from 2.5 to 0.5: loop
  // 2, frac 0.25.
  if (rel < 0 || rel >= 4 * dur) {
    p = Locate(pos, dur, loops);
    loopIndex = p.loop;
    loopStart = p.loop * dur;
    return p;
  }
  while (rel >= dur * (1.0 - kEps)) {  // the same boundary rule as Locate (floor(q + eps))
    rel -= dur;
    loopStart += dur;
    ++loopIndex;
  }
  (void)t;
  p.loop = loopIndex;
  p.frac = rel <= 0 ? 0.0 : rel / dur;
  return p;
}

}  // namespace

// Slot 0 is occupied by null, so a handle with index 0 resolves to nothing.
TweenManager::TweenManager() { _byIndex.push_back(nullptr); }
TweenManager::~TweenManager() = default;

// Clears everything a former user may have set, except _index and _generation: those identify the
// slot and must outlive reuse, or old handles would match the new tween.
void TweenManager::ResetTween(Tween* t) {
  t->_kind = TweenKind::Field;
  t->_ease = Ease::OutQuad;
  t->_loopType = LoopType::Restart;
  t->_count = 1;
  t->_mask = 0xF;
  t->_started = false;
  t->_dead = false;
  t->_unscaled = false;
  t->_relative = false;
  t->_paused = false;
  t->_isChild = false;
  t->_rotateFast = false;
  t->_childDone = false;
  t->_loops = 1;
  t->_loopIndex = 0;
  t->_loopStart = 0;
  t->_overshoot = kBackOvershoot;
  t->_duration = 0;
  t->_delay = 0;
  t->_start = 0;
  t->_pausedAt = 0;
  t->_lastPos = -1;
  t->_field = nullptr;
  t->_target = nullptr;
  t->_targetNode = nullptr;
  t->_targetLife = {};
  t->_link = {};
  for (int i = 0; i < 4; ++i) t->_from[i] = t->_to[i] = t->_punch[i] = 0;
  t->_setter = nullptr;
  t->_onComplete = nullptr;
  t->_completeOwner = {};
  t->_id = 0;
  t->_hasId = false;
  t->_tag.clear();
  t->_parent = nullptr;
}

Tween* TweenManager::NewTween(TweenKind kind, void* target, Lifetime targetLife) {
  if (_freeTweens.empty()) {
    _chunks.emplace_back(new Tween[kChunk]);
    Tween* chunk = _chunks.back().get();
    uint32_t base = static_cast<uint32_t>(_byIndex.size());
    for (size_t i = 0; i < kChunk; ++i) {
      chunk[i]._index = base + static_cast<uint32_t>(i);
      _byIndex.push_back(&chunk[i]);
    }
    // Pushed in reverse, so that the lowest index is popped first.
    for (size_t i = kChunk; i-- > 0;) _freeTweens.push_back(&chunk[i]);
  }
  Tween* t = _freeTweens.back();
  _freeTweens.pop_back();
  ResetTween(t);
  t->_kind = kind;
  t->_target = target;
  t->_targetLife = targetLife;
  t->_start = Engine::Instance().Core().Now(Clock::Game);
  _active.push_back(t);
  return t;
}

Sequence* TweenManager::NewSequence() {
  Sequence* s;
  if (!_freeSequences.empty()) {
    s = _freeSequences.back();
    _freeSequences.pop_back();
  } else {
    _sequences.emplace_back(new Sequence());
    s = _sequences.back().get();
    s->_index = static_cast<uint32_t>(_byIndex.size());
    _byIndex.push_back(s);
  }
  // The reset comes first because it sets the kind to Field and the ease to OutQuad; a sequence
  // needs its own kind and a linear playhead.
  ResetTween(s);
  s->_kind = TweenKind::Sequence;
  s->_ease = Ease::Linear;
  s->_steps.clear();
  s->_lastAppendAt = 0;
  s->_timelineEnd = 0;
  s->_curLoop = 0;
  s->_start = Engine::Instance().Core().Now(Clock::Game);
  _active.push_back(s);
  return s;
}

double TweenManager::ClockOf(const Tween* t) const {
  auto& core = Engine::Instance().Core();
  return t->_unscaled ? core.ClockNow(Clock::Real) : core.ClockNow(Clock::Game);
}

// Runs once, at the first Render, so the start is read after the delay has passed and not at
// creation. It also turns relative targets into absolute ones.
void TweenManager::StartValues(Tween* t) {
  t->_started = true;
  switch (t->_kind) {
    case TweenKind::WorldRotate: {
      Node* n = static_cast<Node*>(t->_target);
      Node* p = n->Parent();
      float parentRot = p ? p->WorldRotation() : 0.0f;
      // The field holds a local angle: a world target of 90 under a parent at 30 becomes 60. The
      // shared code below then reads the start value.
      if (!t->_relative) t->_to[2] -= parentRot;
      [[fallthrough]];
    }
    case TweenKind::Field:
    case TweenKind::Rotate:
    case TweenKind::Punch:
      for (int c = 0; c < t->_count; ++c) {
        t->_from[c] = t->_field[c];
        // A punch keeps its strength in _to, not an end value, so the start is not added.
        if (t->_relative && t->_kind != TweenKind::Punch) t->_to[c] += t->_from[c];
      }
      // From 350 to 10 the difference -340 wraps to 20, and the target becomes 370.
      if (t->_kind == TweenKind::Rotate || (t->_kind == TweenKind::WorldRotate && t->_rotateFast))
        for (int c = 0; c < t->_count; ++c) t->_to[c] = t->_from[c] + WrapAngle(t->_to[c] - t->_from[c]);
      break;
    case TweenKind::WorldMove: {
      Vec3 w = static_cast<Node*>(t->_target)->WorldPosition();
      for (int c = 0; c < 3; ++c) {
        t->_from[c] = w[c];
        if (t->_relative) t->_to[c] += t->_from[c];
      }
      break;
    }
    case TweenKind::Size: {
      auto* r = static_cast<RectSize*>(t->_target);
      t->_from[0] = r->width;
      t->_from[1] = r->height;
      if (t->_relative) {
        t->_to[0] += t->_from[0];
        t->_to[1] += t->_from[1];
      }
      break;
    }
    case TweenKind::Value:
      if (t->_relative) t->_to[0] += t->_from[0];
      break;
    case TweenKind::Sequence: break;
  }
}

void TweenManager::ApplyEased(Tween* t, float e, int loopIndex) {
  // Whole loops add whole distances for incremental looping: from 0 to 10 at loop 2 and e 0.5
  // gives 25.
  float k = e + static_cast<float>(loopIndex);
  switch (t->_kind) {
    case TweenKind::Field:
    case TweenKind::Rotate:
    case TweenKind::WorldRotate: {
      float* f = t->_field;
      const uint8_t mask = t->_mask;
      for (int c = 0; c < t->_count; ++c)
        if (mask & (1u << c)) f[c] = t->_from[c] + (t->_to[c] - t->_from[c]) * k;
      break;
    }
    case TweenKind::WorldMove: {
      Node* n = static_cast<Node*>(t->_target);
      // Starts from the current position, so axes outside the mask keep whatever else has moved
      // them to.
      Vec3 w = n->WorldPosition();
      for (int c = 0; c < 3; ++c)
        if (t->_mask & (1u << c)) w[c] = t->_from[c] + (t->_to[c] - t->_from[c]) * k;
      n->SetWorldPosition(w);
      break;
    }
    case TweenKind::Size: {
      auto* r = static_cast<RectSize*>(t->_target);
      r->width = t->_from[0] + (t->_to[0] - t->_from[0]) * k;
      r->height = t->_from[1] + (t->_to[1] - t->_from[1]) * k;
      break;
    }
    case TweenKind::Value:
      if (t->_setter) t->_setter(t->_from[0] + (t->_to[0] - t->_from[0]) * k);
      break;
    case TweenKind::Punch:
    case TweenKind::Sequence: break;
  }
}

bool TweenManager::Render(Tween* t, double pos) {
  if (t->_kind == TweenKind::Sequence) return RenderSequence(static_cast<Sequence*>(t), pos);
  LoopPoint lp = LocateTween(*t, pos, t->_duration, t->_loops, t->_loopIndex, t->_loopStart);
  double tt = lp.frac;
  // Odd yoyo loops run backwards. A yoyo of two loops ends on loop 1 with frac 1, so tt is 0 and
  // the target is back at its start.
  if (t->_loopType == LoopType::Yoyo && (lp.loop & 1)) tt = 1.0 - tt;
  // Must precede the first write below, which would otherwise overwrite the start value.
  if (!t->_started) StartValues(t);
  if (t->_kind == TweenKind::Punch) {
    int n = std::max(2, static_cast<int>(t->_punch[0] * t->_duration));
    float elasticity = t->_punch[1];
    double x = tt * t->_duration;
    // Segments grow longer as the swings get smaller: a duration of 1 with n 4 gives unit 0.1 and
    // lengths 0.1, 0.2, 0.3 and 0.4.
    double unit = t->_duration / (n * (n + 1) / 2.0);  // segment k lasts unit * (k + 1)
    int k = 0;
    double segStart = 0;
    while (k < n - 1 && x >= segStart + unit * (k + 1)) {
      segStart += unit * (k + 1);
      ++k;
    }
    double segLen = unit * (k + 1);
    float f = segLen > 0 ? static_cast<float>(std::clamp((x - segStart) / segLen, 0.0, 1.0)) : 1.0f;
    // Pins the end to the last segment, so rounding in the summed lengths cannot stop it short.
    if (tt >= 1.0) {
      k = n - 1;
      f = 1.0f;
    }
    float e = Evaluate(t->_ease, f, t->_overshoot);
    float mag = std::sqrt(t->_to[0] * t->_to[0] + t->_to[1] * t->_to[1] + t->_to[2] * t->_to[2]);
    for (int c = 0; c < t->_count; ++c) {
      if (!(t->_mask & (1u << c))) continue;
      float a = k == 0 ? 0.0f : PunchValue(t->_to[c], mag, k - 1, n, elasticity);
      float b = PunchValue(t->_to[c], mag, k, n, elasticity);
      t->_field[c] = t->_from[c] + a + (b - a) * e;
    }
  } else {
    float e = detail::EvaluateInline(t->_ease, static_cast<float>(tt), t->_overshoot);
    if (t->_kind <= TweenKind::WorldRotate) {
      // The common case inline: 1..4 floats, masked without branches.
      float k = e + static_cast<float>(t->_loopType == LoopType::Incremental ? lp.loop : 0);
      float* f = t->_field;
      const uint32_t mask = t->_mask;
      const int count = t->_count;
      for (int c = 0; c < count; ++c) {
        float v = t->_from[c] + (t->_to[c] - t->_from[c]) * k;
        f[c] = ((mask >> c) & 1u) ? v : f[c];
      }
    } else {
      ApplyEased(t, e, t->_loopType == LoopType::Incremental ? lp.loop : 0);
    }
  }
  t->_lastPos = pos;
  return lp.done;
}

// Plays out each loop passed since the last update, then places the playhead in the current one. A
// step's `last` holds the child's last local time and `fired` stops a callback from running twice
// in a pass.
bool TweenManager::RenderSequence(Sequence* s, double pos) {
  LoopPoint lp = Locate(pos, s->_duration, s->_loops);
  s->_started = true;
  auto& core = Engine::Instance().Core();
  const Clock clock = s->_unscaled ? Clock::Real : Clock::Game;
  const double now = core.ClockNow(clock);

  auto renderSteps = [&](double head, bool forward, bool timed) {
    for (size_t i = 0; i < s->_steps.size(); ++i) {
      auto& st = s->_steps[i];
      if (!st.tween) {
        bool passed = forward ? head >= st.at - kEps : head <= st.at + kEps;
        if (!st.fired && passed) {
          st.fired = true;
          if (st.callback && !st.owner.Expired()) {
            auto fn = st.callback;  // the callback may kill the sequence
            // Only a linear forward playhead advances in step with the clock, so only then can the
            // crossing time be derived: now 10.0, head 1.3 and a step at 1.0 give 9.7.
            if (timed && forward && s->_ease == Ease::Linear) {
              EngineCore::BaseScope base(core, clock, now - (head - st.at));
              fn();
            } else {
              fn();
            }
            if (s->_dead) return;
          }
        }
        continue;
      }
      Tween* c = st.tween;
      if (c->_dead || c->_targetLife.Expired() || c->_link.Expired()) continue;
      double local = head - st.at;
      if (local < 0) {
        // The playhead has moved back before this step: a child already moved is put back to its
        // start once.
        if (st.last > 0 && c->_started) {
          Render(c, 0);
          st.last = 0;
        }
        continue;
      }
      local = std::min(local, st.length);
      if (local == st.last) continue;
      st.last = local;
      double p = local - c->_delay;
      if (p < 0) {
        if (c->_started) Render(c, 0);
        continue;
      }
      bool done = Render(c, p);
      if (done && !c->_childDone) {
        c->_childDone = true;
        if (c->_onComplete && !c->_completeOwner.Expired()) {
          // Copied rather than moved, since the next loop may need the callback again.
          auto fn = c->_onComplete;
          fn();
        }
      }
    }
  };
  auto rewind = [&]() {
    // Backwards, so that of several steps on one target the earliest writes last: after 0 to 5 and
    // 5 to 8, the field returns to 5, then to 0.
    for (size_t i = s->_steps.size(); i-- > 0;) {
      auto& st = s->_steps[i];
      st.fired = false;
      if (st.tween) {
        st.tween->_childDone = false;
        if (st.last > 0 && st.tween->_started && !st.tween->_dead) Render(st.tween, 0);
        st.last = st.tween->_started ? 0 : -1;
      }
    }
  };

  // Finish the loops passed since the last update.
  while (s->_curLoop < lp.loop) {
    bool forward = !(s->_loopType == LoopType::Yoyo && (s->_curLoop & 1));
    renderSteps(forward ? s->_duration : 0.0, forward, false);
    if (s->_dead) return false;
    ++s->_curLoop;
    if (s->_loopType == LoopType::Yoyo) {
      // A yoyo turns round where it stands, so only the flags are reset and no child is rewound.
      for (auto& st : s->_steps) {
        st.fired = false;
        if (st.tween) st.tween->_childDone = false;
      }
    } else {
      rewind();
    }
  }
  bool forward = !(s->_loopType == LoopType::Yoyo && (lp.loop & 1));
  double tt = forward ? lp.frac : 1.0 - lp.frac;
  double head = Evaluate(s->_ease, static_cast<float>(tt), s->_overshoot) * s->_duration;
  // Sets the exact boundary, so the ease or rounding cannot leave the last steps unreached.
  if (lp.done) head = forward ? s->_duration : 0.0;
  renderSteps(head, forward, true);
  s->_lastPos = pos;
  return lp.done;
}

void TweenManager::Update(double gameNow, double realNow) {
  _updating = true;
  _gameNow = gameNow;
  _realNow = realNow;
  // The count is fixed here: tweens that callbacks add wait for the next update. Access stays by
  // index because an append may reallocate the vector.
  const size_t n = _active.size();
  for (size_t i = 0; i < n; ++i) {
    Tween* t = _active[i];
    if (t->_dead | t->_isChild | t->_paused) continue;
    // A tween whose target or link is gone dies without its completion callback.
    if (t->_targetLife.Expired() || t->_link.Expired()) {
      t->_dead = true;
      _needsCompact = true;
      continue;
    }
    double pos = (t->_unscaled ? realNow : gameNow) - t->_start - t->_delay;
    if (pos < 0) {
      if (pos < -kEps) continue;
      pos = 0;
    }
    if (Render(t, pos)) Finish(t, true);
  }
  _updating = false;
  if (_needsCompact) Compact();
}

// Renders nothing: Update and Kill have already put the end state in place. The tween is dead
// before the callback runs, so a callback that kills it again has no effect.
void TweenManager::Finish(Tween* t, bool runCallback) {
  if (t->_dead) return;
  t->_dead = true;
  _needsCompact = true;
  if (!runCallback || !t->_onComplete || t->_completeOwner.Expired()) return;
  auto fn = std::move(t->_onComplete);
  t->_onComplete = nullptr;
  auto& core = Engine::Instance().Core();
  Clock clock = t->_unscaled ? Clock::Real : Clock::Game;
  double end = t->_start + t->_delay + t->FullDuration() - t->_delay;
  if (t->_loops < 0 || t->_paused) {
    fn();
    return;
  }
  // The callback's base is the due end, not the later frame time: an end at 12.0 seen at 12.016
  // gives 12.0. The minimum keeps an early completion from using a future time.
  EngineCore::BaseScope base(core, clock, std::min(end, core.ClockNow(clock)));
  fn();
}

void TweenManager::Kill(Tween* t, bool complete) {
  if (!t || t->_dead) return;
  if (complete && !t->_targetLife.Expired() && !t->_link.Expired()) {
    int loops = t->_loops;
    // An endless tween completes as if it had one loop. The real count is restored before Finish,
    // which checks for endless loops.
    if (loops < 0) t->_loops = 1;
    double end = t->_kind == TweenKind::Sequence ? t->_duration * std::max(1, t->_loops)
                                                 : static_cast<double>(t->_duration) * std::max(1, t->_loops);
    Render(t, end + kEps);
    t->_loops = loops;
    // A child stays with its sequence, which skips it once dead and frees it later. Its completion
    // callback does not run here.
    if (t->_isChild) {
      t->_dead = true;
      return;
    }
    Finish(t, true);
    return;
  }
  t->_dead = true;
  _needsCompact = true;
}

int TweenManager::KillWhere(bool complete, const std::function<bool(const Tween*)>& pred) {
  int count = 0;
  // The size is read anew each time, so tweens added by completion callbacks are tested as well.
  for (size_t i = 0; i < _active.size(); ++i) {
    Tween* t = _active[i];
    if (t->_dead || t->_isChild) continue;
    if (!pred(t)) continue;
    Kill(t, complete);
    ++count;
  }
  if (!_updating && _needsCompact) Compact();
  return count;
}

int TweenManager::KillAll(bool complete) {
  return KillWhere(complete, [](const Tween*) { return true; });
}

// During an update the entry stays in the list, where the child flag makes Update skip it until
// Compact drops it.
void TweenManager::Detach(Tween* t) {
  t->_isChild = true;
  _needsCompact = true;
  if (!_updating) Compact();
}

// Frees a sequence's children with it, nested ones included. Callbacks are cleared at once so that
// what they captured does not linger in the pool.
void TweenManager::Free(Tween* t) {
  if (t->_kind == TweenKind::Sequence) {
    auto* s = static_cast<Sequence*>(t);
    for (auto& st : s->_steps)
      if (st.tween) Free(st.tween);
    s->_steps.clear();
    ++s->_generation;
    s->_dead = true;
    s->_onComplete = nullptr;
    s->_setter = nullptr;
    _freeSequences.push_back(s);
    return;
  }
  ++t->_generation;
  t->_dead = true;
  t->_setter = nullptr;
  t->_onComplete = nullptr;
  _freeTweens.push_back(t);
}

// Filters in place and keeps creation order. Children are dropped without being freed, as their
// sequence owns them.
void TweenManager::Compact() {
  _needsCompact = false;
  size_t w = 0;
  for (size_t i = 0; i < _active.size(); ++i) {
    Tween* t = _active[i];
    if (t->_isChild) continue;
    if (t->_dead) {
      Free(t);
      continue;
    }
    _active[w++] = t;
  }
  _active.resize(w);
}

Tween* TweenManager::Resolve(TweenHandle h) const {
  if (h.index == 0 || h.index >= _byIndex.size()) return nullptr;
  Tween* t = _byIndex[h.index];
  // A reused slot has a higher generation, so a handle to its former tween yields null.
  if (!t || t->_generation != h.generation || t->_dead) return nullptr;
  return t;
}

size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (Tween* t : _active)
    if (!t->_dead && !t->_isChild) ++n;
  return n;
}

// Looks at top-level entries only: a target moved solely by a sequence's child answers false,
// while a paused tween counts.
bool TweenManager::IsTweening(const void* target) const {
  for (Tween* t : _active)
    if (!t->_dead && !t->_isChild && t->_target == target && !t->_targetLife.Expired()) return true;
  return false;
}

// Runs no completion callbacks. The pools keep their memory, and existing handles go stale.
void TweenManager::Clear() {
  for (Tween* t : _active)
    if (!t->_isChild) Free(t);
  _active.clear();
  _needsCompact = false;
}

}  // namespace platform
