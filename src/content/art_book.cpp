/*
 * Draws the game's pictures in code, from number cubes to panels and icons. Factory functions
 * return recipes that hold a name, a size, sizing data and a drawing function; no pixels exist
 * until Draw runs that function on a fresh canvas. Recipes lists them in a fixed order, and
 * BuildAll draws the list on several threads into the same positions. Drawing functions therefore
 * keep copies of what they need and share only constant data, such as the sampled tile shapes.
 * Coordinates are canvas pixels with y growing downward, and later fills cover earlier ones.
 */
#include "content/art_book.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "content/merge_palette.h"
#include "platform/core/background_work.h"
#include "platform/render/canvas.h"
#include "platform/render/stroke_font.h"

namespace content {
// The pictures are drawn with the engine's canvas, paints and shapes.
using namespace platform::render;
using platform::Color;

namespace {

// 160 pixels over 1.4 units give about 114.3 pixels per unit. At the board's scale of 0.7 the
// picture spans 0.98 of a cell, and the 146-pixel cube body inside it about 0.89.
constexpr float kCubePpu = ArtBook::kCubePixels / ArtBook::kCubeUnits;
// 96 pixels span 0.75 world units: at the overlay's scale of 0.6 the badge is as wide as the hammer marker.
constexpr float kPropBadgePpu = 128;
const Color kShadow = Color::Hex(0x1B1440, 0.28f);

// `border` takes at most four values, in the order left, bottom, right, top, because the loop
// below writes them into a four-element array without a check. Values left out stay 0, and an
// empty list means no nine-slice.
ArtRecipe Recipe(std::string name, int width, int height, std::function<void(Canvas&)> draw, float ppu = 100,
                 std::initializer_list<float> border = {}) {
  // The initializer is positional, so it must follow the field order of ArtRecipe.
  ArtRecipe recipe{std::move(name), width, height, ppu, {0, 0, 0, 0}, std::move(draw)};
  int i = 0;
  for (float b : border) recipe.border[i++] = b;
  return recipe;
}

// The gradient runs over the height of `box`, not of the shape being filled, so callers pass the
// box that shape was built from.
Paint Vertical(const Box& box, Color top, Color bottom) {
  return Paint::Linear(0, box.y0, top, 0, box.y1, bottom);
}

// A label with an outline and a drop shadow, as game numbers look.
void Label(Canvas& c, const std::string& text, float cx, float cy, float height, float maxWidth, Color fill,
           Color outline, float outlineWidth) {
  // The layout gets both a height and a maximum width, so a long label such as "-3" or "40" is
  // bounded by the width its caller allows.
  StrokeText strokes = StrokeFont::Layout(text, cx, cy, height, maxWidth);
  // The margin given to the field grows with the outline, as the outline and its shadow are both
  // painted outside the glyphs: an outline of 4.5 gives 15.5.
  DistanceField glyphs = DistanceField::Strokes(strokes.lines, strokes.radius, c.Width(), c.Height(),
                                                outlineWidth * 3 + 2);
  c.Shadow(glyphs, outlineWidth, 0, static_cast<int>(std::lround(outlineWidth * 0.8f)), outlineWidth,
           outline.Darker(0.4f).WithAlpha(0.45f));
  // The same field is filled twice: first widened by the outline, then at its true edge. Swapping
  // the two would bury the label under its outline.
  c.Fill(glyphs, outlineWidth, outline);
  c.Fill(glyphs, 0, Paint::Linear(0, cy - height / 2, fill, 0, cy + height / 2, fill.Darker(0.08f)));
}

// A raised rounded tile: darker side below, gradient face, gloss on the upper half. The shapes are
// sampled once per tile size and painted in any colours.
class TileFields {
 public:
  // Face and side have the same height, with the side `depth` lower. For the cube the body runs
  // from y 7 to 153, so the face covers 7 to 144 and the side 16 to 153, leaving a nine-pixel lip
  // below the face. The gloss is inset by fractions of the radius and ends at 46% of the face
  // height, near y 70.
  TileFields(int width, int height, Box body, float radius, float depth, float shadowBlur)
      : _body(body),
        _face{body.x0, body.y0, body.x1, body.y1 - depth},
        _gloss{_face.x0 + radius * 0.3f, _face.y0 + radius * 0.18f, _face.x1 - radius * 0.3f,
               _face.y0 + (_face.y1 - _face.y0) * 0.46f},
        _shadowBlur(shadowBlur),
        _side(Shape::RoundedRect({body.x0, body.y0 + depth, body.x1, body.y1}, radius), width, height,
              shadowBlur * 2),
        _faceField(Shape::RoundedRect(_face, radius), width, height, 2),
        _glossField(Shape::RoundedRect(_gloss, radius * 0.7f), width, height, 1) {}

  // Paints from back to front: shadow, side, rim, face, gloss. It only reads the sampled fields,
  // so one tile can serve several threads and any number of colours. Inside this class `Paint`
  // names this method and hides the paint type, which is why the gradients come from Vertical.
  void Paint(Canvas& c, Color face, Color side) const {
    c.Shadow(_side, 0, 0, static_cast<int>(_shadowBlur * 0.5f), _shadowBlur, kShadow);
    c.Fill(_side, 0, Vertical(_body, side.Lighter(0.1f), side));
    // A thin light rim: the face, lightened, shows two pixels round the face proper.
    c.Fill(_faceField, 0, Vertical(_face, face.Lighter(0.5f), face.Lighter(0.2f)));
    c.Fill(_faceField, -2, Vertical(_face, face.Lighter(0.32f), face));
    c.Fill(_glossField, 0, Vertical(_gloss, Color{1, 1, 1, 0.42f}, Color{1, 1, 1, 0.04f}));
  }

