#pragma once
// The base of everything that attaches to a Node: the data components (SpriteRenderer, Image, Text,
// Button, RectSize, ...) and, through Behaviour, every screen and manager.
//
// Life cycle (see docs/engine.md):
//   Awake      once, when the node is first active in the hierarchy (at AddComponent if it already is);
//   OnEnable   each time the component becomes active-and-enabled (after Awake);
//   OnDisable  each time it stops being active-and-enabled, and at destruction if it was;
//   OnDestroy  at destruction, only if Awake ran.
// Destruction (Node::Destroy, Component::Destroy) is deferred to the end of the frame.
#include <memory>

#include "platform/engine/lifetime.h"

namespace platform {

class Node;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component& operator=(const Component&) = delete;

  Node* node() const { return _node; }
  // Becomes expired when this component is destroyed.
  Lifetime Life() const { return _life; }

  // A disabled component keeps its data but is not drawn / hit / updated and gets OnDisable.
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled and its node active in the hierarchy (and not destroyed).
  bool IsActiveAndEnabled() const;
  bool Awoken() const { return _awoken; }
  bool IsDestroying() const { return _destroying; }

  // Deferred removal of the component from its node (end of frame).
  static void Destroy(Component* component);

  // A copy of this component for Node::Instantiate; the engine state (node, life cycle) is not copied.
  // Built-in components implement it; a Behaviour that wants to be copied overrides it, e.g.
  //   std::unique_ptr<Component> Clone() const override { return std::make_unique<MyView>(*this); }
  // The default answers null: the component is left out of the copy.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 protected:
  // Copies only the enabled flag; a copy starts unattached and not awoken.
  Component(const Component& other) : _enabled(other._enabled) {}

 private:
  friend class Node;
  friend class Engine;
  friend class EngineCore;
  friend class Behaviour;
  Node* _node = nullptr;
  Lifetime _life;
  bool _enabled = true;
  bool _awoken = false;
  bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
  bool _destroying = false;
  bool _isBehaviour = false;
};

}  // namespace platform
