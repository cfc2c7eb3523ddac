/*
 * Creates tweens, changes their settings and lays out sequences, while TweenManager allocates,
 * renders and finishes them. The creating functions check the target, get a tween from the manager
 * and fill it through Tween::Access. Timing rests on _start, a moment on the game or the real
 * clock, so pausing and changing clocks work by moving it. A tween in a sequence reports a changed
 * delay or loop count to its parent, which measures its timeline again.
 */
#include "platform/engine/tween.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/sequence.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/text.h"
#include "platform/engine/tween_manager.h"

namespace platform {
namespace {
TweenManager& Manager() { return Engine::Instance().Core().tweens; }
EngineCore& Core() { return Engine::Instance().Core(); }

// `to` must hold `count` floats, at most 4, the size of _to. `life` belongs to the target itself,
// which for a fade is the component and not its node.
Tween* MakeField(TweenKind kind, void* target, Node* targetNode, Lifetime life, float* field, int count,
                 uint8_t mask, const float* to, float duration) {
  Tween* t = Manager().NewTween(kind, target, life);
  Tween::Access::Setup(t, targetNode, field, count, mask, to, duration);
  return t;
}
}  // namespace

// ---------------------------------------------------------------- Tween

bool TweenHandle::Active() const { return Manager().Resolve(*this) != nullptr; }

Tween* Tween::SetEase(Ease ease) {
  _ease = ease;
  return this;
}
Tween* Tween::SetEase(Ease ease, float overshoot) {
  _ease = ease;
  _overshoot = overshoot;
  return this;
}
Tween* Tween::SetDelay(float seconds) {
  _delay = std::max(0.0f, seconds);
  // A step's length includes its delay, so the parent has to measure again.
  if (_parent) _parent->Recompute();
  return this;
}
Tween* Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless and 0 means once, so _loops is never 0.
  _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  _loopType = type;
  if (_parent) _parent->Recompute();
  return this;
}
Tween* Tween::SetUpdate(bool unscaledTime) {
  if (_unscaled == unscaledTime) return this;
  Clock from = _unscaled ? Clock::Real : Clock::Game;
  Clock to = unscaledTime ? Clock::Real : Clock::Game;
  // The two clocks read differently, so the elapsed time is carried over: started at 8 with game
  // time 10, the tween is 2 s in; at real time 50 the new start is 48.
  double elapsed = Core().Now(from) - _start;
  _unscaled = unscaledTime;
  _start = Core().Now(to) - elapsed;
  return this;
}
Tween* Tween::SetId(int id) {
  _id = id;
  _hasId = true;
  return this;
}
Tween* Tween::SetTag(std::string_view tag) {
  _tag.assign(tag);
  return this;
}
Tween* Tween::SetRelative(bool relative) {
  _relative = relative;
  return this;
}
Tween* Tween::SetLink(Lifetime owner) {
  _link = owner;
  return this;
}
Tween* Tween::OnComplete(std::function<void()> fn, Lifetime owner) {
  _onComplete = std::move(fn);
  _completeOwner = owner;
  return this;
}

void Tween::Kill(bool complete) { Manager().Kill(this, complete); }

void Tween::Pause() {
  if (_paused || _dead) return;
  // The position counts from _start, delay included: pausing 0.5 s into a 2 s delay leaves 1.5 s
  // to wait.
  _pausedAt = Manager().ClockOf(this) - _start;
  _paused = true;
}

void Tween::Play() {
  if (!_paused) return;
  // Shifts the start so the pause costs no time: paused at 3 and resumed at clock 20, the start
  // becomes 17.
  _start = Manager().ClockOf(this) - _pausedAt;
  _paused = false;
}

bool Tween::IsPlaying() const { return !_dead && !_paused; }

// A 0.5 s delay and three loops of 1 s give 3.5. Endless loops (-1) count as one, which keeps
// sequence lengths finite.
float Tween::FullDuration() const { return _delay + _duration * static_cast<float>(std::max(1, _loops)); }

