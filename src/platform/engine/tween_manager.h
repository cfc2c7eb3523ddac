#pragma once
// Internal: the engine's tween storage and the per-frame tween step. Tweens live in pooled chunks
// (stable addresses, no allocation per frame once warm); the active list is a flat vector of pointers
// in creation order, walked once per frame with a switch on the tween kind (no virtual calls).
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/tween.h"

namespace platform {

class Node;

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();

  Tween* NewTween(TweenKind kind, void* target, Lifetime targetLife);
  Sequence* NewSequence();
  // Step 9: advances every active tween to the clocks' current time.
  void Update(double gameNow, double realNow);

  void Kill(Tween* t, bool complete);
  int KillWhere(bool complete, const std::function<bool(const Tween*)>& pred);
  int KillAll(bool complete);
  Tween* Resolve(TweenHandle h) const;
  size_t ActiveCount() const;
  bool IsTweening(const void* target) const;
  void Clear();

  // Evaluates `t` at timeline position `pos` (delay excluded). Answers true when it reached its end.
  bool Render(Tween* t, double pos);
  // Finishes a tween: jumps to the end, runs its OnComplete (with its owner check).
  void Finish(Tween* t, bool runCallback);
  void Detach(Tween* t);  // takes a top-level tween out of the active list (it joins a sequence)
  double ClockOf(const Tween* t) const;
  bool Updating() const { return _updating; }

 private:
  static void ResetTween(Tween* t);
  void StartValues(Tween* t);
  void ApplyEased(Tween* t, float e, int loopIndex);
  bool RenderSequence(Sequence* s, double pos);
  void Free(Tween* t);
  void Compact();

  std::vector<Tween*> _active;
  std::vector<std::unique_ptr<Tween[]>> _chunks;
  std::vector<Tween*> _freeTweens;
  std::vector<std::unique_ptr<Sequence>> _sequences;
  std::vector<Sequence*> _freeSequences;
  std::vector<Tween*> _byIndex;  // index -> object (index 0 unused)
  bool _updating = false;
  bool _needsCompact = false;
  double _gameNow = 0;
  double _realNow = 0;
};

}  // namespace platform
