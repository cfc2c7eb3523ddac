/*
 * Builds overlays out of engine nodes: a root that outlives scene loads, then panels, labels and
 * buttons hung below a parent the caller passes in. A button is a panel with a press listener and
 * a label as its child, so panel changes reach buttons too. No state is kept here; the returned
 * pointer is how the caller adjusts a part later.
 */
#include "platform/ads/overlay_parts.h"

#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/resources.h"
#include "platform/engine/text.h"

namespace platform {

Node* OverlayParts::CreateCanvasRoot(const std::string& name, int sortingOrder) {
  Node* root = Node::Create(name);
  root->AddComponent<Canvas>();
  root->sortingOrder = sortingOrder;
  Node::DontDestroyOnLoad(root);
  return root;
}

Node* OverlayParts::AddPanel(Node* parent, const std::string& name, Color color, Vec2 size, Vec2 position,
                             const char* sprite) {
  Node* panel = Node::Create(name, parent);
  panel->localPosition = {position.x, position.y, 0};
  auto* rect = panel->AddComponent<RectSize>(size.x, size.y);
  rect->raycastTarget = true;
  auto* image = panel->AddComponent<Image>();
  // A null or unregistered sprite leaves the image without a picture, so `color` alone fills the
  // rectangle.
  if (sprite && Resources::HasSprite(sprite)) image->sprite = Resources::Sprite(sprite);
  image->color = color;
  return panel;
}

Text* OverlayParts::AddLabel(Node* parent, const std::string& name, const std::string& text, int fontSize,
                             Color color, Vec2 position, Vec2 size) {
  Node* node = Node::Create(name, parent);
  node->localPosition = {position.x, position.y, 0};
  node->AddComponent<RectSize>(size.x, size.y);
  auto* label = node->AddComponent<Text>(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = TextAlign::MiddleCenter;
  return label;
}

Node* OverlayParts::AddButton(Node* parent, const std::string& name, const std::string& label, Color color,
                              Vec2 position, Vec2 size, std::function<void()> onClick, Lifetime owner) {
  Node* node = AddPanel(parent, name, color, size, position, "rounded");
  node->AddComponent<Button>()->AddListener(std::move(onClick), owner);
  // The label box has the button's own size at offset 0,0, so centred text lands mid-button: a 300
  // x 90 button gets a 300 x 90 label.
  AddLabel(node, "Label", label, 34, Color::White(), {0, 0}, size);
  return node;
}

}  // namespace platform