double Tween::Elapsed() const {
  double e = (_paused ? _pausedAt : Manager().ClockOf(this) - _start) - _delay;
  return std::max(0.0, e);
}

void Tween::Goto(double position) {
  if (_dead) return;
  // A sequence's child is only rendered here, not finished on its own.
  if (Manager().Render(this, std::max(0.0, position)) && !_isChild) Manager().Finish(this, true);
}

void Tween::Access::Setup(Tween* t, Node* targetNode, float* field, int count, uint8_t mask, const float* to,
                          float duration) {
  t->_targetNode = targetNode;
  t->_field = field;
  t->_count = static_cast<uint8_t>(count);
  t->_mask = mask;
  for (int i = 0; i < count; ++i) t->_to[i] = to[i];
  t->_duration = std::max(0.0f, duration);
}

// ---------------------------------------------------------------- Sequence

void Sequence::Add(double at, Tween* tween) {
  if (!tween || tween->_dead || tween == this) return;
  if (tween->_isChild) {
    Log::Warn("engine: a tween can be in one sequence only; ignored");
    return;
  }
  Manager().Detach(tween);
  tween->_parent = this;
  Step st;
  st.at = std::max(0.0, at);
  st.tween = tween;
  // Taken with the delay and loops set so far; later changes to them arrive through Recompute.
  st.length = tween->FullDuration();
  _steps.push_back(std::move(st));
  // The maximum keeps a step inserted inside the timeline from shortening it.
  _timelineEnd = std::max(_timelineEnd, _steps.back().at + _steps.back().length);
  _duration = static_cast<float>(_timelineEnd);
}

void Sequence::Recompute() {
  // Starts from the current end because trailing intervals are not steps and would otherwise be
  // lost; the timeline therefore never shrinks. Start positions stay put too: if a 1 s step gains
  // a 0.5 s delay after another was appended at 1, that one still starts at 1. Set delay and loops
  // before appending the next step.
  double end = _timelineEnd;
  for (auto& st : _steps) {
    if (st.tween) st.length = st.tween->FullDuration();
    end = std::max(end, st.at + st.length);
  }
  _timelineEnd = end;
  _duration = static_cast<float>(end);
  if (_parent) _parent->Recompute();
}

Sequence* Sequence::Append(Tween* tween) {
  // Read before Add moves the end, and remembered so that Join can start at the same moment. Join,
  // Insert and the interval and callback functions leave it alone, so a Join after an interval
  // still pairs with the last Append.
  double at = _timelineEnd;
  _lastAppendAt = at;
  Add(at, tween);
  if (_parent) _parent->Recompute();
  return this;
}

Sequence* Sequence::Join(Tween* tween) {
  Add(_lastAppendAt, tween);
  if (_parent) _parent->Recompute();
  return this;
}

Sequence* Sequence::Insert(float atPosition, Tween* tween) {
  Add(atPosition, tween);
  if (_parent) _parent->Recompute();
  return this;
}

Sequence* Sequence::AppendInterval(float seconds) {
  // Adds no step, only moves the end where the next Append lands: 1 s of tweens plus 0.5 puts it
  // at 1.5.
  _timelineEnd += std::max(0.0f, seconds);
  _duration = static_cast<float>(_timelineEnd);
  if (_parent) _parent->Recompute();
  return this;
}

Sequence* Sequence::AppendCallback(std::function<void()> fn, Lifetime owner) {
  return InsertCallback(static_cast<float>(_timelineEnd), std::move(fn), owner);
}

Sequence* Sequence::InsertCallback(float atPosition, std::function<void()> fn, Lifetime owner) {
  Step st;
  st.at = std::max(0.0f, atPosition);
  st.callback = std::move(fn);
  st.owner = owner;
  _steps.push_back(std::move(st));
  // A callback has no length, but one placed past the end extends the timeline to its position.
  _timelineEnd = std::max(_timelineEnd, _steps.back().at);
  _duration = static_cast<float>(_timelineEnd);
  return this;
}

