/*
 * Walks the node tree and writes a flat list of draw commands from back to front. Top nodes with
 * an enabled canvas are laid out and set aside; the others are searched for sprite renderers and
 * bursts, which are collected, sorted and drawn first. Each canvas is then drawn straight from its
 * tree, and open dropdown lists come last. Both walks hand the parent's world matrix down and
 * apply the camera matrix, so quads, triangles and clips end up in screen pixels, while a text
 * keeps its local box and carries its matrix. Digest folds such a list into one number for
 * comparing frames.
 */
#include "platform/render/scene_draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/engine/button.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/dropdown.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/particle_burst.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/resources.h"
#include "platform/engine/scroll_area.h"
#include "platform/engine/sorting_layers.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/text.h"
#include "platform/engine/text_input.h"
#include "platform/render/dropdown_art.h"
#include "platform/render/fill_geometry.h"

namespace platform::render {
namespace {

constexpr int kMaxDepth = 256;  // no scene is this deep; a bound keeps the walk finite regardless

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Nine pieces: corners keep their size, edges stretch one way, the middle both. Borders larger than
// the rectangle shrink in proportion.
void NineSlice(const Affine2D& m, const Sprite& s, Vec2 lo, Vec2 hi, std::vector<ScreenQuad>& out) {
  float w = hi.x - lo.x, h = hi.y - lo.y;
  float left = s.border[0], bottom = s.border[1], right = s.border[2], top = s.border[3];
  // Left and right borders of 20 each in a width of 30 give kx = 0.75: both shrink to 15, the
  // middle column has no width and the loop below skips it.
  float kx = left + right > w && left + right > 0 ? w / (left + right) : 1.0f;
  float ky = bottom + top > h && bottom + top > 0 ? h / (bottom + top) : 1.0f;
  const float xs[4] = {lo.x, lo.x + left * kx, hi.x - right * kx, hi.x};
  const float ys[4] = {hi.y, hi.y - top * ky, lo.y + bottom * ky, lo.y};  // top to bottom
  const float sw = static_cast<float>(s.width), sh = static_cast<float>(s.height);
  // The texture cuts use the unscaled borders, so a shrunk corner still shows its whole picture,
  // only smaller. v runs down from the top while local y runs up, hence top before bottom.
  const float us[4] = {0, left / sw, 1 - right / sw, 1};
  const float vs[4] = {0, top / sh, 1 - bottom / sh, 1};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] - xs[col] <= 0 || ys[row] - ys[row + 1] <= 0) continue;
      out.push_back(QuadOf(m, {xs[col], ys[row + 1]}, {xs[col + 1], ys[row]}, us[col], vs[row], us[col + 1],
                           vs[row + 1]));
    }
  }
}

// `m` followed by a mirror about the vertical line x = `centreX`: a picture or text laid out in a
// mirrored place is drawn the right way round in it.
Affine2D Unmirrored(const Affine2D& m, float centreX) { return m * Affine2D{-1, 0, 0, 1, 2 * centreX, 0}; }

// Centred alignments fall to the default, as a mirror leaves them where they are.
TextAlign MirroredAlign(TextAlign align) {
  switch (align) {
    case TextAlign::UpperLeft: return TextAlign::UpperRight;
    case TextAlign::UpperRight: return TextAlign::UpperLeft;
    case TextAlign::MiddleLeft: return TextAlign::MiddleRight;
    case TextAlign::MiddleRight: return TextAlign::MiddleLeft;
    case TextAlign::LowerLeft: return TextAlign::LowerRight;
    case TextAlign::LowerRight: return TextAlign::LowerLeft;
    default: return align;
  }
}

// A node without a rectangle is mirrored about its own origin, x = 0.
float CentreX(const Node* n) {
  Vec2 lo, hi;
  return SceneDrawList::UiRect(n, lo, hi) ? (lo.x + hi.x) * 0.5f : 0.0f;
}

bool Sliced(const Sprite* s) { return s && (s->border[0] + s->border[1] + s->border[2] + s->border[3]) > 0; }

