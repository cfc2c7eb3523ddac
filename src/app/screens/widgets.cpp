#include "app/screens/widgets.h"

#include "content/screen_palette.h"
#include "platform/engine/button.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/text.h"
#include "util/localization/language_tool.h"

namespace screens {

// Asks the registry before fetching, so an unknown or null name gives null instead of a lookup
// that cannot succeed.
const platform::Sprite* Art(const char* name) {
  return name && platform::Resources::HasSprite(name) ? platform::Resources::Sprite(name) : nullptr;
}

// The key is kept unchanged after the dash: "title" and "Time left" give "title-Time left".
std::string Keyed(const std::string& name, const std::string& key) { return name + "-" + key; }

platform::Node* Picture(const std::string& name, platform::Node* parent, const char* sprite,
                        platform::Vec2 position, platform::Vec2 size) {
  platform::Node* node = platform::Node::Create(name, parent);
  node->localPosition = {position.x, position.y, 0};
  node->AddComponent<platform::RectSize>(size.x, size.y);
  auto* image = node->AddComponent<platform::Image>(Art(sprite));
  // Decoration must not take presses meant for something else; builders that need them switch this
  // on afterwards.
  image->raycastTarget = false;
  // Without a sprite the image is made fully transparent, so no blank rectangle shows, but the
  // node keeps its place and size and can still carry a button.
  if (!image->sprite) image->color = platform::Color{1, 1, 1, 0.0f};
  return node;
}

platform::Text* Label(const std::string& name, platform::Node* parent, const std::string& text,
                      platform::Vec2 position, int fontSize, platform::Color color, platform::Vec2 size) {
  platform::Node* node = platform::Node::Create(name, parent);
  node->localPosition = {position.x, position.y, 0};
  node->AddComponent<platform::RectSize>(size.x, size.y);
  auto* label = node->AddComponent<platform::Text>(text);
  label->fontSize = fontSize;
  label->color = color;
  label->bold = true;
  return label;
}

// The label's measures come from the button's size. For 340 x 96 the font size is 96 * 0.42 =
// 40.32, cut to 40, and the text box is 340 - 48 = 292 wide and 69.12 high.
platform::Node* ButtonNode(const std::string& name, platform::Node* parent, const char* sprite,
                           platform::Vec2 position, platform::Vec2 size, const std::string& labelKey,
                           std::function<void()> onClick) {
  platform::Node* node = Picture(name, parent, sprite, position, size);
  node->GetComponent<platform::Image>()->raycastTarget = true;
  auto* button = node->AddComponent<platform::Button>();
  // Tied to the node's own life, so the listener does not outlast the button.
  button->AddListener(std::move(onClick), node->Life());
  // The label keeps to the button's face: clear of its rounded ends and of the shadow below.
  if (!labelKey.empty())
    Label(Keyed("Text", labelKey), node, labelKey, {0, 2}, static_cast<int>(size.y * 0.42f),
          platform::Color::White(), {size.x - 0.5f * size.y, size.y * 0.72f});
  return node;
}

platform::Vec2 RibbonFace(float width) {
  // The ribbon art keeps its ends (34 units of tail, a corner of 18) at every width, and its band is
  // 56 units high, 6 above the picture's middle.
  return {width - 2 * (34 + 18), 50};
}

platform::Text* Ribbon(platform::Node* parent, const std::string& titleKey, platform::Vec2 at, float width,
                       int fontSize) {
  Picture("header", parent, "panel_header", at, {width, 96});
  platform::Text* title = Label(Keyed("title", titleKey), parent, titleKey, {at.x, at.y + 6}, fontSize,
                                platform::Color::White(), RibbonFace(width));
  title->wrap = false;  // one line that shrinks: a title in two small lines reads as two titles
  return title;
}

platform::Node* DoneMark(platform::Node* parent, platform::Vec2 at, float diameter) {
  platform::Node* mark = Picture("mark", parent, "circle", at, {diameter, diameter});
  mark->GetComponent<platform::Image>()->color = content::screen_palette::kTickGreen;
  // One picture, not bars turned about the disc: a mirrored screen draws each picture the right way
  // round in its mirrored place, so the tick still reads as a tick there.
  Picture("tick", mark, "tick", {0, 0}, {diameter, diameter});
  mark->SetActive(false);
  return mark;
}

platform::Node* EdgeArea(const std::string& name, platform::Node* parent, platform::EdgeAnchor::Edge edge,
                         float y) {
  platform::Node* area = platform::Node::Create(name, parent);
  // Before the anchor: it keeps the height it finds as the layout's.
  area->localPosition = {0, y, 0};
  area->AddComponent<platform::EdgeAnchor>(edge);
  return area;
}

platform::Node* DimLayer(platform::Node* parent, float alpha) {
  platform::Node* dim = platform::Node::Create("dim", parent);
  dim->AddComponent<platform::RectSize>(4000.0f, 4000.0f)->raycastTarget = true;
  dim->AddComponent<platform::Image>()->color = content::screen_palette::kDim.WithAlpha(alpha);
  return dim;
}

platform::Node* Popup(const std::string& name, platform::Node* parent, const std::string& titleKey,
                      platform::Vec2 panelSize) {
  platform::Node* popup = platform::Node::Create(name, parent);
  DimLayer(popup);
  platform::Node* viewbox = platform::Node::Create("viewbox", popup);
  Picture("panel", viewbox, "panel", {0, 0}, panelSize)->GetComponent<platform::Image>()->raycastTarget =
      true;
  Ribbon(viewbox, titleKey, {0, panelSize.y / 2 - 10}, panelSize.x * 0.8f, 40);
  popup->AddComponent<Velnora::ToolUtil::LanguageTool>();
  popup->SetActive(false);
  return popup;
}

platform::Node* WorldSprite(const std::string& name, platform::Node* parent, const char* sprite, float width,
                            const char* layer, int order) {
  platform::Node* node = platform::Node::Create(name, parent);
  auto* renderer = node->AddComponent<platform::SpriteRenderer>(Art(sprite));
  node->sortingLayer = layer;
  node->sortingOrder = order;
  if (renderer->sprite && width > 0) {
    // One factor serves both axes, so the picture keeps its proportions: a sprite 4 units wide
    // asked to span 2 gets scale 0.5. A missing sprite or a width of 0 leaves the scale alone.
    const float scale = width / renderer->sprite->WorldSize().x;
    node->localScale = {scale, scale, 1};
  }
  return node;
}

}  // namespace screens