// Answers Sequence* rather than Tween*, so Append and the like can follow in a chain.
Sequence* Sequence::SetUpdate(bool unscaledTime) {
  Tween::SetUpdate(unscaledTime);
  return this;
}

// ---------------------------------------------------------------- Tweens

namespace {
// Passes &field->x as the start of three floats, so x, y and z must lie next to each other in
// Vec3. Mask bit 1 selects x, 2 selects y, and 7 all three.
Tween* NodeField(Node* node, Vec3* field, uint8_t mask, Vec3 to, float duration,
                 TweenKind kind = TweenKind::Field) {
  if (!node) return nullptr;
  float v[3] = {to.x, to.y, to.z};
  return MakeField(kind, node, node, node->Life(), &field->x, 3, mask, v, duration);
}
}  // namespace

Tween* Tweens::LocalMove(Node* node, Vec3 to, float duration) {
  // The null test must come before &node->localPosition is formed; the one inside NodeField would
  // be too late.
  return node ? NodeField(node, &node->localPosition, 7, to, duration) : nullptr;
}
Tween* Tweens::LocalMoveX(Node* node, float to, float duration) {
  // The zeros for y and z are masked out and not written, so an X and a Y move can run on one node
  // together.
  return node ? NodeField(node, &node->localPosition, 1, {to, 0, 0}, duration) : nullptr;
}
Tween* Tweens::LocalMoveY(Node* node, float to, float duration) {
  return node ? NodeField(node, &node->localPosition, 2, {0, to, 0}, duration) : nullptr;
}
Tween* Tweens::Move(Node* node, Vec3 worldTo, float duration) {
  // The field is the local position although the goal is in world space; the WorldMove kind marks
  // the difference.
  return node ? NodeField(node, &node->localPosition, 7, worldTo, duration, TweenKind::WorldMove) : nullptr;
}
Tween* Tweens::Scale(Node* node, Vec3 to, float duration) {
  return node ? NodeField(node, &node->localScale, 7, to, duration) : nullptr;
}
Tween* Tweens::Scale(Node* node, float to, float duration) {
  return node ? NodeField(node, &node->localScale, 7, {to, to, to}, duration) : nullptr;
}
Tween* Tweens::ScaleX(Node* node, float to, float duration) {
  return node ? NodeField(node, &node->localScale, 1, {to, 0, 0}, duration) : nullptr;
}
Tween* Tweens::LocalRotate(Node* node, Vec3 euler, float duration, RotateMode mode) {
  if (!node) return nullptr;
  return NodeField(node, &node->localRotation, 7, euler, duration,
                   mode == RotateMode::Fast ? TweenKind::Rotate : TweenKind::Field);
}
Tween* Tweens::Rotate(Node* node, Vec3 euler, float duration, RotateMode mode) {
  if (!node) return nullptr;
  Tween* t = NodeField(node, &node->localRotation, 7, euler, duration, TweenKind::WorldRotate);
  // World rotation has a single kind for both modes, so the mode travels in a flag; LocalRotate
  // picks a different kind instead.
  Tween::Access::SetRotateFast(t, mode == RotateMode::Fast);
  return t;
}

namespace {
Tween* Punch(Node* node, Vec3* field, Vec3 punch, float duration, int vibrato, float elasticity) {
  if (!node) return nullptr;
  // For a punch the `to` values hold the strength of the shake, not an end value.
  Tween* t = NodeField(node, field, 7, punch, duration, TweenKind::Punch);
  Tween::Access::SetPunch(t, static_cast<float>(vibrato), std::clamp(elasticity, 0.0f, 1.0f));
  return t;
}
}  // namespace

Tween* Tweens::PunchRotation(Node* node, Vec3 punch, float duration, int vibrato, float elasticity) {
  return node ? Punch(node, &node->localRotation, punch, duration, vibrato, elasticity) : nullptr;
}
Tween* Tweens::PunchScale(Node* node, Vec3 punch, float duration, int vibrato, float elasticity) {
  return node ? Punch(node, &node->localScale, punch, duration, vibrato, elasticity) : nullptr;
}

