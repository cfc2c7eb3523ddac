/*
 * Keeps the scene tree: creating, copying, moving, finding and freeing nodes, and running the
 * callbacks of their components. Tree changes end in EngineCore::RefreshActive, which compares the
 * wanted active state with the stored one and runs Awake, OnEnable or OnDisable down the subtree.
 * Behaviours also sit in a flat registry that the frame loops walk by index. Destruction has two
 * stages: a request marks and queues, and ProcessDestroyQueue later runs the callbacks and frees.
 * Callbacks may change the tree at any point, so the walks use indices and weak handles and check
 * again after the calls.
 */
#include "platform/engine/node.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_core.h"

namespace platform {
namespace {
EngineCore& Core() { return Engine::Instance().Core(); }

// Pre-order search: a match deep under an earlier sibling wins over a later sibling. A skipped
// node hides its whole subtree, since descendants of an inactive node are inactive too.
Node* FindByNameDeep(Node* n, std::string_view name, bool includeInactive) {
  for (Node* c : n->Children()) {
    if (c->IsDestroying()) continue;
    if (!includeInactive && !c->ActiveInHierarchy()) continue;
    if (c->Name() == name) return c;
    if (Node* f = FindByNameDeep(c, name, includeInactive)) return f;
  }
  return nullptr;
}
}  // namespace

Node::Node(std::string name) : _name(std::move(name)), _life(Lifetime::Acquire()) {}

// Frees children before this node's components; the default member order would do the reverse.
Node::~Node() {
  _children.clear();
  _components.clear();
  Lifetime::Kill(_life);
}

Node* Node::Create(std::string name, Node* parent) {
  EngineCore& core = Core();
  Node* p = parent ? parent : core.Root();
  // The constructor is private, so std::make_unique cannot reach it.
  auto owned = std::unique_ptr<Node>(new Node(std::move(name)));
  Node* raw = owned.get();
  raw->_parent = p;
  p->_children.push_back(std::move(owned));
  ++core.nodeCount;
  // The node starts with _activeInHierarchy false; this turns it on when the parent is active. It
  // has no components yet, so no callback runs.
  core.RefreshActive(raw);
  return raw;
}

namespace {
// With forceInactive the copy's top node is switched off before components are added, so
// AttachComponent runs no Awake while the tree is half built. Children inherit that state and need
// no forcing of their own.
Node* CloneTree(const Node* src, Node* parent, bool forceInactive) {
  Node* n = Node::Create(src->Name(), parent);
  if (forceInactive) n->SetActive(false);
  n->localPosition = src->localPosition;
  n->localScale = src->localScale;
  n->localRotation = src->localRotation;
  n->mirrored = src->mirrored;
  n->sortingLayer = src->sortingLayer;
  n->sortingOrder = src->sortingOrder;
  for (size_t i = 0; i < src->ComponentCount(); ++i) {
    Component* c = src->ComponentAt(i);
    if (c->IsDestroying()) continue;
    // Components whose Clone() returns null are left out of the copy.
    if (auto copy = c->Clone()) n->AddComponentObject(std::move(copy));
  }
  for (Node* child : src->Children()) {
    if (child->IsDestroying()) continue;
    Node* cc = CloneTree(child, n, false);
    // The child's own flag is copied after its subtree is built; no callbacks fire, because the
    // copy's top is still inactive.
    if (!child->ActiveSelf()) cc->SetActive(false);
  }
  return n;
}
}  // namespace

Node* Node::Instantiate(const Node* original, Node* parent) {
  if (!original) return nullptr;
  Node* copy = CloneTree(original, parent, true);
  // Switching on the finished copy runs Awake and OnEnable from the top down. A copy of an
  // inactive original stays off, and its Awake waits for the first activation.
  if (original->ActiveSelf()) copy->SetActive(true);
  return copy;
}

void Node::Destroy(Node* node) {
  if (!node || node->_isRoot) return;
  Core().RequestDestroy(node);
}

void Node::DestroyImmediate(Node* node) {
  if (!node || node->_isRoot) return;
  Core().DestroyNodeNow(node);
}

void Node::DontDestroyOnLoad(Node* node) {
  if (!node || node->_isRoot) return;
  Node* top = node;
  while (top->_parent && !top->_parent->_isRoot) top = top->_parent;
  // The flag goes on the top-level ancestor, and KeptOnLoad reads it there. A node later moved
  // under another top-level node therefore takes that node's setting.
  top->_keepOnLoad = true;
}

bool Node::KeptOnLoad() const {
  const Node* top = this;
  while (top->_parent && !top->_parent->_isRoot) top = top->_parent;
  return top->_keepOnLoad;
}

Node* Node::FindInScene(std::string_view nameOrPath, bool includeInactive) {
  Node* root = Core().Root();
  if (nameOrPath.find('/') == std::string_view::npos)
    return FindByNameDeep(root, nameOrPath, includeInactive);
  // "a/b/c" splits into "a" and "b/c". Each top-level "a" is tried in turn, so a second "a" can
  // still match when the first has no such path. With "a/" the rest is empty and the result is
  // null.
  size_t slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  std::string_view rest = nameOrPath.substr(slash + 1);
  for (Node* top : root->Children()) {
    if (top->_destroying || top->_name != first) continue;
    if (!includeInactive && !top->_activeInHierarchy) continue;
    Node* f = top->Find(rest);
    if (f && (includeInactive || f->_activeInHierarchy)) return f;
  }
  return nullptr;
}

Node* Node::Parent() const { return (_parent && !_parent->_isRoot) ? _parent : nullptr; }

void Node::SetParent(Node* parent, bool keepWorld) {
  if (_isRoot) return;
  EngineCore& core = Core();
  Node* target = parent ? parent : core.Root();
  // IsChildOf climbs from the new parent; meeting this node there means the move would close a
  // loop and cut the subtree off from the root.
  if (target == this || (parent && parent->IsChildOf(this))) {
    Log::Error("engine: SetParent would make \"" + _name + "\" its own ancestor; ignored");
    return;
  }
  if (target == _parent) return;
  // The world placement must be read before the move, because it is computed through _parent.
  Affine2D world = WorldMatrix();
  Vec3 worldPos = WorldPosition();
  // Move the owning pointer.
  auto& siblings = _parent->_children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
  // The local pointer owns the node between the two lists; erasing the entry without it would free
  // the node.
  std::unique_ptr<Node> owned = std::move(*it);
  siblings.erase(it);
  _parent = target;
  target->_children.push_back(std::move(owned));
  if (keepWorld) {
    Affine2D parentWorld = target->_isRoot ? Affine2D::Identity() : target->WorldMatrix();
    // Undoes the new parent's transform. With an unrotated parent at x 10 and scale 2, a node at
    // world x 14 gets local x (14 - 10) / 2 = 2.
    Affine2D local = parentWorld.Inverse() * world;
    localPosition.x = local.tx;
    localPosition.y = local.ty;
    localPosition.z = worldPos.z - (target->_isRoot ? 0.0f : target->WorldPosition().z);
    Vec2 s = local.Scale();
    localScale.x = s.x;
    localScale.y = s.y;
    localRotation.z = local.RotationDegrees();
  }
  // Runs callbacks only if the move changes the effective active state, such as from an active
  // parent to an inactive one.
  core.RefreshActive(this);
}

Node* Node::FindChild(std::string_view name) const {
  for (auto& c : _children)
    if (!c->_destroying && c->_name == name) return c.get();
  return nullptr;
}

// Empty segments are skipped, so "a//b" equals "a/b". Each step takes the first child of that name
// and does not go back to try a later twin. A path with no names gives null, not this node.
Node* Node::Find(std::string_view path) const {
  const Node* n = this;
  while (!path.empty() && n) {
    size_t slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (seg.empty()) continue;
    n = n->FindChild(seg);
  }
  return const_cast<Node*>(n == this ? nullptr : n);
}

Node* Node::FindDeep(std::string_view name) const {
  return FindByNameDeep(const_cast<Node*>(this), name, true);
}

int Node::SiblingIndex() const {
  if (!_parent) return 0;
  auto& s = _parent->_children;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return 0;
}

// The index is the final position, clamped to the list: in [A, B, C], moving A to 2 first leaves
// [B, C], then inserts at 2 for [B, C, A]. Siblings marked for destruction still count.
void Node::SetSiblingIndex(int index) {
  if (!_parent) return;
  auto& s = _parent->_children;
  int from = SiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (from == to) return;
  auto owned = std::move(s[from]);
  s.erase(s.begin() + from);
  s.insert(s.begin() + to, std::move(owned));
}

void Node::SetAsLastSibling() {
  if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()) - 1);
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->_parent)
    if (n == ancestor) return true;
  return false;
}

