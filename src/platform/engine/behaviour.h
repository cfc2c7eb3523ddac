#pragma once
// The base of every screen and manager that lives on a node. Override what you need:
//   Awake(), OnEnable(), Start() (once, before the first Update), Update(dt), LateUpdate(dt),
//   OnDisable(), OnDestroy().
// Update(dt) gets the scaled frame time (Engine::Time().deltaTime).
//
// Coroutines: StartCoroutine(Routine) runs a C++20 coroutine owned by this behaviour. It runs at once up
// to its first co_await. StopAllCoroutines() cancels them; destroying the behaviour or deactivating its
// node (in the hierarchy) cancels them too. Disabling the behaviour alone (SetEnabled(false)) does not.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/coroutine.h"

namespace platform {

class Behaviour : public Component {
 public:
  Behaviour();
  ~Behaviour() override;

  virtual void Start() {}
  virtual void Update(float dt) { (void)dt; }
  virtual void LateUpdate(float dt) { (void)dt; }

  // Runs `routine` owned by this behaviour. Logs and does nothing when the node is not active in the
  // hierarchy. The handle can stop just this one.
  CoroutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();
  // Number of coroutines of this behaviour still running.
  int RunningCoroutines() const;

  bool Started() const { return _started; }

 protected:
  Behaviour(const Behaviour& other);

 private:
  friend class EngineCore;
  bool _started = false;
  int _registryIndex = -1;
  std::vector<CoroutineHandle> _coroutines;
};

}  // namespace platform
