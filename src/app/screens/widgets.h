#pragma once
// Small builders of the screens' UI nodes: pictures, labels, buttons, popups.
#include <functional>
#include <string>

#include "platform/engine/color.h"
#include "platform/engine/edge_anchor.h"
#include "platform/engine/vec2.h"

namespace platform {
class Node;
class Text;
class Image;
struct Sprite;
}  // namespace platform

namespace screens {

// The registered sprite `name`, or null.
const platform::Sprite* Art(const char* name);

// The name of a node whose text the screen's LanguageTool sets from the language table: `name` "-" `key`.
std::string Keyed(const std::string& name, const std::string& key);

platform::Node* Picture(const std::string& name, platform::Node* parent, const char* sprite,
                        platform::Vec2 position, platform::Vec2 size);
platform::Text* Label(const std::string& name, platform::Node* parent, const std::string& text,
                      platform::Vec2 position, int fontSize, platform::Color color = platform::Color::White(),
                      platform::Vec2 size = {300, 60});
// A button; a non-empty `labelKey` gives it a localized label.
platform::Node* ButtonNode(const std::string& name, platform::Node* parent, const char* sprite,
                           platform::Vec2 position, platform::Vec2 size, const std::string& labelKey,
                           std::function<void()> onClick);
// The ribbon across the top of a panel, centred at `at`, `width` wide, with the localized title on its
// face: the title's box is the band between the ribbon's rounded ends, so a long translation shrinks
// instead of running onto the tails or under a close button beside them.
platform::Text* Ribbon(platform::Node* parent, const std::string& titleKey, platform::Vec2 at, float width,
                       int fontSize);
// The title box on a ribbon `width` wide: the band's face (the art's ends and their rounding left out).
platform::Vec2 RibbonFace(float width);
// The mark of a step taken (a day claimed): a green disc `diameter` wide with a white tick, hidden.
platform::Node* DoneMark(platform::Node* parent, platform::Vec2 at, float diameter);
// A container at height `y` that keeps to the screen's `edge` on a screen taller than the design; what
// moves inside it moves on its own.
platform::Node* EdgeArea(const std::string& name, platform::Node* parent, platform::EdgeAnchor::Edge edge,
                         float y = 0);
// A full-screen dimming layer that swallows presses.
platform::Node* DimLayer(platform::Node* parent, float alpha = 0.6f);
// A popup: a dimming layer that swallows presses, and the animated "viewbox" with a panel and a
// localized title. Its LanguageTool re-applies the texts below it when the language changes.
platform::Node* Popup(const std::string& name, platform::Node* parent, const std::string& titleKey,
                      platform::Vec2 panelSize);
// A world sprite; scaled so that its picture spans `width` world units (0 keeps its own size).
platform::Node* WorldSprite(const std::string& name, platform::Node* parent, const char* sprite, float width,
                            const char* layer, int order);

}  // namespace screens