void Node::SetActive(bool active) {
  // Changes only this node's own flag; RefreshActive decides whether that has any effect under the
  // current parents.
  if (_isRoot || _activeSelf == active) return;
  _activeSelf = active;
  Core().RefreshActive(this);
}

Affine2D Node::LocalMatrix() const {
  // Mirroring negates the x scale here and leaves localScale itself unchanged.
  const float scaleX = mirrored ? -localScale.x : localScale.x;
  return Affine2D::Trs({localPosition.x, localPosition.y}, localRotation.z, {scaleX, localScale.y});
}

Affine2D Node::WorldMatrix() const {
  Affine2D m = LocalMatrix();
  // Parents multiply from the left, so the node's own transform applies first. Nothing is cached:
  // the cost grows with depth, and a change to an ancestor shows at once.
  for (const Node* p = _parent; p && !p->_isRoot; p = p->_parent) m = p->LocalMatrix() * m;
  return m;
}

Vec3 Node::WorldPosition() const {
  Affine2D m = WorldMatrix();
  float z = 0;
  // Depth adds up without scaling: z 1 under a parent with z 2 gives 3.
  for (const Node* p = this; p && !p->_isRoot; p = p->_parent) z += p->localPosition.z;
  return {m.tx, m.ty, z};
}

void Node::SetWorldPosition(Vec3 world) {
  Node* p = Parent();
  if (!p) {
    localPosition = world;
    return;
  }
  Vec2 local = p->WorldMatrix().Inverse().Apply({world.x, world.y});
  localPosition.x = local.x;
  localPosition.y = local.y;
  localPosition.z = world.z - p->WorldPosition().z;
}

