#pragma once
// A timeline of tweens and callbacks, itself a Tween (loops, delay, ease over the whole, OnComplete).
//
//   Sequence* s = Tweens::NewSequence();
//   s->Append(Tweens::LocalMove(coin, p, 0.5f)->SetEase(Ease::OutBack))
//    ->Append(Tweens::Scale(coin, 1.0f, 0.2f))
//    ->Join(Tweens::Fade(img, 0, 0.2f))      // starts with the previous step
//    ->AppendInterval(0.1f)
//    ->AppendCallback([] { ... });
//
// A tween added to a sequence is taken out of the engine's list: the sequence drives it (its own loops
// count, infinite loops become one). Steps start where the previous step ends: the leftover time of a
// frame goes to the next step, so totals are exact. Each step reads its start value when the sequence
// reaches it. Callbacks run when the play head passes them (also with several in one frame, in order).
// Kill with complete jumps every step to its end; callbacks not yet passed run then, and OnComplete.
#include <functional>
#include <vector>

#include "platform/engine/tween.h"

namespace platform {

class Sequence : public Tween {
 public:
  Sequence* Append(Tween* tween);
  Sequence* Join(Tween* tween);
  Sequence* Insert(float atPosition, Tween* tween);
  Sequence* AppendInterval(float seconds);
  Sequence* AppendCallback(std::function<void()> fn, Lifetime owner = {});
  Sequence* InsertCallback(float atPosition, std::function<void()> fn, Lifetime owner = {});

  // The chain setters of Tween, answering Sequence*.
  Sequence* SetEase(Ease ease) {
    Tween::SetEase(ease);
    return this;
  }
  Sequence* SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return this;
  }
  Sequence* SetLoops(int loops, LoopType type = LoopType::Restart) {
    Tween::SetLoops(loops, type);
    return this;
  }
  Sequence* SetUpdate(bool unscaledTime);
  Sequence* SetId(int id) {
    Tween::SetId(id);
    return this;
  }
  Sequence* SetTag(std::string_view tag) {
    Tween::SetTag(tag);
    return this;
  }
  Sequence* SetLink(Lifetime owner) {
    Tween::SetLink(owner);
    return this;
  }
  Sequence* OnComplete(std::function<void()> fn, Lifetime owner = {}) {
    Tween::OnComplete(std::move(fn), owner);
    return this;
  }

  size_t StepCount() const { return _steps.size(); }

 private:
  friend class TweenManager;
  friend class Tween;
  Sequence() {
    _kind = TweenKind::Sequence;
    _ease = Ease::Linear;
  }
  struct Step {
    double at = 0;           // start on the sequence timeline
    double length = 0;       // full duration of the step
    Tween* tween = nullptr;  // null: a callback
    std::function<void()> callback;
    Lifetime owner;
    bool fired = false;
    double last = -1;  // last local position rendered (tween steps)
  };
  void Add(double at, Tween* tween);
  void Recompute();
  std::vector<Step> _steps;
  double _lastAppendAt = 0;  // start of the last appended step (Join inserts there)
  double _timelineEnd = 0;
  int _curLoop = 0;
};

}  // namespace platform
