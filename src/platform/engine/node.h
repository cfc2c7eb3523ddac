#pragma once
// The scene graph: a tree of named nodes with a 2D transform and attached components.
//
// Ownership: a node is owned by its parent (top-level nodes by the engine's scene root); Node* is a
// non-owning pointer. Use NodeRef (a weak handle) to keep a reference across frames: it reads null once
// the node has been destroyed. Node::Destroy is deferred to the end of the frame; the node and its
// subtree get OnDisable / OnDestroy then and are freed.
//
// Transform: localPosition, localScale and localRotation (Euler degrees; only z is drawn) relative to
// the parent. WorldMatrix() is the 2D affine from the node's space to world space: the product of
// T(localPosition.xy) * R(localRotation.z) * S(localScale.xy) of the node and all its ancestors.
// UI nodes live under a node with a Canvas component, which places them in world space too (see
// canvas.h), so one matrix serves the renderer and the hit test alike.
//
// Active state: ActiveSelf() is the node's own flag; ActiveInHierarchy() is true when it and every
// ancestor is active. Changing either runs Awake/OnEnable/OnDisable on the affected components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/affine2d.h"
#include "platform/engine/component.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/vec3.h"

namespace platform {

class Node {
 public:
  // Iterable view of the children as Node* (in sibling order).
  class ChildRange {
   public:
    using Inner = std::vector<std::unique_ptr<Node>>::const_iterator;
    struct Iterator {
      Inner it;
      Node* operator*() const { return it->get(); }
      Iterator& operator++() {
        ++it;
        return *this;
      }
      bool operator!=(const Iterator& o) const { return it != o.it; }
      bool operator==(const Iterator& o) const { return it == o.it; }
    };
    explicit ChildRange(const std::vector<std::unique_ptr<Node>>& v) : _v(&v) {}
    Iterator begin() const { return {_v->begin()}; }
    Iterator end() const { return {_v->end()}; }
    size_t size() const { return _v->size(); }
    bool empty() const { return _v->empty(); }
    Node* operator[](size_t i) const { return (*_v)[i].get(); }

   private:
    const std::vector<std::unique_ptr<Node>>* _v;
  };

  // A new active node, the last child of `parent` (nullptr: a top-level node of the scene).
  static Node* Create(std::string name, Node* parent = nullptr);
  // A deep copy of `original` (its transform, active flag, sorting, every component that can Clone()
  // and all children) as the last child of `parent`. Awake/OnEnable run for the copy once it is built.
  static Node* Instantiate(const Node* original, Node* parent = nullptr);
  // Deferred destruction of the node and its subtree (end of the frame). Null is ignored.
  static void Destroy(Node* node);
  // Immediate destruction (callbacks run now). Not from inside the node's own callbacks.
  static void DestroyImmediate(Node* node);
  // Keeps the node's top-level ancestor across SceneManager::Load.
  static void DontDestroyOnLoad(Node* node);
  // Finds a node of the scene: "a/b/c" starts at a top-level node named "a"; a bare name searches the
  // whole tree depth-first. Inactive nodes are skipped unless `includeInactive`.
  static Node* FindInScene(std::string_view nameOrPath, bool includeInactive = false);

  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- naming and hierarchy ---
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  // The parent, or nullptr for a top-level node.
  Node* Parent() const;
  // Moves the node under `parent` (nullptr: top level) as its last child. With `keepWorld` the local
  // transform is recomputed so that the world position, rotation and scale stay.
  void SetParent(Node* parent, bool keepWorld = false);
  ChildRange Children() const { return ChildRange(_children); }
  size_t ChildCount() const { return _children.size(); }
  Node* Child(size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
  // First direct child with that name, or nullptr.
  Node* FindChild(std::string_view name) const;
  // Path below this node: "a/b/c" (each segment a direct child's name). Includes inactive nodes.
  Node* Find(std::string_view path) const;
  // First node with that name in the subtree (depth-first, this node excluded), or nullptr.
  Node* FindDeep(std::string_view name) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Node* ancestor) const;  // true also for the node itself

  // --- active state ---
  void SetActive(bool active);
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  bool IsDestroying() const { return _destroying; }
  bool KeptOnLoad() const;

  // --- transform ---
  Vec3 localPosition{0, 0, 0};
  Vec3 localScale{1, 1, 1};
  Vec3 localRotation{0, 0, 0};  // Euler degrees
  // Lays the node's children out mirrored, x to -x about the node's origin (a screen read from right
  // to left). Part of LocalMatrix, so drawing and hit tests agree; the renderer draws each picture
  // and text the right way round in its mirrored place.
  bool mirrored = false;

  Affine2D LocalMatrix() const;
  Affine2D WorldMatrix() const;
  Vec3 WorldPosition() const;  // z: the sum of the local z values
  void SetWorldPosition(Vec3 world);
  float WorldRotation() const;  // degrees about z
  Vec2 LossyScale() const;
  Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

  // --- drawing order (read by the renderer; SpriteRenderer and ParticleBurst forward to these) ---
  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  // --- components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // First component of type T (or derived), skipping ones being destroyed; nullptr when none.
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (!c->_destroying)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (!c->_destroying)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This node first, then the subtree depth-first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : _children)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This node, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->Parent())
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  // Attaches an already made component (Instantiate, tools); runs Awake/OnEnable as AddComponent does.
  Component* AddComponentObject(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  size_t ComponentCount() const { return _components.size(); }
  Component* ComponentAt(size_t i) const { return i < _components.size() ? _components[i].get() : nullptr; }

  // Becomes expired when this node is destroyed.
  Lifetime Life() const { return _life; }

 private:
  friend class EngineCore;
  friend class Component;
  Node(std::string name);
  void Attach(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (auto& c : _components)
      if (!c->_destroying)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : _children) ch->CollectInChildren<T>(out, includeInactive);
  }

  std::string _name;
  Node* _parent = nullptr;  // the scene root for top-level nodes
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  Lifetime _life;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _destroying = false;
  bool _keepOnLoad = false;
  bool _isRoot = false;
};

}  // namespace platform
