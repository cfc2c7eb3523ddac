/*
 * Paints the card and coin pictures in code and registers them as sprites under their paths. One
 * table ties each path to its size and draw function, and the three ways of registering all walk
 * it: everything drawn at once, everything with sizes only, or a single picture when it is asked
 * for. A new picture therefore needs a row in that table, and the size in the row must equal the
 * canvas its draw function makes, or drawn and undrawn sprites would differ.
 */
#include "util/localization/language_images.h"

#include <iterator>

#include "platform/engine/color.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite.h"
#include "platform/render/canvas.h"
#include "platform/render/paint.h"
#include "platform/render/shape.h"
#include "platform/render/stroke_font.h"

namespace Velnora::ToolUtil {

namespace {

using platform::Color;
using platform::render::Box;
using platform::render::Canvas;
using platform::render::Paint;
using platform::render::Shape;
using platform::render::StrokeFont;

// The two currencies' looks: cash in green, the gift card in orange.
struct Theme {
  Color top;
  Color bottom;
  Color badge;
};
constexpr Theme kCash{Color::Hex(0x3FC77A), Color::Hex(0x1F8F55), Color::Hex(0xFFD34D)};
constexpr Theme kGift{Color::Hex(0xFFB347), Color::Hex(0xE8772E), Color::Hex(0xFFF1C9)};

constexpr int kCardWidth = 620;
constexpr int kCardHeight = 420;
constexpr int kCoinSize = 100;

void Register(const std::string& key, const Canvas& canvas) {
  platform::render::RgbaImage image = canvas.ToImage();
  platform::Sprite sprite;
  sprite.name = key;
  // The size is read before the pixels are moved out of the image.
  sprite.width = image.Width();
  sprite.height = image.Height();
  sprite.pixels = std::move(image.Pixels());
  platform::Resources::RegisterSprite(key, std::move(sprite));
}

// A card with a soft shadow, a sheen, a round "$" badge on the reading side and a ribbon across it.
Canvas Card(const Theme& theme, bool badgeOnRight) {
  Canvas canvas(kCardWidth, kCardHeight);
  // These are corners, not a position and size: the card spans x 16 to 604 and y 12 to 396,
  // leaving a wider margin below than above.
  Box body{16, 12, kCardWidth - 16.0f, kCardHeight - 24.0f};
  Shape card = Shape::RoundedRect(body, 44);
  canvas.Shadow(card, 0, 8, 14, Color{0, 0, 0, 0.35f});
  canvas.Fill(card, Paint::Linear(0, body.y0, theme.top, 0, body.y1, theme.bottom));
  canvas.Fill(Shape::RoundedRect({body.x0 + 14, body.y0 + 12, body.x1 - 14, body.y0 + 120}, 34),
              Color{1, 1, 1, 0.16f});
  canvas.Fill(card.Outline(6), Color{1, 1, 1, 0.55f});

  float ribbonY = body.y1 - 96;
  canvas.Fill(Shape::RoundedRect({body.x0, ribbonY, body.x1, ribbonY + 34}, 6), Color{1, 1, 1, 0.28f});

  // The two positions mirror each other on the 620 wide canvas: 126 from the left edge, or 494,
  // which is 126 from the right. Nothing else on the card is mirrored.
  float badgeX = badgeOnRight ? body.x1 - 110 : body.x0 + 110;
  float badgeY = body.y0 + 130;
  Shape badge = Shape::Circle(badgeX, badgeY, 72);
  canvas.Shadow(badge, 0, 5, 8, Color{0, 0, 0, 0.3f});
  canvas.Fill(badge, Paint::Radial(badgeX - 20, badgeY - 24, 90, theme.badge.Lighter(0.35f), theme.badge));
  canvas.Fill(badge.Outline(5), theme.bottom.Darker(0.1f));
  canvas.Fill(StrokeFont::Label("$", badgeX, badgeY, 86, 110), theme.bottom.Darker(0.25f));
  return canvas;
}

// A coin: a rim, a face and a "$".
Canvas Coin(const Theme& theme) {
  Canvas canvas(kCoinSize, kCoinSize);
  float c = kCoinSize / 2.0f;
  // With c = 50 the rim has radius 47 and the face below radius 39, so a ring 8 wide stays visible
  // around the face.
  Shape rim = Shape::Circle(c, c, c - 3);
  canvas.Shadow(rim, 0, 2, 3, Color{0, 0, 0, 0.3f});
  canvas.Fill(rim, theme.bottom.Darker(0.05f));
  canvas.Fill(Shape::Circle(c, c, c - 11),
              Paint::Radial(c - 12, c - 14, c, theme.badge.Lighter(0.4f), theme.top));
  canvas.Fill(StrokeFont::Label("$", c, c, 52, 60), theme.bottom.Darker(0.3f));
  return canvas;
}

}  // namespace

const std::vector<std::string>& LanguageImages::Keys() {
  static const std::vector<std::string> keys{"P1/Bg_001", "P2/Bg_001", "P1/Coin", "P2/Coin"};
  return keys;
}

namespace {

// Every picture of the set by its path, with the size it is drawn at.
struct Picture {
  const char* path;
  int width, height;
  Canvas (*draw)();
};
// Ar has cards but no coins, so a coin asked for in Ar comes from the En rows through the language
// manager's fall-back. The lambdas capture nothing, which lets them convert to plain function
// pointers; no picture is painted until one is called.
const Picture kPictures[] = {
    {"Imgs/En/P1/Bg_001", kCardWidth, kCardHeight, [] { return Card(kCash, false); }},
    {"Imgs/En/P2/Bg_001", kCardWidth, kCardHeight, [] { return Card(kGift, false); }},
    {"Imgs/En/P1/Coin", kCoinSize, kCoinSize, [] { return Coin(kCash); }},
    {"Imgs/En/P2/Coin", kCoinSize, kCoinSize, [] { return Coin(kGift); }},
    {"Imgs/Ar/P1/Bg_001", kCardWidth, kCardHeight, [] { return Card(kCash, true); }},
    {"Imgs/Ar/P2/Bg_001", kCardWidth, kCardHeight, [] { return Card(kGift, true); }},
};
// Shared by the whole program and off at the start, so Ensure does nothing until DrawOnFirstUse
// turns it on.
bool drawOnFirstUse = false;

}  // namespace

int LanguageImages::RegisterAll() {
  for (const Picture& picture : kPictures) Register(picture.path, picture.draw());
  return static_cast<int>(std::size(kPictures));
}

void LanguageImages::RegisterUndrawn() {
  for (const Picture& picture : kPictures) {
    platform::Sprite sprite;
    sprite.name = picture.path;
    sprite.width = picture.width;
    sprite.height = picture.height;
    platform::Resources::RegisterSprite(picture.path, std::move(sprite));
  }
}

void LanguageImages::DrawOnFirstUse(bool on) { drawOnFirstUse = on; }

bool LanguageImages::Ensure(const std::string& path) {
  // False does not mean that the picture is absent: it may be registered already. Callers must
  // still ask the resources, as GetImgByKey does.
  if (!drawOnFirstUse || platform::Resources::HasSprite(path)) return false;
  for (const Picture& picture : kPictures) {
    if (path != picture.path) continue;
    Register(picture.path, picture.draw());
    return true;
  }
  return false;
}

}  // namespace Velnora::ToolUtil