float Node::WorldRotation() const {
  float r = 0;
  // The sum is not wrapped: 270 under a parent at 180 reads 450.
  for (const Node* p = this; p && !p->_isRoot; p = p->_parent) r += p->localRotation.z;
  return r;
}

Vec2 Node::LossyScale() const { return WorldMatrix().Scale(); }

void Node::Attach(std::unique_ptr<Component> component) {
  Core().AttachComponent(this, std::move(component));
}

// ---------------------------------------------------------------- EngineCore: scene graph

void EngineCore::RefreshActive(Node* n) {
  if (n->_isRoot) return;
  // A node marked for destruction can no longer become active, even if its flag is set again.
  bool should = n->_activeSelf && n->_parent && n->_parent->_activeInHierarchy && !n->_destroying;
  if (should == n->_activeInHierarchy) return;
  // Stored before any callback, so a nested SetActive compares against the new state.
  n->_activeInHierarchy = should;
  NodeRef self(n);
  if (should) {
    // Indexing survives components added by a callback. One added in Awake is already awake and
    // enabled by AttachComponent, and its flags make this loop pass over it.
    for (size_t i = 0; i < n->_components.size(); ++i) {
      Component* c = n->_components[i].get();
      if (c->_destroying) continue;
      if (!c->_awoken) {
        c->_awoken = true;
        c->Awake();
        // The callback may have destroyed the node or switched it off. In the second case the
        // nested call has already handled the subtree, and going on would enable components of an
        // inactive node.
        if (!self || !n->_activeInHierarchy) return;
      }
      if (c->_enabled && !c->_enabledCalled && !c->_destroying) {
        c->_enabledCalled = true;
        c->OnEnable();
        if (!self || !n->_activeInHierarchy) return;
      }
    }
  } else {
    for (size_t i = 0; i < n->_components.size(); ++i) {
      Component* c = n->_components[i].get();
      // Coroutines stop on deactivation even for behaviours that have no OnDisable due.
      if (c->_isBehaviour) static_cast<Behaviour*>(c)->StopAllCoroutines();
      if (c->_enabledCalled) {
        c->_enabledCalled = false;
        c->OnDisable();
        if (!self || n->_activeInHierarchy) return;
      }
    }
  }
  for (size_t i = 0; i < n->_children.size(); ++i) {
    RefreshActive(n->_children[i].get());
    // Same check for the children: stop once a callback below has freed this node or flipped its
    // state.
    if (!self || n->_activeInHierarchy != should) return;
  }
}