namespace {
// Works for a component with a `color`, node() and Life(). The component is the target, so
// Tweens::Kill(node) does not match the fade, while KillNode does through the recorded node.
template <class C>
Tween* FadeOf(C* c, float alpha, float duration) {
  if (!c) return nullptr;
  return MakeField(TweenKind::Field, c, c->node(), c->Life(), &c->color.a, 1, 1, &alpha, duration);
}
}  // namespace

Tween* Tweens::Fade(Image* image, float alpha, float duration) { return FadeOf(image, alpha, duration); }
Tween* Tweens::Fade(Text* text, float alpha, float duration) { return FadeOf(text, alpha, duration); }
Tween* Tweens::Fade(SpriteRenderer* sprite, float alpha, float duration) {
  return FadeOf(sprite, alpha, duration);
}

Tween* Tweens::Fill(Image* image, float amount, float duration) {
  if (!image) return nullptr;
  float v = std::clamp(amount, 0.0f, 1.0f);
  return MakeField(TweenKind::Field, image, image->node(), image->Life(), &image->fillAmount, 1, 1, &v,
                   duration);
}

Tween* Tweens::Size(RectSize* rect, float width, float height, float duration) {
  if (!rect) return nullptr;
  float v[2] = {width, height};
  return MakeField(TweenKind::Size, rect, rect->node(), rect->Life(), nullptr, 2, 3, v, duration);
}

Tween* Tweens::Value(float from, float to, float duration, std::function<void(float)> setter) {
  // With no target, neither Kill(target) nor KillNode can reach it; use its handle, id, tag or a
  // link. SetValue marks it started because `from` is already known and there is no field to read
  // it from.
  Tween* t = Manager().NewTween(TweenKind::Value, nullptr, {});
  float v = to;
  Tween::Access::Setup(t, nullptr, nullptr, 1, 1, &v, duration);
  Tween::Access::SetValue(t, from, std::move(setter));
  return t;
}

Sequence* Tweens::NewSequence() { return Manager().NewSequence(); }

int Tweens::Kill(const void* target, bool complete) {
  // Value tweens have a null target, so a null argument would otherwise match them.
  if (!target) return 0;
  return Manager().KillWhere(complete, [target](const Tween* t) { return t->Target() == target; });
}

int Tweens::KillNode(const Node* node, bool complete, bool children) {
  if (!node) return 0;
  return Manager().KillWhere(complete, [node, children](const Tween* t) {
    // Answers null once the target has expired, so a dead node is neither compared nor followed to
    // its parents.
    Node* n = Tween::Access::TargetNode(t);
    if (!n) return false;
    if (n == node) return true;
    return children && !Tween::Access::TargetExpired(t) && n->IsChildOf(node);
  });
}

int Tweens::KillTag(int id, bool complete) {
  // An unset id reads 0, so without HasId, KillTag(0) would also kill tweens that were given no
  // id.
  return Manager().KillWhere(complete,
                             [id](const Tween* t) { return Tween::Access::HasId(t) && t->Id() == id; });
}

int Tweens::KillTag(std::string_view tag, bool complete) {
  return Manager().KillWhere(complete,
                             [tag](const Tween* t) { return !t->Tag().empty() && t->Tag() == tag; });
}

bool Tweens::Kill(TweenHandle handle, bool complete) {
  // A stale handle resolves to null, so killing a finished tween just answers false.
  Tween* t = Manager().Resolve(handle);
  if (!t) return false;
  Manager().Kill(t, complete);
  return true;
}

int Tweens::KillAll(bool complete) { return Manager().KillAll(complete); }
bool Tweens::IsTweening(const void* target) { return Manager().IsTweening(target); }
size_t Tweens::ActiveCount() { return Manager().ActiveCount(); }

}  // namespace platform
