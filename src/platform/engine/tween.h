#pragma once
// Tweens: created by the free functions of `Tweens`, configured by chaining, run by the engine in
// step 9 of every Tick, owned by the engine.
//
//   Tweens::Scale(node, Vec3(1, 1, 1), 0.2f)->SetEase(Ease::OutBack)->SetDelay(0.03f)
//       ->OnComplete([this] { Ready(); }, Life());
//
// Semantics:
// - Default ease OutQuad; default one loop; game clock unless SetUpdate(true) (real clock).
// - The start value is read when the tween starts (after its delay); SetRelative makes the end value an
//   offset from it.
// - Position is measured on the virtual clock from the creation time Engine::Now(clock), so a tween
//   made in a completion or timer callback starts at that event's exact time; sequence steps and loops
//   hand their leftover time to the next step: totals are exact.
// - A tween whose target (a Node or a component) is destroyed dies with it, silently. SetLink(owner)
//   kills it (silently) when `owner` expires. OnComplete(fn, owner) skips fn once owner has expired.
// - Kill(target / tag / handle, complete): without complete the tween stops where it is, no callback;
//   with complete it jumps to its end value and runs OnComplete first.
// - Loops: n > 0 times, -1 infinite; Restart jumps back, Yoyo plays back and forth (a yoyo pass counts
//   as one loop), Incremental adds the change each loop.
// - A Tween* stays usable until the tween completes or is killed; keep a TweenHandle to refer to it
//   later (it reads inactive afterwards, never names another tween).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/color.h"
#include "platform/engine/ease.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/vec3.h"

namespace platform {

class Node;
class Image;
class Text;
class SpriteRenderer;
class RectSize;
class Sequence;
class TweenManager;

enum class LoopType { Restart, Yoyo, Incremental };
enum class RotateMode {
  Fast,           // to the end angle along the shortest way (per axis, within 180 degrees)
  FastBeyond360,  // to the end angle literally (0 -> 720 turns twice)
};

struct TweenHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool Active() const;  // the tween still runs (or waits for its delay)
  bool operator==(const TweenHandle&) const = default;
};

enum class TweenKind : uint8_t {
  // The first three write 1..4 floats through a pointer (kept first: the tween step tests <= WorldRotate)
  Field,        // local move/scale/rotate (FastBeyond360), fades, colours, fill
  Rotate,       // a node's local rotation, Fast mode (shortest angles)
  WorldRotate,  // a node's world rotation (z)
  WorldMove,    // a node's world position
  Punch,        // a decaying shake (vibrato / elasticity) on a Vec3 field
  Value,        // a float through a setter
  Size,         // a RectSize's width and height
  Sequence,
};

class Tween {
 public:
  Tween* SetEase(Ease ease);
  Tween* SetEase(Ease ease, float overshoot);
  Tween* SetDelay(float seconds);
  Tween* SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween* SetUpdate(bool unscaledTime);
  Tween* SetId(int id);
  Tween* SetTag(std::string_view tag);
  Tween* SetRelative(bool relative = true);
  Tween* SetLink(Lifetime owner);
  Tween* OnComplete(std::function<void()> fn, Lifetime owner = {});

  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();
  bool IsPlaying() const;
  bool IsPaused() const { return _paused; }
  // Seconds of one loop / of all loops with the delay (infinite loops: one loop).
  float Duration() const { return _duration; }
  float FullDuration() const;
  // Seconds run since the delay ended (all loops).
  double Elapsed() const;
  TweenHandle Handle() const { return {_index, _generation}; }
  const void* Target() const { return _target; }
  int Id() const { return _id; }
  const std::string& Tag() const { return _tag; }
  Ease GetEase() const { return _ease; }
  bool IsSequence() const { return _kind == TweenKind::Sequence; }

  // Evaluates the tween at `position` seconds into its timeline (delay excluded) without a clock, for
  // tests and tools; starts it if needed. Completion callbacks run when `position` reaches the end.
  void Goto(double position);

  // Internal helpers for the engine's tween functions.
  struct Access {
    static void Setup(Tween* t, Node* targetNode, float* field, int count, uint8_t mask, const float* to,
                      float duration);
    static void SetRotateFast(Tween* t, bool fast) { t->_rotateFast = fast; }
    static void SetPunch(Tween* t, float vibrato, float elasticity) {
      t->_punch[0] = vibrato;
      t->_punch[1] = elasticity;
    }
    static void SetValue(Tween* t, float from, std::function<void(float)> setter) {
      t->_from[0] = from;
      t->_setter = std::move(setter);
      t->_started = true;
    }
    static Node* TargetNode(const Tween* t) { return t->_targetLife.Expired() ? nullptr : t->_targetNode; }
    static bool TargetExpired(const Tween* t) { return t->_targetLife.Expired(); }
    static bool HasId(const Tween* t) { return t->_hasId; }
  };

  ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