void EngineCore::AttachComponent(Node* node, std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->_node = node;
  // The lifetime and the place in the node's list come before Awake, so the component can hand out
  // weak handles and be found from there. On an inactive node, Awake is left to RefreshActive.
  c->_life = Lifetime::Acquire();
  node->_components.push_back(std::move(component));
  if (c->_isBehaviour) RegisterBehaviour(static_cast<Behaviour*>(c));
  if (node->_activeInHierarchy) {
    Lifetime life = c->_life;
    c->_awoken = true;
    c->Awake();
    // The copied lifetime tells whether Awake destroyed the component, without touching its
    // memory.
    if (life.Expired() || !node->_activeInHierarchy) return;
    if (c->_enabled && !c->_enabledCalled && !c->_destroying) {
      c->_enabledCalled = true;
      c->OnEnable();
    }
  }
}

void EngineCore::RegisterBehaviour(Behaviour* b) {
  b->_registryIndex = static_cast<int>(_behaviours.size());
  _behaviours.push_back(b);
}

// Empties the slot instead of erasing it, so loops running over _behaviours keep their indices.
// The index of -1 makes a second call leave the list alone.
void EngineCore::UnregisterBehaviour(Behaviour* b) {
  if (b->_registryIndex >= 0 && b->_registryIndex < static_cast<int>(_behaviours.size()) &&
      _behaviours[b->_registryIndex] == b)
    _behaviours[b->_registryIndex] = nullptr;
  b->_registryIndex = -1;
  _behavioursDirty = true;
}

// Closes the gaps in order and renumbers. Must not run inside the update loops, whose count was
// taken beforehand and could then pass the end.
void EngineCore::CompactBehaviours() {
  if (!_behavioursDirty) return;
  _behavioursDirty = false;
  std::erase(_behaviours, nullptr);
  for (size_t i = 0; i < _behaviours.size(); ++i) _behaviours[i]->_registryIndex = static_cast<int>(i);
}

void EngineCore::RunStartAndUpdate() {
  // The count is fixed up front: behaviours registered during these loops wait for the next call.
  // Due Starts run in a first pass, so they come before the first Update.
  size_t n = _behaviours.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = _behaviours[i];
    if (b && !b->_started && b->IsActiveAndEnabled()) {
      b->_started = true;
      b->Start();
    }
  }
  float dt = time.deltaTime;
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = _behaviours[i];
    if (b && b->_started && b->IsActiveAndEnabled()) b->Update(dt);
  }
}

void EngineCore::RunLateUpdate() {
  size_t n = _behaviours.size();
  float dt = time.deltaTime;
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = _behaviours[i];
    // A behaviour added during Update is in range here, but _started keeps it out until its Start
    // has run.
    if (b && b->_started && b->IsActiveAndEnabled()) b->LateUpdate(dt);
  }
}

void EngineCore::RequestDestroy(Node* node) {
  // A node inside an already marked subtree is not queued again; it goes with its ancestor.
  if (node->_destroying) return;
  _destroyNodes.emplace_back(node);
  // Mark the subtree so lookups skip it; callbacks run at the end of the frame.
  std::vector<Node*> stack{node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    n->_destroying = true;
    for (auto& c : n->_children) stack.push_back(c.get());
  }
}

void EngineCore::RequestDestroy(Component* component) {
  if (component->_destroying) return;
  component->_destroying = true;
  _destroyComponents.emplace_back(component);
}