// The sprite over [lo, hi]: nine-sliced when it has borders and is drawn at another size.
void Stretch(const Affine2D& m, const Sprite* s, Vec2 lo, Vec2 hi, std::vector<ScreenQuad>& out) {
  // Within half a unit of the sprite's own size the nine pieces would look like the whole, so one
  // quad does. A missing sprite also ends up as one plain quad.
  bool resized = s && (std::abs(hi.x - lo.x - s->width) > 0.5f || std::abs(hi.y - lo.y - s->height) > 0.5f);
  if (Sliced(s) && resized)
    NineSlice(m, *s, lo, hi, out);
  else
    out.push_back(QuadOf(m, lo, hi, 0, 0, 1, 1));
}

// Holds the state of one build. Run moves the finished list out, so a Builder serves for a single
// frame.
class Builder {
 public:
  explicit Builder(double realTime) : _realTime(realTime), _worldToScreen(SceneDrawList::WorldToScreen()) {
    _dot = Resources::HasSprite("particle") ? Resources::Sprite("particle") : nullptr;
  }

  std::vector<DrawCommand> Run() {
    // About as many commands as last frame: no regrowing the list on the way.
    static thread_local size_t lastCount = 0;
    _out.reserve(lastCount + 16);
    std::vector<Node*> canvases;
    // Only a canvas on a top node starts a UI tree. A top node whose canvas is disabled goes to
    // the world walk, which looks for sprite renderers and bursts alone, so its images and texts
    // are not drawn.
    for (Node* top : Engine::Instance().SceneRoot()->Children()) {
      if (!Visible(top)) continue;
      if (auto* canvas = top->GetComponent<Canvas>(); canvas && canvas->Enabled()) {
        // All canvases are laid out in this pass, before the first of them is drawn.
        canvas->Layout();
        canvases.push_back(top);
      } else {
        CollectWorld(top, 0, Affine2D::Identity());
      }
    }
    // The sort must be stable: items of equal layer and order keep the tree order in which they
    // were collected. Layer wins over order, so layer 0 with order 5 is drawn before layer 1 with
    // order 0.
    std::stable_sort(_world.begin(), _world.end(), [](const WorldItem& a, const WorldItem& b) {
      return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    for (const WorldItem& item : _world) {
      if (item.sprite) DrawSpriteRenderer(*item.sprite, item.toScreen);
      if (item.burst) DrawBurst(*item.burst, item.toScreen);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Node* a, Node* b) { return a->sortingOrder < b->sortingOrder; });
    for (Node* canvas : canvases) DrawUi(canvas, 0, Affine2D::Identity());
    // By now every clip has been popped, so a list may reach beyond the scroll area its dropdown
    // sits in.
    for (const auto& [open, m] : _openDropdowns) DropdownArt::List(*open, m, _out);
    lastCount = _out.size();
    return std::move(_out);
  }

 private:
  // One thing to draw in the world: exactly one of sprite and burst is set. A node that has both
  // yields two items, the sprite first, so its burst lies on top.
  struct WorldItem {
    int layer, order;
    SpriteRenderer* sprite;
    ParticleBurst* burst;
    Affine2D toScreen;
  };

  static bool Visible(const Node* n) { return n->ActiveInHierarchy() && !n->IsDestroying(); }

  // `parent`: the parent's world matrix, so that each node's is one product rather than a walk up.
  void CollectWorld(Node* n, int depth, const Affine2D& parent) {
    // An invisible node hides its whole subtree, since the walk stops here.
    if (!Visible(n) || depth > kMaxDepth) return;
    const Affine2D world = parent * n->LocalMatrix();
    auto* sr = n->GetComponent<SpriteRenderer>();
    auto* burst = n->GetComponent<ParticleBurst>();
    bool drawn = sr && sr->Enabled() && sr->sprite, playing = burst && burst->Enabled() && burst->IsPlaying();
    if (drawn || playing) {
      int layer = SortingLayers::IndexOf(n->sortingLayer);
      Affine2D m = _worldToScreen * world;
      if (drawn) _world.push_back({layer, n->sortingOrder, sr, nullptr, m});
      if (playing) _world.push_back({layer, n->sortingOrder, nullptr, burst, m});
    }
    for (Node* child : n->Children()) CollectWorld(child, depth + 1, world);
  }

  void DrawSpriteRenderer(const SpriteRenderer& sr, const Affine2D& m) {
    if (sr.color.a <= 0) return;
    const Sprite& s = *sr.sprite;
    Vec2 size = s.WorldSize();
    // The pivot is a fraction of the size and lands on the node's origin: pivot (0.5, 0) with size
    // 2 x 4 gives a rectangle from (-1, 0) to (1, 4).
    Vec2 lo{-s.pivot.x * size.x, -s.pivot.y * size.y};
    Vec2 hi = lo + size;
    // A flip swaps the texture's ends and leaves the rectangle alone, so the sprite turns over in
    // place even when its pivot is off centre.
    float u0 = sr.flipX ? 1.0f : 0.0f, v0 = sr.flipY ? 1.0f : 0.0f;
    DrawCommand cmd;
    cmd.sprite = &s;
    cmd.color = sr.color;
    cmd.quads.push_back(QuadOf(m, lo, hi, u0, v0, 1 - u0, 1 - v0));
    _out.push_back(std::move(cmd));
  }

  void DrawBurst(const ParticleBurst& burst, const Affine2D& m) {
    DrawCommand cmd;
    cmd.sprite = burst.sprite ? burst.sprite : _dot;
    cmd.color = Color::White();
    for (int i = 0; i < burst.count; ++i) {
      ParticleBurst::Particle p = burst.ParticleAt(i);
      if (!p.alive || p.size <= 0 || p.color.a <= 0) continue;
      Vec2 half{p.size * 0.5f, p.size * 0.5f};
      ScreenQuad q = QuadOf(m, p.position - half, p.position + half, 0, 0, 1, 1);
      // Particles differ in colour: each gets its own command only when the colour changes.
      if (!cmd.quads.empty() && !(cmd.color == p.color)) {
        // Copied, not moved, because cmd goes on with the same sprite for the next colour.
        // Particles are never regrouped by colour, as that would change which one lies on top.
        _out.push_back(cmd);
        cmd.quads.clear();
      }
      cmd.color = p.color;
      cmd.quads.push_back(q);
    }
    if (!cmd.quads.empty()) _out.push_back(std::move(cmd));
  }

  void DrawUi(Node* n, int depth, const Affine2D& parent) {
    if (!Visible(n) || depth > kMaxDepth) return;
    const Affine2D world = parent * n->LocalMatrix();
    // The mirror test below uses the world matrix, not this one: the camera matrix flips y, which
    // turns the determinant's sign, so here an ordinary node would look mirrored.
    const Affine2D m = _worldToScreen * world;
    // Inside a mirrored layout each element keeps its own reading order: it is drawn unmirrored in
    // its mirrored place. A bar's fill is the exception: it grows from the reading side.
    const bool mirrored = world.Determinant() < 0;
    // Mirroring about the rectangle's own centre maps the rectangle onto itself: between x = 10
    // and 90 the centre is 50, and 10 goes to 2 * 50 - 10 = 90. Only the content turns round, not
    // the place.
    const Affine2D upright = mirrored ? Unmirrored(m, CentreX(n)) : m;
    if (auto* image = n->GetComponent<Image>(); image && image->Enabled())
      DrawImage(*image, mirrored && image->fillMethod == FillMethod::None ? upright : m);
    // An enabled input draws the node's text itself and uses the Text component only for style, so
    // the two never both draw.
    auto* input = n->GetComponent<TextInput>();
    auto* text = n->GetComponent<Text>();
    if (input && input->Enabled())
      DrawInput(*input, text, upright, mirrored);
    else if (text && text->Enabled())
      DrawText(text->text, text, upright, n, mirrored);
    if (auto* dropdown = n->GetComponent<Dropdown>(); dropdown && dropdown->Enabled()) {
      bool pictured = n->GetComponent<Image>() != nullptr;
      DropdownArt::Box(*dropdown, upright, !pictured, !text && !HasTextChild(n), _out);
      // Only noted here and drawn after all canvases; drawn now, the list would be covered by
      // later nodes.
      if (dropdown->IsExpanded()) _openDropdowns.emplace_back(dropdown, upright);
    }
    if (auto* burst = n->GetComponent<ParticleBurst>(); burst && burst->Enabled() && burst->IsPlaying())
      DrawBurst(*burst, m);

    // The clip starts after the node's own picture and text, so it limits the children only. It
    // needs a RectSize, because UiRect alone would fall back to the sprite's size. Every push must
    // be matched by the pop after the loop.
    auto* scroll = n->GetComponent<ScrollArea>();
    Vec2 lo, hi;
    // A disabled (frozen) scroll area still shows only its view.
    bool clips = scroll && n->GetComponent<RectSize>() && SceneDrawList::UiRect(n, lo, hi);
    if (clips) PushClip(m, lo, hi);
    for (Node* child : n->Children()) DrawUi(child, depth + 1, world);
    if (clips) PopClip();
  }

  static bool HasTextChild(const Node* n) {
    for (Node* child : n->Children())
      if (child->GetComponent<Text>()) return true;
    return false;
  }

  // Disabled wins over pressed, and a disabled Button component counts as not interactable. White
  // leaves the image's colour as it is when multiplied.
  static Color ButtonTint(const Node* n) {
    auto* button = n->GetComponent<Button>();
    if (!button || !button->transition) return Color::White();
    if (!button->interactable || !button->Enabled()) return button->disabledColor;
    if (button->IsPressed()) return button->pressedColor;
    return Color::White();
  }

  void DrawImage(const Image& image, const Affine2D& m) {
    Vec2 lo, hi;
    if (!SceneDrawList::UiRect(image.node(), lo, hi)) return;
    Color color = Multiply(image.color, ButtonTint(image.node()));
    if (color.a <= 0) return;
    // The sprite may be null when the node has a RectSize; the command then carries the colour
    // alone.
    const Sprite* s = image.sprite;
    if (s && image.preserveAspect && s->width > 0 && s->height > 0) {
      Vec2 size = hi - lo;
      // The smaller ratio fits the whole picture in: a 50 x 50 sprite in 200 x 100 gets k = min(4,
      // 2) = 2 and is drawn 100 x 100 in the middle.
      float k = std::min(size.x / static_cast<float>(s->width), size.y / static_cast<float>(s->height));
      Vec2 used{s->width * k, s->height * k};
      Vec2 centre = (lo + hi) * 0.5f;
      lo = centre - used * 0.5f;
      hi = centre + used * 0.5f;
    }
    DrawCommand cmd;
    cmd.sprite = s;
    cmd.color = color;
    switch (image.fillMethod) {
      case FillMethod::None: Stretch(m, s, lo, hi, cmd.quads); break;
      case FillMethod::Horizontal:
      case FillMethod::Vertical: {
        auto part = image.fillMethod == FillMethod::Horizontal
                        ? FillGeometry::Horizontal(image.fillAmount, image.fillOrigin == 1)
                        : FillGeometry::Vertical(image.fillAmount, image.fillOrigin == 1);
        if (part.empty()) return;
        // The two triangles of the part span its u/v box.
        float u0 = part[0].u, v0 = part[0].v, u1 = part[2].u, v1 = part[2].v;
        Vec2 size = hi - lo;
        // v counts down from the top edge, so the larger v1 gives the lower y. A part with u from
        // 0 to 0.25 in a rectangle 200 wide covers its first 50 units.
        Vec2 partLo{lo.x + u0 * size.x, hi.y - v1 * size.y}, partHi{lo.x + u1 * size.x, hi.y - v0 * size.y};
        if (Sliced(s)) {
          // A sliced bar keeps its rounded ends: the part is a shorter bar.
          NineSlice(m, *s, partLo, partHi, cmd.quads);
        } else {
          // Position and texture are cut by the same fractions, so a plain bar is uncovered as it
          // fills, not squeezed.
          cmd.quads.push_back(QuadOf(m, partLo, partHi, u0, v0, u1, v1));
        }
        break;
      }
      case FillMethod::Radial360: {
        cmd.kind = DrawCommand::Kind::Triangles;
        Vec2 size = hi - lo;
        for (const UvPoint& p :
             FillGeometry::Radial(image.fillAmount, FillGeometry::Origin::Top, image.fillClockwise)) {
          // Each point's u/v serves twice, as its place in the rectangle and as its texture
          // coordinate, so the picture stays still while the sector grows.
          Vec2 screen = m.Apply({lo.x + p.u * size.x, hi.y - p.v * size.y});
          cmd.triangles.push_back({screen.x, screen.y, p.u, p.v});
        }
        if (cmd.triangles.empty()) return;
        break;
      }
    }
    _out.push_back(std::move(cmd));
  }

  // Style may be null, as for an input on a node without a Text; the command then keeps its
  // default size and alignment and gets a fixed colour.
  void DrawText(const std::string& content, const Text* style, const Affine2D& m, const Node* n,
                bool mirrored) {
    if (content.empty()) return;
    if (style && style->color.a <= 0) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.text = content;
    cmd.style = style;
    if (style) {
      cmd.color = style->color;
      cmd.fontSize = style->fontSize;
      // The upright matrix has undone the mirror, so a left-aligned text would stay at the left;
      // swapping the sides puts it at the right, where the mirrored layout wants it.
      cmd.alignment = mirrored ? MirroredAlign(style->alignment) : style->alignment;
      cmd.alignmentBySide = mirrored;
      cmd.bold = style->bold;
      cmd.wrap = style->wrap;
      cmd.lineSpacing = style->lineSpacing;
    } else {
      cmd.color = Color::Hex(0x3A2E6E);
    }
    cmd.localToScreen = m;
    if (auto* rect = n->GetComponent<RectSize>()) {
      cmd.boxX = rect->Min().x, cmd.boxY = rect->Min().y, cmd.boxWidth = rect->width,
      cmd.boxHeight = rect->height;
    }
    _out.push_back(std::move(cmd));
  }

  void DrawInput(const TextInput& input, const Text* style, const Affine2D& m, bool mirrored) {
    std::string shown = input.DisplayText();
    bool placeholder = shown.empty() && !input.IsFocused();
    if (placeholder) shown = input.placeholder;
    // A blinking caret while the field is focused.
    if (input.IsFocused() && std::fmod(_realTime, 1.0) < 0.5) shown += "|";
    // DrawText adds nothing for an empty placeholder or a fully transparent style. Without the
    // size check the fade would then hit the command of another element.
    size_t before = _out.size();
    DrawText(shown, style, m, input.node(), mirrored);
    if (placeholder && _out.size() > before) _out.back().color.a *= 0.45f;
  }

  // Clips are upright boxes, so a turned area lets through more than its rectangle: a 100 x 100
  // square turned by 45 degrees clips to about 141 x 141.
  void PushClip(const Affine2D& m, Vec2 lo, Vec2 hi) {
    // The screen box around the (possibly turned) rectangle.
    Vec2 corners[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Vec2& c : corners)
      x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::PushClip;
    cmd.clipX = x0, cmd.clipY = y0, cmd.clipWidth = x1 - x0, cmd.clipHeight = y1 - y0;
    _out.push_back(std::move(cmd));
  }

  void PopClip() {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::PopClip;
    _out.push_back(std::move(cmd));
  }

  double _realTime;
  Affine2D _worldToScreen;
  // Stands in for bursts without a sprite of their own; null when no "particle" sprite is
  // registered.
  const Sprite* _dot = nullptr;
  std::vector<WorldItem> _world;
  std::vector<std::pair<Dropdown*, Affine2D>> _openDropdowns;
  std::vector<DrawCommand> _out;
};

// FNV-1a over 8-byte words (a shift brings the high bits down), then the bytes left over.
void Mix(uint64_t& h, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t i = 0;
  // memcpy reads the word without needing aligned data. Thirteen bytes make one word here and five
  // single steps below.
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    h = (h ^ word) * 0x100000001b3ull;
    h ^= h >> 29;
  }
  for (; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
}

// Hashes the raw bytes of the value, so T must have no padding and own no outside storage. A
// string therefore goes through Mix with its characters.
template <typename T>
void MixValue(uint64_t& h, const T& v) {
  Mix(h, &v, sizeof(v));  // NOLINT(bugprone-sizeof-expression): a pointer is mixed in by its value
}

}  // namespace