 protected:
  friend class TweenManager;
  friend class Sequence;
  Tween() = default;

  // hot state, read every frame
  TweenKind _kind = TweenKind::Field;
  Ease _ease = Ease::OutQuad;
  LoopType _loopType = LoopType::Restart;
  uint8_t _count = 1;     // floats in the field (1..4)
  uint8_t _mask = 0xF;    // which of them are written
  bool _started = false;  // start values read
  bool _dead = false;
  bool _unscaled = false;
  bool _relative = false;
  bool _paused = false;
  bool _isChild = false;     // owned by a sequence
  bool _rotateFast = false;  // WorldRotate: shortest way
  bool _childDone = false;   // as a sequence step: OnComplete ran in this loop
  int32_t _loops = 1;
  int32_t _loopIndex = 0;  // loop of the last render (advanced incrementally)
  double _loopStart = 0;   // timeline position where that loop began
  float _overshoot = kBackOvershoot;
  float _duration = 0;
  float _delay = 0;
  double _start = 0;     // clock time at creation (the delay counts from here)
  double _pausedAt = 0;  // timeline position while paused
  double _lastPos = -1;  // last evaluated position (sequence children, callbacks)
  float* _field = nullptr;
  void* _target = nullptr;
  Node* _targetNode = nullptr;  // the node of the target (the target itself for node tweens)
  Lifetime _targetLife;
  Lifetime _link;
  float _from[4] = {0, 0, 0, 0};
  float _to[4] = {0, 0, 0, 0};
  float _punch[4] = {0, 0, 0, 0};  // punch: vibrato, elasticity
  uint32_t _index = 0;
  uint32_t _generation = 0;
  // cold state
  std::function<void(float)> _setter;
  std::function<void()> _onComplete;
  Lifetime _completeOwner;
  int _id = 0;
  bool _hasId = false;
  std::string _tag;
  Sequence* _parent = nullptr;
};

// The creating functions. All answer a live Tween* (or Sequence*), or nullptr for a null target.
struct Tweens {
  // Node transform (the target is the Node)
  static Tween* LocalMove(Node* node, Vec3 to, float duration);
  static Tween* LocalMoveX(Node* node, float to, float duration);
  static Tween* LocalMoveY(Node* node, float to, float duration);
  static Tween* Move(Node* node, Vec3 worldTo, float duration);  // world position
  static Tween* Scale(Node* node, Vec3 to, float duration);
  static Tween* Scale(Node* node, float to, float duration);  // x, y and z
  static Tween* ScaleX(Node* node, float to, float duration);
  static Tween* LocalRotate(Node* node, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
  // World rotation about z (the parents' rotation is taken off); x and y as LocalRotate.
  static Tween* Rotate(Node* node, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
  // Punch: shakes the value around its start by `punch`, decaying, back to the start.
  static Tween* PunchRotation(Node* node, Vec3 punch, float duration, int vibrato = 10,
                              float elasticity = 1.0f);
  static Tween* PunchScale(Node* node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  // Colour alpha (the target is the component)
  static Tween* Fade(Image* image, float alpha, float duration);
  static Tween* Fade(Text* text, float alpha, float duration);
  static Tween* Fade(SpriteRenderer* sprite, float alpha, float duration);
  // Image fill amount 0..1, RectSize width and height
  static Tween* Fill(Image* image, float amount, float duration);
  static Tween* Size(RectSize* rect, float width, float height, float duration);
  // A float from `from` to `to` through `setter` (no target; use SetLink to bind it to an owner).
  static Tween* Value(float from, float to, float duration, std::function<void(float)> setter);
  // An empty sequence (see sequence.h).
  static Sequence* NewSequence();

  // Kill every top-level tween whose target is exactly `target` (a Node* kills its transform tweens,
  // an Image* its fades and fills). Answers how many.
  static int Kill(const void* target, bool complete = false);
  // Kill the tweens of a node and of its components (and, with `children`, of its whole subtree).
  static int KillNode(const Node* node, bool complete = false, bool children = false);
  static int KillTag(int id, bool complete = false);
  static int KillTag(std::string_view tag, bool complete = false);
  static bool Kill(TweenHandle handle, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const void* target);
  static size_t ActiveCount();  // top-level tweens alive (sequences count once)
};

}  // namespace platform

#include "platform/engine/sequence.h"
