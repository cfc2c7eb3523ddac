/*
 * Finds the UI nodes under a screen point by walking the node trees of the active top-level
 * canvases. RaycastAll lays out the canvases, converts the point to world space and lets Walk
 * gather hits in drawing order. It then adds expanded dropdowns whose option list holds the point,
 * and reverses the list so the top-most node comes first. Raycast, IsPointerOverUI,
 * AreTouchesOverUI and ButtonAt all build on that one ordering.
 */
#include "platform/engine/ui_hit_test.h"

#include <algorithm>

#include "platform/engine/button.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/dropdown.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/image.h"
#include "platform/engine/input.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/scroll_area.h"
#include "platform/engine/text.h"
#include "platform/engine/text_input.h"
#include "platform/engine/ui_hit_test_detail.h"

namespace platform {
namespace {

// Local-space bounds of a node. A RectSize takes precedence over an Image; a 64 x 32 sprite gives
// (-32, -16) to (32, 16). On false, lo and hi are left unset, so callers must check the result
// first.
bool Area(const Node* n, Vec2& lo, Vec2& hi) {
  if (auto* r = n->GetComponent<RectSize>()) {
    lo = r->Min();
    hi = r->Max();
    return true;
  }
  if (auto* img = n->GetComponent<Image>()) {
    if (img->sprite) {
      lo = {-img->sprite->width * 0.5f, -img->sprite->height * 0.5f};
      hi = {img->sprite->width * 0.5f, img->sprite->height * 0.5f};
      return true;
    }
  }
  return false;
}

bool IsTarget(const Node* n) {
  for (size_t i = 0; i < n->ComponentCount(); ++i) {
    Component* c = n->ComponentAt(i);
    if (!c->Enabled() || c->IsDestroying()) continue;
    if (auto* img = dynamic_cast<Image*>(c)) {
      if (img->raycastTarget) return true;
    } else if (auto* t = dynamic_cast<Text*>(c)) {
      if (t->raycastTarget) return true;
    } else if (auto* r = dynamic_cast<RectSize*>(c)) {
      if (r->raycastTarget) return true;
    } else if (dynamic_cast<Button*>(c) || dynamic_cast<TextInput*>(c) || dynamic_cast<Dropdown*>(c) ||
               dynamic_cast<ScrollArea*>(c)) {
      return true;
    }
  }
  return false;
}

// Parents are pushed before their children and siblings in child order, which is what makes `hits`
// a drawing order. Expanded dropdowns are collected even when the point is outside them, because
// their option list is tested separately.
void Walk(Node* n, Vec2 world, std::vector<Node*>& hits, std::vector<Dropdown*>& open) {
  if (!n->ActiveInHierarchy() || n->IsDestroying()) return;
  bool inside = UiHitTest::ContainsWorldPoint(n, world);
  if (inside && IsTarget(n)) hits.push_back(n);
  if (auto* d = n->GetComponent<Dropdown>())
    if (d->Enabled() && d->IsExpanded()) open.push_back(d);
  // The clip comes after the node's own test and cuts off the whole subtree, including any
  // expanded dropdown in it.
  if (auto* sa = n->GetComponent<ScrollArea>())
    if (sa->Enabled() && n->GetComponent<RectSize>() && !inside) return;  // clipped
  for (Node* c : n->Children()) Walk(c, world, hits, open);
}

}  // namespace

namespace detail {
std::vector<Node*> Canvases() {
  std::vector<Node*> out;
  for (auto& ref : Engine::Instance().Core().canvases) {
    Canvas* c = ref.Get();
    // A canvas nested under a listed root is reached by walking that root; listing it as well
    // would report its nodes twice.
    if (!c || !c->IsActiveAndEnabled() || c->node()->Parent()) continue;
    out.push_back(c->node());
  }
  // Stable, so canvases with equal sortingOrder keep their order in the core's list.
  std::stable_sort(out.begin(), out.end(),
                   [](Node* a, Node* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

static void CollectOpen(Node* n, std::vector<Dropdown*>& open) {
  if (!n->ActiveInHierarchy() || n->IsDestroying()) return;
  if (auto* d = n->GetComponent<Dropdown>())
    if (d->Enabled() && d->IsExpanded()) open.push_back(d);
  for (Node* c : n->Children()) CollectOpen(c, open);
}

std::vector<Dropdown*> ExpandedDropdowns() {
  std::vector<Dropdown*> open;
  for (Node* c : Canvases()) CollectOpen(c, open);
  return open;
}
}  // namespace detail

bool UiHitTest::ContainsWorldPoint(const Node* node, Vec2 world) {
  Vec2 lo, hi;
  if (!node || !Area(node, lo, hi)) return false;
  Vec2 p = node->WorldMatrix().Inverse().Apply(world);
  // Edges are inclusive: a point on the border shared by two elements is inside both.
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

std::vector<Node*> UiHitTest::RaycastAll(Vec2 screenPos) {
  Engine::Instance().Core().LayoutCanvases();
  Vec3 w = Camera::Main().ScreenToWorld(screenPos);
  Vec2 world{w.x, w.y};
  std::vector<Node*> hits;
  std::vector<Dropdown*> open;
  for (Node* c : detail::Canvases()) Walk(c, world, hits, open);
  // An open dropdown's option list is drawn over everything.
  for (Dropdown* d : open) {
    Vec2 local = d->node()->WorldMatrix().Inverse().Apply(world);
    if (d->OptionAtLocal(local) >= 0) hits.push_back(d->node());
  }
  // Drawing order panel, button, label becomes label, button, panel.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Node* UiHitTest::Raycast(Vec2 screenPos) {
  auto all = RaycastAll(screenPos);
  return all.empty() ? nullptr : all.front();
}

bool UiHitTest::IsPointerOverUI(Vec2 screenPos) { return Raycast(screenPos) != nullptr; }

bool UiHitTest::AreTouchesOverUI() {
  int n = std::min(Input::TouchCount(), 2);
  for (int i = 0; i < n; ++i)
    if (!IsPointerOverUI(Input::GetTouch(i).position)) return false;
  return true;
}

Button* UiHitTest::ButtonAt(Vec2 screenPos) {
  Node* top = Raycast(screenPos);
  // Climbs from the top-most node, so a press on a label finds the button around it. The nearest
  // Button decides alone: if it cannot be clicked, no outer one is tried. A TextInput or Dropdown
  // met first ends the climb.
  for (Node* n = top; n; n = n->Parent()) {
    if (auto* b = n->GetComponent<Button>()) return b->CanClick() ? b : nullptr;
    if (n->GetComponent<TextInput>() || n->GetComponent<Dropdown>()) return nullptr;
  }
  return nullptr;
}

}  // namespace platform