 private:
  // Members are initialized in the order declared here, and `_gloss` is computed from `_face`,
  // while the fields are computed from both. Moving a box below its users would make them read
  // unset values.
  Box _body, _face, _gloss;
  float _shadowBlur;
  DistanceField _side, _faceField, _glossField;
};

constexpr int kCube = ArtBook::kCubePixels;
constexpr float kCubeMargin = 7, kCubeDepth = 9, kCubeRadius = 34;
// The margin leaves seven pixels round the body for the shadow, which is painted outside it.
const Box kCubeBody{kCubeMargin, kCubeMargin, kCube - kCubeMargin, kCube - kCubeMargin};

// Built on first use and then kept for every cube. Initialization of a local static is
// thread-safe, so drawing threads that arrive together wait for one construction instead of
// sampling the shapes again.
const TileFields& CubeTile() {
  static const TileFields tile(kCube, kCube, kCubeBody, kCubeRadius, kCubeDepth, 6);
  return tile;
}

// The sign alone decides: "+1" and "-3" are feed labels, "7" is not. The empty test must come
// first, as it guards the read of the first character.
bool IsFeedLabel(const std::string& label) { return !label.empty() && (label[0] == '+' || label[0] == '-'); }

void DrawCube(Canvas& c, const std::string& label) {
  // Centre of the visible face, not of the whole body: (7 + 153 - 9) / 2 = 75.5, so the label does
  // not sink toward the lip.
  const float faceCentre = (kCubeBody.y0 + kCubeBody.y1 - kCubeDepth) * 0.5f;
  const float faceWidth = kCubeBody.x1 - kCubeBody.x0;
  if (IsFeedLabel(label)) {
    // Feed cubes share one pale face; only the label's colour tells the signs apart, green for
    // plus and red for minus.
    Color accent = label[0] == '+' ? Color::Hex(0x22B07D) : Color::Hex(0xF0506E);
    CubeTile().Paint(c, Color::Hex(0xF2F5FF), Color::Hex(0xAEB9E0));
    Label(c, label, kCube * 0.5f, faceCentre, kCube * 0.4f, faceWidth * 0.78f, accent, Color::Hex(0xFFFFFF),
          3);
    return;
  }
  // Text that does not begin with a number, an empty label included, reads as 0 and takes whatever
  // colour the palette gives for 0.
  int number = std::atoi(label.c_str());
  Color face = MergePalette::Of(number);
  CubeTile().Paint(c, face, face.Darker(0.3f));
  // One digit gets 73.6 pixels of height, longer numbers 64, so two digits keep more room within
  // 80% of the body width.
  float height = label.size() <= 1 ? kCube * 0.46f : kCube * 0.4f;
  Label(c, label, kCube * 0.5f, faceCentre, height, faceWidth * 0.8f, Color::Hex(0xFFFFFF), face.Darker(0.5f),
        4.5f);
}

ArtRecipe BoardSlot() {
  return Recipe(
      "rect_bg", kCube, kCube,
      [](Canvas& c) {
        Shape slot = Shape::RoundedRect(kCubeBody, kCubeRadius);
        c.Fill(slot, Vertical(kCubeBody, Color::Hex(0x2A2166, 0.30f), Color::Hex(0x2A2166, 0.20f)));
        // Inner shadow along the top edge, light rim along the bottom: a slot pressed into the board.
        c.Fill(slot.Minus(slot.Moved(0, 5)), Color::Hex(0x140E3A, 0.25f));
        c.Fill(slot.Minus(slot.Moved(0, -3)), Color{1, 1, 1, 0.18f});
      },
      kCubePpu);
}

// Uses the cube's picture size and pixels per unit, so at equal scale it lines up with a cube. The
// ring follows the cube's body two pixels further out, with a radius two pixels larger.
ArtRecipe HintMarker() {
  return Recipe(
      "tips", kCube, kCube,
      [](Canvas& c) {
        Shape frame = Shape::RoundedRect({5, 5, kCube - 5.0f, kCube - 5.0f}, kCubeRadius + 2).Outline(7);
        c.Shadow(frame, 0, 0, 7, Color::Hex(0xFFF6B0, 0.9f));
        c.Fill(frame, Paint::Linear(0, 0, Color::Hex(0xFFF3A6), kCube, kCube, Color::Hex(0xFFB300)));
        c.Fill(frame.Outline(1.5f), Color{1, 1, 1, 0.7f});
        // The sparkles sit on opposite corners, at (18, 18) and (142, 142).
        for (Point p : {Point{18, 18}, Point{kCube - 18.0f, kCube - 18.0f}}) {
          Shape sparkle = Shape::Star(p.x, p.y, 14, 4, 4);
          c.Shadow(sparkle, 0, 0, 4, Color{1, 1, 1, 0.8f});
          c.Fill(sparkle, Color::Hex(0xFFFFFF));
        }
      },
      kCubePpu);
}

// Every measure is a fraction of `r`, so the coin scales as a whole. With centre y 48 and radius
// 44 it spans y 4 to 92 of a 100-pixel picture, which leaves space below for the shadow.
void DrawCoin(Canvas& c, float cx, float cy, float r) {
  Shape outer = Shape::Circle(cx, cy, r);
  c.Shadow(outer, 0, r * 0.08f, r * 0.12f, kShadow);
  c.Fill(outer, Paint::Linear(0, cy - r, Color::Hex(0xFFE37A), 0, cy + r, Color::Hex(0xF29A0E)));
  c.Fill(outer.Outline(r * 0.08f).Moved(0, 0), Color::Hex(0xD97E06, 0.9f));
  Shape inner = Shape::Circle(cx, cy, r * 0.72f);
  // This gradient runs from dark to light, opposite to the outer disc, which makes the middle look
  // sunken inside a raised rim.
  c.Fill(inner, Paint::Linear(0, cy - r, Color::Hex(0xF5A623), 0, cy + r, Color::Hex(0xFFE58A)));
  Shape star = Shape::Star(cx, cy + r * 0.03f, r * 0.42f, r * 0.19f, 5);
  c.Fill(star.Moved(0, r * 0.05f), Color::Hex(0xC77700, 0.7f));
  c.Fill(star, Color::Hex(0xFFF7D6));
  c.Fill(Shape::Ellipse(cx - r * 0.35f, cy - r * 0.45f, r * 0.3f, r * 0.16f)
             .Rotated(-30, cx - r * 0.35f, cy - r * 0.45f),
         Color{1, 1, 1, 0.45f});
}

ArtRecipe Coin() {
  return Recipe("coin", 100, 100, [](Canvas& c) { DrawCoin(c, 50, 48, 44); });
}

ArtRecipe Hammer() {
  return Recipe("hammer", 128, 128, [](Canvas& c) {
    // The parts are laid out upright and then turned about the same point by the same angle. A
    // part added without that turn would not line up with the rest.
    const float turn = -38, cx = 64, cy = 64;
    Shape handle = Shape::RoundedRect({57, 44, 71, 118}, 7).Rotated(turn, cx, cy);
    Shape head = Shape::RoundedRect({24, 16, 104, 50}, 9).Rotated(turn, cx, cy);
    Shape band = Shape::RoundedRect({55, 46, 73, 58}, 3).Rotated(turn, cx, cy);
    c.Shadow(handle.United(head), 0, 4, 5, kShadow);
    // Gradient coordinates belong to the canvas and are not turned with the shape, so the light
    // keeps its direction whatever the angle.
    c.Fill(handle, Paint::Linear(40, 0, Color::Hex(0xC98A4B), 90, 0, Color::Hex(0x8A5424)));
    c.Fill(head, Paint::Linear(0, 10, Color::Hex(0xE9EEF2), 0, 70, Color::Hex(0x7B8C99)));
    c.Fill(head.Outline(2.5f), Color::Hex(0x56636E));
    c.Fill(band, Color::Hex(0x5A3A1E));
    c.Fill(Shape::RoundedRect({30, 21, 98, 29}, 4).Rotated(turn, cx, cy), Color{1, 1, 1, 0.5f});
  });
}

// The drawing runs after this function has returned, so the capture by value matters: it copies
// the label's text, although the parameter is a reference.
ArtRecipe Badge(std::string name, const std::string& label, Color top, Color bottom) {
  return Recipe(std::move(name), 120, 120, [=](Canvas& c) {
    Shape disc = Shape::Circle(60, 58, 52);
    c.Shadow(disc, 0, 4, 6, kShadow);
    c.Fill(disc, Paint::Linear(0, 6, top, 0, 110, bottom));
    c.Fill(disc.Outline(6), Color::Hex(0xFFFFFF));
    c.Fill(Shape::Ellipse(60, 34, 32, 14), Color{1, 1, 1, 0.3f});
    Label(c, label, 60, 60, 46, 80, Color::Hex(0xFFFFFF), bottom.Darker(0.35f), 3.5f);
  });
}

// The overlay over each cube an armed prop may change: a glowing frame and the prop's badge.
// The badge of a number prop on a cube it may change: a disc like the hammer marker, small enough that
// at the marker's offset and scale it sits on the cube's lower right corner.
ArtRecipe PropOverlay(std::string name, const std::string& label, Color accent) {
  return Recipe(
      std::move(name), 96, 96,
      [=](Canvas& c) {
        // The disc is 80 pixels wide, 0.625 world units at 128 pixels per unit, and its gradient
        // runs from its top at y 7 to its bottom at y 87.
        Shape disc = Shape::Circle(48, 47, 40);
        c.Shadow(disc, 0, 3, 4, kShadow);
        c.Fill(disc, Paint::Linear(0, 7, accent.Lighter(0.3f), 0, 87, accent));
        c.Fill(disc.Outline(4), Color::Hex(0xFFFFFF));
        Label(c, label, 48, 47, 40, 62, Color::Hex(0xFFFFFF), accent.Darker(0.35f), 3);
      },
      kPropBadgePpu);
}

ArtRecipe Heart() {
  return Recipe("heart", 80, 80, [](Canvas& c) {
    // The heart starts at y 8 with size 66, and the gradient below ends at 74, their sum; change
    // these numbers together.
    Shape heart = Shape::Heart(40, 8, 66);
    c.Shadow(heart, 0, 3, 4, kShadow);
    c.Fill(heart, Paint::Linear(0, 8, Color::Hex(0xFF7A8F), 0, 74, Color::Hex(0xE31B3D)));
    c.Fill(heart.Outline(3), Color::Hex(0xB5122E));
    c.Fill(Shape::Ellipse(26, 24, 9, 6).Rotated(-35, 26, 24), Color{1, 1, 1, 0.6f});
  });
}

ArtRecipe Cash() {
  return Recipe("cash", 128, 96, [](Canvas& c) {
    Box note{8, 14, 120, 82};
    Shape body = Shape::RoundedRect(note, 10);
    c.Shadow(body, 0, 4, 5, kShadow);
    c.Fill(body, Vertical(note, Color::Hex(0x86EBA0), Color::Hex(0x25A55A)));
    c.Fill(Shape::RoundedRect({15, 21, 113, 75}, 6).Outline(2), Color{1, 1, 1, 0.55f});
    Shape medal = Shape::Circle(64, 48, 22);
    c.Fill(medal, Color::Hex(0xE8FFF0));
    c.Fill(medal.Outline(2.5f), Color::Hex(0x1E8C4B));
    c.Fill(StrokeFont::Label("$", 64, 48, 32, 30, 0.17f), Color::Hex(0x1E8C4B));
    // The two side dots stand 38 pixels left and right of the medal's centre at x 64.
    for (float x : {26.0f, 102.0f}) c.Fill(Shape::Circle(x, 48, 6), Color{1, 1, 1, 0.45f});
  });
}

ArtRecipe GiftCard() {
  return Recipe("gift_card", 128, 96, [](Canvas& c) {
    Box card{8, 14, 120, 82};
    Shape body = Shape::RoundedRect(card, 10);
    c.Shadow(body, 0, 4, 5, kShadow);
    c.Fill(body, Vertical(card, Color::Hex(0xFFC766), Color::Hex(0xF58A07)));
    c.Fill(Shape::RoundedRect({80, 14, 92, 82}, 0).Intersected(body), Color::Hex(0xD93A5B));
    c.Fill(Shape::RoundedRect({8, 40, 120, 52}, 0).Intersected(body), Color::Hex(0xD93A5B));
    // The bow's loops lie ten pixels either side of x 86, the middle of the vertical ribbon; the
    // knot is painted after them and hides where they meet.
    for (float dx : {-10.0f, 10.0f}) {
      Shape loop = Shape::Ellipse(86 + dx, 36, 10, 7).Outline(4);
      c.Fill(loop, Color::Hex(0xF25C7A));
    }
    c.Fill(Shape::Circle(86, 40, 5), Color::Hex(0xB8284A));
    // A smile under the brand area, as gift cards carry.
    c.Fill(Shape::Strokes({{{20, 62}, {32, 68}, {46, 68}, {58, 62}}}, 2.5f), Color::Hex(0xFFFFFF, 0.9f));
    // The cut from x 78 to 94 keeps the inner line two pixels clear of the vertical ribbon, which
    // spans 80 to 92.
    c.Fill(
        Shape::RoundedRect({16, 21, 112, 75}, 6).Outline(1.5f).Minus(Shape::RoundedRect({78, 14, 94, 82}, 0)),
        Color{1, 1, 1, 0.35f});
  });
}

ArtRecipe PhonePiece() {
  return Recipe("phone_piece", 100, 100, [](Canvas& c) {
    // A jigsaw piece: the circles joined at the top and right form the knobs, and the one
    // subtracted on the left edge forms the socket. Combining them into one shape lets shadow,
    // gradient and outline follow the whole contour.
    Shape piece = Shape::RoundedRect({14, 26, 78, 88}, 10)
                      .United(Shape::Circle(46, 20, 12))
                      .United(Shape::Circle(84, 57, 12))
                      .Minus(Shape::Circle(14, 57, 10));
    c.Shadow(piece, 0, 3, 4, kShadow);
    c.Fill(piece, Paint::Linear(0, 8, Color::Hex(0x9AD2FF), 0, 92, Color::Hex(0x2B6FE0)));
    c.Fill(piece.Outline(3), Color::Hex(0xFFFFFF));
    Shape phone = Shape::RoundedRect({35, 38, 57, 78}, 5);
    c.Fill(phone, Color::Hex(0xFFFFFF));
    c.Fill(Shape::RoundedRect({38, 42, 54, 70}, 2), Color::Hex(0x3A7BEF));
    c.Fill(Shape::Circle(46, 74, 1.8f), Color::Hex(0x3A7BEF));
  });
}

ArtRecipe Phone() {
  return Recipe("phone", 120, 200, [](Canvas& c) {
    Box body{12, 6, 108, 192};
    Shape shell = Shape::RoundedRect(body, 20);
    c.Shadow(shell, 0, 5, 7, kShadow);
    c.Fill(shell, Paint::Linear(12, 0, Color::Hex(0x5E6E80), 108, 0, Color::Hex(0x27313D)));
    Box screen{18, 14, 102, 184};
    c.Fill(Shape::RoundedRect(screen, 14),
           Paint::Linear(18, 14, Color::Hex(0x7FE1FF), 102, 184, Color::Hex(0x7A4DFF)));
    c.Fill(Shape::RoundedRect({44, 18, 76, 28}, 5), Color::Hex(0x1E252E));
    c.Fill(Shape::RoundedRect({44, 174, 76, 178}, 2), Color{1, 1, 1, 0.8f});
    // A slanted gloss band, 30 pixels high, whose ends lie on the screen's sides at x 18 and 102.
    c.Fill(Shape::Polygon({{18, 90}, {102, 40}, {102, 70}, {18, 120}})
               .Intersected(Shape::RoundedRect(screen, 14)),
           Color{1, 1, 1, 0.18f});
  });
}

// Colours are 0xRRGGBB without alpha. `name` is a plain pointer, but Recipe turns it into a string
// of its own as soon as the recipe is made.
struct ButtonColors {
  const char* name;
  uint32_t top, bottom, side;
};

ArtRecipe ButtonPiece(const ButtonColors& colors) {
  return Recipe(colors.name, 160, 100,
                [=](Canvas& c) {
                  // One tile serves all button colours, because each recipe made here runs the
                  // same lambda and so shares its static. Its geometry must therefore not depend
                  // on `colors`; a button of another shape needs a tile of its own.
                  static const TileFields tile(160, 100, {6, 4, 154, 92}, 38, 9, 7);
                  tile.Paint(c, Color::Hex(colors.bottom).Mix(Color::Hex(colors.top), 0.25f),
                             Color::Hex(colors.side));
                },
                100, {46, 50, 46, 42});
}

ArtRecipe Panel() {
  return Recipe("panel", 160, 160,
                [](Canvas& c) {
                  Box body{16, 12, 144, 144};
                  Shape shape = Shape::RoundedRect(body, 40);
                  c.Shadow(shape, 0, 6, 12, Color::Hex(0x1B1440, 0.35f));
                  c.Fill(shape, Vertical(body, Color::Hex(0xFFFFFF), Color::Hex(0xEEF2FF)));
                  c.Fill(shape.Outline(2), Color::Hex(0xD9E0FA));
                },
                100, {58, 58, 58, 58});
}

ArtRecipe PanelHeader() {
  return Recipe(
      "panel_header", 320, 110,
      [](Canvas& c) {
        // The two tails mirror each other about x 160, the notch at 26 matching the one at 294.
        // They are painted before the banner, which begins at x 34 and hides their inner ends at
        // 60.
        Shape tails = Shape::Polygon({{6, 40}, {60, 40}, {60, 96}, {6, 96}, {26, 68}})
                          .United(Shape::Polygon({{314, 40}, {260, 40}, {260, 96}, {314, 96}, {294, 68}}));
        c.Shadow(tails, 0, 3, 4, kShadow);
        c.Fill(tails, Color::Hex(0xD2386E));
        Box band{34, 14, 286, 84};
        Shape banner = Shape::RoundedRect(band, 18);
        c.Shadow(banner, 0, 4, 6, kShadow);
        c.Fill(banner, Vertical(band, Color::Hex(0xFF8DB8), Color::Hex(0xF2467F)));
        c.Fill(Shape::RoundedRect({44, 20, 276, 44}, 12),
               Vertical({0, 20, 0, 44}, Color{1, 1, 1, 0.4f}, Color{1, 1, 1, 0.05f}));
        c.Fill(banner.Outline(3), Color::Hex(0xFFFFFF, 0.7f));
      },
      100, {90, 40, 90, 40});
}

ArtRecipe Card() {
  return Recipe("card", 96, 96,
                [](Canvas& c) {
                  // The corners end at 4 + 24 = 28, inside the border of 32.
                  Shape shape = Shape::RoundedRect({4, 4, 92, 92}, 24);
                  c.Fill(shape, Vertical({0, 4, 0, 92}, Color::Hex(0xF3F6FF), Color::Hex(0xE3EAFF)));
                  c.Fill(shape.Outline(2), Color::Hex(0xCBD6F6));
                },
                100, {32, 32, 32, 32});
}

ArtRecipe BarBack() {
  return Recipe("bar_bg", 64, 36,
                [](Canvas& c) {
                  // The radius of 16 is half the track's height of 32, which makes the ends full
                  // half circles.
                  Shape track = Shape::RoundedRect({2, 2, 62, 34}, 16);
                  c.Fill(track, Color::Hex(0x2B2462, 0.35f));
                  c.Fill(track.Minus(track.Moved(0, 3)), Color::Hex(0x140E3A, 0.3f));
                },
                100, {16, 16, 16, 16});
}

ArtRecipe BarFill() {
  return Recipe("bar_fill", 64, 36,
                [](Canvas& c) {
                  // Inset two pixels further than the track of the same picture size, so a rim of
                  // the track stays visible when both are laid over each other at equal size.
                  Shape bar = Shape::RoundedRect({4, 4, 60, 32}, 14);
                  c.Fill(bar, Vertical({0, 4, 0, 32}, Color::Hex(0xFFE873), Color::Hex(0xFFA800)));
                  c.Fill(Shape::RoundedRect({10, 8, 54, 16}, 4), Color{1, 1, 1, 0.5f});
                },
                100, {16, 16, 16, 16});
}

ArtRecipe CloseButton() {
  return Recipe("close_button", 80, 80, [](Canvas& c) {
    Shape disc = Shape::Circle(40, 38, 33);
    c.Shadow(disc, 0, 3, 4, kShadow);
    c.Fill(disc, Paint::Linear(0, 5, Color::Hex(0xFF8A8A), 0, 71, Color::Hex(0xE53935)));
    c.Fill(disc.Outline(5), Color::Hex(0xFFFFFF));
    // Both strokes cross at (40, 38), the disc's centre, which lies above the picture's middle to
    // leave room for the shadow.
    c.Fill(Shape::Strokes({{{28, 26}, {52, 50}}, {{52, 26}, {28, 50}}}, 5), Color::Hex(0xFFFFFF));
  });
}

ArtRecipe Toggle(bool on) {
  return Recipe(on ? "toggle_on" : "toggle_off", 120, 64, [=](Canvas& c) {
    Shape track = Shape::RoundedRect({4, 6, 116, 58}, 26);
    c.Fill(track, on ? Vertical({0, 6, 0, 58}, Color::Hex(0x6BE38A), Color::Hex(0x27B24F))
                     : Vertical({0, 6, 0, 58}, Color::Hex(0xD5DAE3), Color::Hex(0xAAB3C2)));
    c.Fill(track.Minus(track.Moved(0, 3)), Color{0, 0, 0, 0.12f});
    // Both positions leave the same five-pixel gap to the track's end: 30 - 21 - 4 when off and
    // 116 - 90 - 21 when on.
    float x = on ? 90.0f : 30.0f;
    Shape knob = Shape::Circle(x, 31, 21);
    c.Shadow(knob, 0, 2, 3, kShadow);
    c.Fill(knob, Vertical({0, 10, 0, 52}, Color::Hex(0xFFFFFF), Color::Hex(0xE9ECF3)));
  });
}

ArtRecipe Background() {
  return Recipe("background", 360, 667, [](Canvas& c) {
    Box all{0, 0, 360, 667};
    // Growing the rectangle by two pixels puts its edges outside the canvas, so the picture's
    // border pixels are fully covered.
    c.Fill(Shape::RoundedRect(all.Grown(2), 0), Vertical(all, Color::Hex(0x7FB8FF), Color::Hex(0xB79CFF)));
    // The pink layer is fully transparent at y 300 and reaches 85% at the bottom, so the blue and
    // violet below it show through less and less.
    c.Fill(Shape::RoundedRect(all.Grown(2), 0),
           Paint::Linear(0, 300, Color::Hex(0xFFB8DA, 0.0f), 0, 667, Color::Hex(0xFFB8DA, 0.85f)));
    // Soft bokeh dots.
    const Point dots[] = {{40, 80}, {300, 140}, {90, 330}, {320, 420}, {60, 560}, {250, 610}, {180, 40}};
    // Sizes pair with `dots` by index. The loop counts to a fixed seven, so a new dot needs an
    // entry in both arrays and a higher bound.
    const float sizes[] = {38, 54, 26, 44, 50, 30, 22};
    for (int i = 0; i < 7; ++i) {
      c.Fill(Shape::Circle(dots[i].x, dots[i].y, sizes[i]),
             Paint::Radial(dots[i].x, dots[i].y, sizes[i], Color{1, 1, 1, 0.16f}, Color{1, 1, 1, 0.02f}));
    }
  });
}

ArtRecipe BoardFrame() {
  return Recipe(
      "board_frame", 160, 160,
      [](Canvas& c) {
        Shape frame = Shape::RoundedRect({8, 8, 152, 152}, 44);
        c.Shadow(frame, 0, 6, 10, Color::Hex(0x1B1440, 0.25f));
        c.Fill(frame, Vertical({0, 8, 0, 152}, Color::Hex(0x5F4BC8, 0.55f), Color::Hex(0x3E2F99, 0.6f)));
        c.Fill(frame.Outline(3), Color{1, 1, 1, 0.35f});
      },
      100, {56, 56, 56, 56});
}

// The backdrop of the 5 x 5 board in the world: 5.6 units square.
ArtRecipe BoardPanel() {
  return Recipe(
      "board_panel", 280, 280,
      [](Canvas& c) {
        // The panel itself is 268 pixels wide, 5.36 units at 50 pixels per unit. Five one-unit
        // cells centred on it leave a margin of 0.18 units on each side.
        Shape frame = Shape::RoundedRect({6, 6, 274, 274}, 34);
        c.Shadow(frame, 0, 4, 8, Color::Hex(0x1B1440, 0.25f));
        c.Fill(frame, Vertical({0, 6, 0, 274}, Color::Hex(0x6A55D6, 0.55f), Color::Hex(0x3E2F99, 0.62f)));
        c.Fill(frame.Outline(2.5f), Color{1, 1, 1, 0.35f});
      },
      50);
}

ArtRecipe Glow() {
  return Recipe("glow", 256, 256, [](Canvas& c) {
    // Twelve wedges, 30 degrees apart, close the full circle. Each starts as a point at the
    // centre, widens to 16 pixels at the picture's edge and fades to nothing at radius 128.
    for (int i = 0; i < 12; ++i) {
      Shape ray =
          Shape::Polygon({{128, 128}, {120, 0}, {136, 0}}).Rotated(static_cast<float>(i) * 30, 128, 128);
      c.Fill(ray, Paint::Radial(128, 128, 128, Color{1, 0.97f, 0.8f, 0.45f}, Color{1, 1, 1, 0}));
    }
    // Painted after the rays, so the bright disc covers the point where they all meet.
    c.Fill(Shape::Circle(128, 128, 110),
           Paint::Radial(128, 128, 110, Color{1, 1, 0.9f, 0.75f}, Color{1, 1, 1, 0}));
  });
}

ArtRecipe Dot() {
  return Recipe("particle", 32, 32, [](Canvas& c) {
    c.Fill(Shape::Circle(16, 16, 15), Paint::Radial(16, 16, 15, Color{1, 1, 1, 1}, Color{1, 1, 1, 0}));
  });
}

ArtRecipe Star() {
  return Recipe("star", 64, 64, [](Canvas& c) {
    Shape star = Shape::Star(32, 34, 29, 13, 5);
    c.Shadow(star, 0, 2, 3, kShadow);
    c.Fill(star, Paint::Linear(0, 5, Color::Hex(0xFFF07A), 0, 60, Color::Hex(0xFFA700)));
    c.Fill(star.Outline(2), Color::Hex(0xE08600));
  });
}

// A single white shape without shadow or outline. `shape` is given in pixels of the w by h canvas
// and is copied into the recipe, so a temporary may be passed.
ArtRecipe Plain(std::string name, int w, int h, const Shape& shape,
                std::initializer_list<float> border = {}) {
  return Recipe(
      std::move(name), w, h, [=](Canvas& c) { c.Fill(shape, Color::Hex(0xFFFFFF)); }, 100, border);
}

// `glyph` draws last, on top of the finished disc, in the same 88 by 88 canvas whose disc is
// centred at (44, 42). It is copied into the recipe and must hold a function, as calling an empty
// one throws.
ArtRecipe RoundIcon(std::string name, Color top, Color bottom, const std::function<void(Canvas&)>& glyph) {
  return Recipe(std::move(name), 88, 88, [=](Canvas& c) {
    Shape disc = Shape::Circle(44, 42, 38);
    c.Shadow(disc, 0, 4, 5, kShadow);
    c.Fill(disc, Paint::Linear(0, 4, top, 0, 80, bottom));
    c.Fill(disc.Outline(4), Color::Hex(0xFFFFFF));
    glyph(c);
  });
}

// The name joins the prefix and the label unchanged, so "7" becomes "num_7" and "+1" becomes
// "num_+1".
ArtRecipe CubeRecipe(const std::string& label) {
  return Recipe(
      "num_" + label, kCube, kCube, [label](Canvas& c) { DrawCube(c, label); }, kCubePpu);
}

ArtRecipe Chest() {
  return Recipe("chest", 160, 140, [](Canvas& c) {
    Box base{16, 62, 144, 128};
    Shape body = Shape::RoundedRect(base, 12);
    Shape lid = Shape::RoundedRect({12, 22, 148, 70}, 26);
    c.Shadow(body.United(lid), 0, 5, 7, kShadow);
    c.Fill(body, Vertical(base, Color::Hex(0xC0793A), Color::Hex(0x8A4E1F)));
    c.Fill(lid, Vertical({0, 22, 0, 70}, Color::Hex(0xD98E48), Color::Hex(0xA75F27)));
    // Straps centred at x 36 and 124 run over lid and body. The intersection trims their tops
    // where they would stick out past the lid's rounded corners.
    for (float x : {36.0f, 124.0f})
      c.Fill(Shape::RoundedRect({x - 8, 22, x + 8, 128}, 3).Intersected(body.United(lid)),
             Vertical({0, 22, 0, 128}, Color::Hex(0xFFE16B), Color::Hex(0xE0A400)));
    // This band covers the seam: the body starts at y 62 and the lid ends at 70, both inside 62 to
    // 72.
    c.Fill(Shape::RoundedRect({12, 62, 148, 72}, 3), Color::Hex(0xE8B21C));
    Shape lock = Shape::RoundedRect({66, 56, 94, 90}, 7);
    c.Fill(lock, Vertical({0, 56, 0, 90}, Color::Hex(0xFFF1A8), Color::Hex(0xE7A600)));
    c.Fill(Shape::Circle(80, 70, 4).United(Shape::RoundedRect({78, 70, 82, 80}, 1)), Color::Hex(0x7A4A12));
    c.Fill(Shape::RoundedRect({24, 28, 136, 38}, 5), Color{1, 1, 1, 0.25f});
  });
}

}  // namespace

// Works on a canvas of its own and leaves the recipe unchanged, so BuildAll can run it on several
// threads at once. `recipe.draw` must be set.
ArtPiece ArtBook::Draw(const ArtRecipe& recipe) {
  Canvas c(recipe.width, recipe.height);
  recipe.draw(c);
  ArtPiece piece{recipe.name, c.ToImage(), recipe.pixelsPerUnit, {0, 0, 0, 0}};
  // A built-in array cannot be initialized from another one, so the borders start at zero and are
  // copied here.
  std::copy(std::begin(recipe.border), std::end(recipe.border), std::begin(piece.border));
  return piece;
}

// The label is not limited to the numbers made up front: "41" is drawn in the same way and named
// "num_41".
ArtPiece ArtBook::Cube(const std::string& label) { return Draw(CubeRecipe(label)); }

// Cubes come first, so number n stands at index n - 1 and "+1" follows at index 40. BuildAll
// returns its pictures in this order.
std::vector<ArtRecipe> ArtBook::Recipes() {
  std::vector<ArtRecipe> art;
  for (int n = 1; n <= kHighestNumber; ++n) art.push_back(CubeRecipe(std::to_string(n)));
  for (const char* label : {"+1", "+2", "+3", "-1", "-2", "-3"}) art.push_back(CubeRecipe(label));
  art.push_back(BoardSlot());
  art.push_back(HintMarker());
  art.push_back(Coin());
  art.push_back(Hammer());
  art.push_back(Badge("add2", "+2", Color::Hex(0x6EE59A), Color::Hex(0x1EA957)));
  art.push_back(Badge("dec1", "-1", Color::Hex(0xFFC27A), Color::Hex(0xF2760C)));
  art.push_back(PropOverlay("icon_add2", "+2", Color::Hex(0x1EA957)));
  art.push_back(PropOverlay("icon_dec1", "-1", Color::Hex(0xF2760C)));
  art.push_back(Heart());
  art.push_back(Cash());
  art.push_back(GiftCard());
  art.push_back(PhonePiece());
  art.push_back(Phone());
  // The array ends with this function, but each recipe keeps a copy of its colours.
  const ButtonColors buttons[] = {
      {"button_green", 0x66E58A, 0x22B04B, 0x168A3A}, {"button_orange", 0xFFC94D, 0xFF8A00, 0xD26400},
      {"button_blue", 0x66CCFF, 0x1E88E5, 0x1560B8},  {"button_purple", 0xC98CFF, 0x8B3DFF, 0x6620C9},
      {"button_red", 0xFF8080, 0xF03E3E, 0xBD2525},   {"button_gray", 0xE6E9EF, 0xB9C1CE, 0x8C96A8},
  };
  for (const ButtonColors& b : buttons) art.push_back(ButtonPiece(b));
  art.push_back(Panel());
  art.push_back(PanelHeader());
  art.push_back(Card());
  art.push_back(BarBack());
  art.push_back(BarFill());
  art.push_back(CloseButton());
  art.push_back(Toggle(true));
  art.push_back(Toggle(false));
  art.push_back(Background());
  art.push_back(BoardFrame());
  art.push_back(BoardPanel());
  art.push_back(Glow());
  art.push_back(Dot());
  art.push_back(Star());
  // The rectangle reaches one pixel past the 8 by 8 canvas on every side, so the whole picture is
  // solid white.
  art.push_back(Plain("white", 8, 8, Shape::RoundedRect({-1, -1, 9, 9}, 0)));
  // The corners end at 1 + 22 = 23, inside the border of 24, which leaves 16 pixels in the middle
  // to stretch.
  art.push_back(Plain("rounded", 64, 64, Shape::RoundedRect({1, 1, 63, 63}, 22), {24, 24, 24, 24}));
  art.push_back(Plain("circle", 64, 64, Shape::Circle(32, 32, 31)));
  art.push_back(Plain("tick", 64, 64, Shape::Strokes({{{19, 33}, {28, 42}, {46, 23}}}, 4.5f)));
  art.push_back(RoundIcon("icon_pause", Color::Hex(0x7FD3FF), Color::Hex(0x2C8CEB), [](Canvas& c) {
    // The two bars lie evenly about the disc's centre, with x 32 to 56 around 44 and y 26 to 58
    // around 42.
    c.Fill(Shape::RoundedRect({32, 26, 40, 58}, 3).United(Shape::RoundedRect({48, 26, 56, 58}, 3)),
           Color::Hex(0xFFFFFF));
  }));
  art.push_back(RoundIcon("icon_ad", Color::Hex(0xFF9CC2), Color::Hex(0xF0437E), [](Canvas& c) {
    c.Fill(Shape::RoundedRect({22, 28, 54, 56}, 6).United(Shape::Polygon({{52, 42}, {68, 30}, {68, 54}})),
           Color::Hex(0xFFFFFF));
  }));
  art.push_back(Chest());
  return art;
}

std::vector<ArtPiece> ArtBook::BuildAll() {
  const std::vector<ArtRecipe> art = Recipes();
  // Pictures are independent: draw them on every core, keep the list's order.
  std::vector<ArtPiece> pieces(art.size());
  // The shared counter hands out indices. Each increment yields a different value, so no picture
  // is drawn twice and no two threads write the same element.
  std::atomic<size_t> next{0};
  auto work = [&] {
    // `pieces` already has its full size, so no write can move the vector under another thread.
    // Each thread stops at its first index past the end; with eight threads the counter finishes
    // eight above the size.
    for (size_t i = next++; i < art.size(); i = next++) pieces[i] = Draw(art[i]);
  };
  unsigned threads = platform::BackgroundWork::Workers(8);
  std::vector<std::thread> helpers;
  // Counting starts at 1 because the calling thread does a share as well; with one worker there
  // are no helpers and it draws everything. An exception leaving a helper would end the program,
  // so drawing functions must not throw.
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  // Helpers use this function's local variables by reference, so all must finish before it
  // returns.
  for (std::thread& helper : helpers) helper.join();
  return pieces;
}

}  // namespace content