std::vector<DrawCommand> SceneDrawList::Build(double realTime) { return Builder(realTime).Run(); }

Affine2D SceneDrawList::WorldToScreen() {
  Engine& engine = Engine::Instance();
  const Camera& cam = engine.MainCamera();
  float k = cam.WorldUnitsPerPixel();
  // Without a usable zoom every point collapses to (0, 0), which avoids dividing by zero.
  if (k <= 0 || !std::isfinite(k)) return Affine2D{0, 0, 0, 0, 0, 0};
  Affine2D m;
  // World y runs up and screen y down, hence the negative d. The camera's position lands in the
  // middle of the screen: with k = 0.01, camera x = 2 and a width of 1000, world x = 2 gives 200 -
  // 200 + 500 = 500, and x = 3 gives 600.
  m.a = 1 / k;
  m.d = -1 / k;
  m.tx = -cam.position.x / k + engine.ScreenWidth() * 0.5f;
  m.ty = cam.position.y / k + engine.ScreenHeight() * 0.5f;
  return m;
}

// RectSize comes first; without one, an image's sprite gives a rectangle of its size centred on
// the origin, 80 x 40 becoming (-40, -20) to (40, 20). On false, lo and hi are left untouched.
bool SceneDrawList::UiRect(const Node* node, Vec2& lo, Vec2& hi) {
  if (auto* rect = node->GetComponent<RectSize>()) {
    lo = rect->Min();
    hi = rect->Max();
    return true;
  }
  if (auto* image = node->GetComponent<Image>(); image && image->sprite) {
    lo = {-image->sprite->width * 0.5f, -image->sprite->height * 0.5f};
    hi = {image->sprite->width * 0.5f, image->sprite->height * 0.5f};
    return true;
  }
  return false;
}

