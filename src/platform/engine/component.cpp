/*
 * Carries out enabling, deferred destruction and coroutine ownership for components. The engine
 * core runs the coroutines and does the removal; a Behaviour keeps only handles, and passes its
 * Life() along with each task it starts.
 */
#include "platform/engine/component.h"

#include "platform/core/log.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/node.h"

namespace platform {

// The base destructor runs last, so a Behaviour has already stopped its coroutines when its
// lifetime expires.
Component::~Component() { Lifetime::Kill(_life); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // The new flag is already stored; only the callback is held back while the node is inactive, not
  // yet awoken or being destroyed.
  if (!_node || !_node->ActiveInHierarchy() || !_awoken || _destroying) return;
  if (enabled && !_enabledCalled) {
    // Set before the callback, so a SetEnabled(false) made inside OnEnable still gets its
    // OnDisable.
    _enabledCalled = true;
    OnEnable();
  } else if (!enabled && _enabledCalled) {
    _enabledCalled = false;
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return _enabled && _node && _node->ActiveInHierarchy() && !_destroying;
}

void Component::Destroy(Component* component) {
  if (!component || !component->_node) return;
  Engine::Instance().Core().RequestDestroy(component);
}

Behaviour::Behaviour() { _isBehaviour = true; }
// The base copy leaves out the behaviour mark, so it is set again; coroutines, start state and
// registry index begin at their defaults.
Behaviour::Behaviour(const Behaviour& other) : Component(other) { _isBehaviour = true; }
Behaviour::~Behaviour() {
  if (!_coroutines.empty()) StopAllCoroutines();
  if (_registryIndex >= 0) Engine::Instance().Core().UnregisterBehaviour(this);
}

CoroutineHandle Behaviour::StartCoroutine(Routine routine) {
  if (!node() || !node()->ActiveInHierarchy() || IsDestroying()) {
    platform::Log::Warn("engine: StartCoroutine on an inactive object (" +
                        (node() ? node()->Name() : std::string("?")) + "); not started");
    return {};
  }
  // Drops finished handles at each start, which keeps the list from growing.
  std::erase_if(_coroutines, [](const CoroutineHandle& h) { return !h.Running(); });
  CoroutineHandle h = Engine::Instance().Core().StartTask(std::move(routine), Life());
  // A routine that ended during its first run needs no handle kept.
  if (h.Running()) _coroutines.push_back(h);
  return h;
}

void Behaviour::StopCoroutine(CoroutineHandle handle) { Engine::Instance().Core().StopTask(handle); }

void Behaviour::StopAllCoroutines() {
  // Moves the handles out first, so the loop walks a local list even if stopping a task changes
  // _coroutines.
  auto list = std::move(_coroutines);
  _coroutines.clear();
  auto& core = Engine::Instance().Core();
  for (auto& h : list) core.StopTask(h);
}

int Behaviour::RunningCoroutines() const {
  int n = 0;
  for (auto& h : _coroutines)
    if (h.Running()) ++n;
  return n;
}

}  // namespace platform