void EngineCore::DestroyNodeNow(Node* node) {
  if (!node || node->_isRoot) return;
  NodeRef ref(node);
  // Mark first (so nothing finds it), then callbacks in pre-order, then free.
  std::vector<Node*> order;
  std::vector<Node*> stack{node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    n->_destroying = true;
    order.push_back(n);
    // Pushed in reverse so the first child is popped first, which gives pre-order.
    for (size_t i = n->_children.size(); i-- > 0;) stack.push_back(n->_children[i].get());
  }
  // Weak handles, because a callback may free nodes further down the list.
  std::vector<NodeRef> refs(order.begin(), order.end());
  for (auto& r : refs) {
    Node* n = r.Get();
    if (!n) continue;
    for (size_t i = 0; i < n->_components.size(); ++i) {
      Component* c = n->_components[i].get();
      if (c->_isBehaviour) static_cast<Behaviour*>(c)->StopAllCoroutines();
      if (c->_enabledCalled) {
        c->_enabledCalled = false;
        c->OnDisable();
      }
    }
    n = r.Get();
    if (!n) continue;
    for (size_t i = 0; i < n->_components.size(); ++i) {
      Component* c = n->_components[i].get();
      // Components that never woke get no OnDestroy. On each node, the OnDisable calls come before
      // the first OnDestroy.
      if (c->_awoken) {
        c->_awoken = false;
        c->OnDestroy();
      }
    }
  }
  node = ref.Get();
  if (!node) return;
  // Expire every handle, unregister behaviours (before memory goes).
  stack.assign(1, node);
  size_t count = 0;
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    ++count;
    n->_activeInHierarchy = false;
    for (auto& c : n->_components) {
      if (c->_isBehaviour) {
        auto* b = static_cast<Behaviour*>(c.get());
        b->StopAllCoroutines();
        UnregisterBehaviour(b);
      }
      Lifetime::Kill(c->_life);
    }
    Lifetime::Kill(n->_life);
    for (auto& c : n->_children) stack.push_back(c.get());
  }
  // Clamped so the unsigned count cannot wrap: 3 minus 5 gives 0.
  nodeCount -= std::min(nodeCount, count);
  Node* parent = node->_parent;
  auto& siblings = parent->_children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [node](const auto& p) { return p.get() == node; });
  if (it != siblings.end()) {
    // Taken out of the parent's list before it is freed, so destructors do not run in the middle
    // of the erase.
    std::unique_ptr<Node> owned = std::move(*it);
    siblings.erase(it);
    owned.reset();
  }
}

void EngineCore::DestroyComponentNow(Component* c) {
  Node* n = c->_node;
  Lifetime life = c->_life;
  if (c->_isBehaviour) static_cast<Behaviour*>(c)->StopAllCoroutines();
  if (c->_enabledCalled) {
    c->_enabledCalled = false;
    c->OnDisable();
  }
  // The component may be gone after either callback; only the copied lifetime may be consulted
  // until this check passes.
  if (life.Expired()) return;
  if (c->_awoken) {
    c->_awoken = false;
    c->OnDestroy();
  }
  if (life.Expired()) return;
  if (c->_isBehaviour) {
    // Stops coroutines again, as OnDisable or OnDestroy may have started new ones.
    static_cast<Behaviour*>(c)->StopAllCoroutines();
    UnregisterBehaviour(static_cast<Behaviour*>(c));
  }
  Lifetime::Kill(c->_life);
  auto& comps = n->_components;
  auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
  if (it != comps.end()) {
    std::unique_ptr<Component> owned = std::move(*it);
    comps.erase(it);
  }
}

void EngineCore::ProcessDestroyQueue() {
  // Callbacks can queue more work, which the next round picks up. After 64 rounds the remainder
  // stays queued for the next call, so callbacks that keep requesting cannot hang the frame.
  for (int round = 0; round < 64 && (!_destroyNodes.empty() || !_destroyComponents.empty()); ++round) {
    // Moved into a local list, so requests made by callbacks go to the emptied member and do not
    // disturb this iteration. Entries already freed read null and are skipped.
    auto comps = std::move(_destroyComponents);
    _destroyComponents.clear();
    for (auto& r : comps)
      if (Component* c = r.Get()) DestroyComponentNow(c);
    auto nodes = std::move(_destroyNodes);
    _destroyNodes.clear();
    for (auto& r : nodes)
      if (Node* n = r.Get()) DestroyNodeNow(n);
  }
}

}  // namespace platform