uint64_t SceneDrawList::Digest(const std::vector<DrawCommand>& commands) {
  uint64_t h = kDigestSeed;
  // Each digest seeds the next, so the order of the commands counts too. An empty list gives
  // kDigestSeed.
  for (const DrawCommand& c : commands) h = Digest(c, h);
  return h;
}

// A new DrawCommand field that affects the picture must be mixed in here, or frames that differ
// only in it get equal digests. The sprite's address goes in, so digests compare only within one
// run of the program.
uint64_t SceneDrawList::Digest(const DrawCommand& c, uint64_t seed, bool placed) {
  uint64_t h = seed;
  MixValue(h, c.kind);
  MixValue(h, reinterpret_cast<uintptr_t>(c.sprite));  // the sprite by identity
  if (c.sprite) MixValue(h, c.sprite->version);
  MixValue(h, c.color);
  if (!c.quads.empty()) Mix(h, c.quads.data(), c.quads.size() * sizeof(ScreenQuad));
  if (!c.triangles.empty()) Mix(h, c.triangles.data(), c.triangles.size() * sizeof(ScreenVertex));
  if (c.kind == DrawCommand::Kind::Text) {
    // The length goes in first, so characters cannot be mistaken for the fields that follow.
    MixValue(h, c.text.size());
    Mix(h, c.text.data(), c.text.size());
    MixValue(h, c.fontSize);
    MixValue(h, c.alignment);
    MixValue(h, c.alignmentBySide);
    MixValue(h, c.bold);
    MixValue(h, c.wrap);
    MixValue(h, c.lineSpacing);
    const Affine2D& m = c.localToScreen;
    for (float v : {m.a, m.b, m.c, m.d}) MixValue(h, v);
    // Only a text can leave its place out; quads and triangles already hold screen positions.
    // Unplaced, a text whose tx goes from 10 to 50 keeps its digest.
    if (placed) {
      MixValue(h, m.tx);
      MixValue(h, m.ty);
    }
    MixValue(h, c.boxX);
    MixValue(h, c.boxY);
    MixValue(h, c.boxWidth);
    MixValue(h, c.boxHeight);
  }
  if (c.kind == DrawCommand::Kind::PushClip) {
    MixValue(h, c.clipX);
    MixValue(h, c.clipY);
    MixValue(h, c.clipWidth);
    MixValue(h, c.clipHeight);
  }
  return h;
}

}  // namespace platform::render
