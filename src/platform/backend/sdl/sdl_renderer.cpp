#include "platform/backend/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/scene_draw_list.h"
#include "platform/render/text_box.h"

namespace platform {
namespace {

SDL_Color ToSdl(const Color& c) {
  return {Color::Byte(c.r), Color::Byte(c.g), Color::Byte(c.b), Color::Byte(c.a)};
}

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

SDL_Rect ToSdl(const render::PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// The whole pixels around [x0, x1] x [y0, y1], with a pixel to spare for filtering and rounding.
render::PixelRect Around(float x0, float y0, float x1, float y1) {
  if (!(x0 <= x1 && y0 <= y1)) return {};  // also NaN
  // Clamped before the casts below, since converting a float beyond the range of int is undefined.
  // Up to 2^24 a float still holds whole numbers exactly.
  constexpr float kLimit = 1 << 24;
  x0 = std::clamp(x0, -kLimit, kLimit), x1 = std::clamp(x1, -kLimit, kLimit);
  y0 = std::clamp(y0, -kLimit, kLimit), y1 = std::clamp(y1, -kLimit, kLimit);
  // From 10.3 to 20.6 the box runs from 10 - 2 = 8 to 21 + 2 = 23, so it is 15 wide.
  int l = static_cast<int>(std::floor(x0)) - 2, t = static_cast<int>(std::floor(y0)) - 2;
  int r = static_cast<int>(std::ceil(x1)) + 2, b = static_cast<int>(std::ceil(y1)) + 2;
  return {l, t, r - l, b - t};
}

// The pixels around a list of points (anything with x and y), with a pixel to spare.
template <typename Point>
render::PixelRect BoundsOf(const Point* points, size_t count) {
  // The first point seeds the minimum and maximum below, so an empty list has to leave here.
  if (count == 0) return {};
  float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (size_t i = 1; i < count; ++i) {
    x0 = std::min(x0, points[i].x), y0 = std::min(y0, points[i].y);
    x1 = std::max(x1, points[i].x), y1 = std::max(y1, points[i].y);
  }
  return Around(x0, y0, x1, y1);
}

// Triangles share one box around all their points, while quads are bounded one by one and joined.
// Prepare does not send text here; its box comes from the laid-out block.
render::PixelRect BoundsOf(const render::DrawCommand& cmd) {
  if (cmd.kind == render::DrawCommand::Kind::Triangles)
    return BoundsOf(cmd.triangles.data(), cmd.triangles.size());
  render::PixelRect box;
  for (const render::ScreenQuad& q : cmd.quads) box = box.Union(BoundsOf(q.corners, 4));
  return box;
}

// Folds the bit pattern of a float into a running hash, so even the smallest change of a value
// counts as a change. The shift brings high bits down, because a multiplication only carries
// upwards.
void Mix(uint64_t& h, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof(bits));
  h = (h ^ bits) * 0x100000001b3ull;
  h ^= h >> 29;
}

// About the whole pixels a quad lands on when it is drawn as a straight copy (upright, not flipped,
// not sheared). False otherwise.
bool StraightRect(const render::ScreenQuad& q, SDL_Rect& at) {
  const render::ScreenVertex &tl = q.corners[0], &tr = q.corners[1], &br = q.corners[2], &bl = q.corners[3];
  // The tolerance grows with the edge: a side 1000 pixels long may drift by 0.1 pixel and still
  // count as straight.
  if (std::abs(tr.y - tl.y) > 1e-4f * std::abs(tr.x - tl.x) ||
      std::abs(bl.x - tl.x) > 1e-4f * std::abs(bl.y - tl.y))
    return false;
  if (tr.x <= tl.x || bl.y <= tl.y || tl.u > tr.u || tl.v > bl.v) return false;
  // Rounds the edges, not the size, as the straight copy in DrawQuads does, so that the answer
  // matches the pixels written there.
  int x0 = static_cast<int>(std::lround(tl.x)), x1 = static_cast<int>(std::lround(br.x));
  int y0 = static_cast<int>(std::lround(tl.y)), y1 = static_cast<int>(std::lround(br.y));
  at = {x0, y0, x1 - x0, y1 - y0};
  return x1 > x0 && y1 > y0;
}

// Looks at the fourth byte of each pixel, its alpha. One pixel below 255 is enough to make the
// whole picture need blending.
bool Opaque(const std::vector<uint8_t>& rgba) {
  for (size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 255) return false;
  return true;
}

}  // namespace

constexpr size_t kMaxScaledPixels = 24u << 20;  // about 96 MB of scaled copies at most
constexpr int64_t kUnusedFrames = 120;          // caches drop what was not used for two seconds
constexpr size_t kMaxTurnedPixels = 3u << 20;   // about 12 MB of turned copies at most
constexpr int64_t kUnusedTurnFrames = 300;      // a slow turn comes back to an angle within 5 s
// Software drawing turns pictures by whole steps of this many degrees (a fast turn moves about 3
// degrees a frame), so that a turning picture meets its cached copies again.
constexpr double kTurnStep = 1.5;

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::unique_ptr<FontFiles> fonts)
    : _renderer(renderer), _text(renderer, std::move(fonts)) {
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
              (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

// The renderer must still exist here, because SDL destroys a renderer's textures along with it and
// these pointers would then be stale.
SdlRenderer::~SdlRenderer() {
  for (auto& [id, up] : _textures)
    if (up.texture) SDL_DestroyTexture(up.texture);
  for (auto& [key, scaled] : _scaled)
    if (scaled.texture) SDL_DestroyTexture(scaled.texture);
  for (auto& [key, turned] : _turned)
    if (turned.texture) SDL_DestroyTexture(turned.texture);
}

// Takes in each field that sets one copy apart from another, the turn step and the flip included,
// so the same picture at two angles gets two entries.
size_t SdlRenderer::CopyKeyHash::operator()(const CopyKey& k) const {
  uint64_t h = 0xcbf29ce484222325ull;
  for (int64_t v : {static_cast<int64_t>(k.textureId), int64_t{k.srcX}, int64_t{k.srcY}, int64_t{k.srcW},
                    int64_t{k.srcH}, int64_t{k.width}, int64_t{k.height}, int64_t{k.step}, int64_t{k.flip}})
    h = (h ^ static_cast<uint64_t>(v)) * 0x100000001b3ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

// Runs draw with target as the render target, cleared to transparent, then puts back the previous
// target, viewport and clip. The draw colour is not put back, which is why fills elsewhere set
// theirs just before.
void SdlRenderer::DrawInto(SDL_Texture* target, const std::function<void()>& draw) {
  SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
  SDL_Rect viewport, clip;
  SDL_RenderGetViewport(_renderer, &viewport);
  SDL_RenderGetClipRect(_renderer, &clip);
  bool clipped = SDL_RenderIsClipEnabled(_renderer);
  SDL_SetRenderTarget(_renderer, target);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
  SDL_RenderClear(_renderer);
  draw();
  SDL_SetRenderTarget(_renderer, previous);
  // Comes after the target is switched back, because SDL applies the viewport and the clip to
  // whatever target is current.
  SDL_RenderSetViewport(_renderer, &viewport);
  SDL_RenderSetClipRect(_renderer, clipped ? &clip : nullptr);
}

// Keeps the picture turned but untinted in a square texture, so later frames at the same angle
// need only a plain copy with the tint applied. DrawQuads has already rounded the size to whole
// pixels and the angle to a turn step. False means nothing was drawn and the caller must turn the
// picture itself.
bool SdlRenderer::DrawTurned(const Sprite& sprite, SDL_Texture* texture, const SDL_Rect& src,
                             const SDL_FRect& dst, double angle, int flip, SDL_Color color) {
  // The software renderer places a turned picture from its rectangle truncated to whole pixels and
  // the turn around its centre; drawn at a whole-pixel offset inside a square that holds any turn,
  // the copy gets the same pixels, and is then blended where the picture would have been.
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  // The diagonal is the widest a turned rectangle can get. For 30 x 40 it is 50, so the side is 54
  // and the picture sits at offsets 12 and 7 inside it.
  const int side = static_cast<int>(std::ceil(Length(static_cast<float>(w), static_cast<float>(h)))) + 4;
  const int ox = (side - w) / 2, oy = (side - h) / 2;
  const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
  SDL_Rect viewport;
  SDL_RenderGetViewport(_renderer, &viewport);
  // Off the top-left edge the renderer's truncation rounds the other way.
  if (dst.x < 0 || dst.y < 0 || x + viewport.x - ox < 0 || y + viewport.y - oy < 0) return false;
  // The angle is kept as a count of steps, so equal angles compare exactly: 45 degrees is step 30.
  // The sprite's version is left out, so new pixels replace the old copy instead of adding a
  // second one.
  const CopyKey key{sprite.textureId,
                    src.x,
                    src.y,
                    src.w,
                    src.h,
                    w,
                    h,
                    static_cast<int>(std::lround(angle / kTurnStep)),
                    flip};
  // Makes an empty entry when there is none, which is why the failure path below has to erase it
  // again.
  Scaled& copy = _turned[key];
  copy.lastUsed = _frame;
  if (!copy.texture || copy.version != sprite.version) {
    if (copy.texture) {
      SDL_DestroyTexture(copy.texture);
      // Taken off before the entry is overwritten, since afterwards the size of the old copy is no
      // longer known.
      _turnedPixels -= copy.pixels;
    }
    copy = {SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, side, side),
            sprite.version, _frame, static_cast<size_t>(side) * static_cast<size_t>(side)};
    if (!copy.texture) {
      // The new size has not been added to the total yet, so erasing the entry keeps the count
      // right. After this the reference copy is dangling and must not be used.
      _turned.erase(key);
      return false;
    }
    SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
    _turnedPixels += copy.pixels;
    // Without blending the turned pixels land as they are (colour and alpha) on the cleared copy.
    DrawInto(copy.texture, [&] {
      // Full colour and alpha here, because the tint goes onto the finished copy below; one copy
      // can then serve every tint.
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
      const SDL_FRect at{static_cast<float>(ox), static_cast<float>(oy), dst.w, dst.h};
      SDL_RenderCopyExF(_renderer, texture, &src, &at, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    });
  }
  SDL_SetTextureColorMod(copy.texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(copy.texture, color.a);
  // Moves the square back by the offset inside it: a picture at x 100 with offset 12 puts the
  // square at 88, and the picture lands on 100 again.
  const SDL_Rect at{x - ox, y - oy, side, side};
  SDL_RenderCopy(_renderer, copy.texture, nullptr, &at);
  return true;
}

// Gives a copy of one part of the sprite already at width x height, so the software renderer
// scales it once rather than each time it is drawn. The cache owns the texture. On nullptr the
// caller scales straight from the source.
SDL_Texture* SdlRenderer::ScaledCopy(const Sprite& sprite, SDL_Texture* texture, const SDL_Rect& src,
                                     int width, int height) {
  // The turn step and the flip keep their defaults, as only upright, unflipped pictures come this
  // way.
  const CopyKey key{sprite.textureId, src.x, src.y, src.w, src.h, width, height};
  Scaled& copy = _scaled[key];
  copy.lastUsed = _frame;
  // A changed version means the sprite has new pixels, so a copy of the right size can still be
  // out of date.
  if (copy.texture && copy.version == sprite.version) return copy.texture;
  if (copy.texture) {
    SDL_DestroyTexture(copy.texture);
    _scaledPixels -= copy.pixels;
  }
  copy = {SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height),
          sprite.version, _frame, static_cast<size_t>(width) * static_cast<size_t>(height)};
  if (!copy.texture) {
    // Leaves no entry without a texture behind, and the next draw of this picture tries again.
    _scaled.erase(key);
    return nullptr;
  }
  _scaledPixels += copy.pixels;
  // Scale once with the picture's own colours: no tint, no blending into the copy.
  DrawInto(copy.texture, [&] {
    // DrawQuads sets the tint on this texture once, before its loop over the quads, so the tint is
    // saved here and put back after the copy for the quads still to come.
    Uint8 r, g, b, a;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_Rect dst{0, 0, width, height};
    SDL_RenderCopy(_renderer, texture, &src, &dst);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
  });
  return copy.texture;
}

// Trims the caches by age and by size. The pixel total is read again for each entry, so dropping
// for size ends as soon as the total is back within its budget. Frames in which nothing was
// redrawn count towards the age as well. With the budget kept, a scaled copy last drawn in frame
// 100 goes at frame 240, the first multiple of 30 that is more than 120 later.
void SdlRenderer::DropUnused() {
  for (auto it = _scaled.begin(); it != _scaled.end();) {
    // Unused for a while, or over the budget and not drawn this frame.
    bool drop = _frame - it->second.lastUsed > kUnusedFrames ||
                (_scaledPixels > kMaxScaledPixels && it->second.lastUsed != _frame);
    if (drop) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      _scaledPixels -= it->second.pixels;
      it = _scaled.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = _turned.begin(); it != _turned.end();) {
    bool drop = _frame - it->second.lastUsed > kUnusedTurnFrames ||
                (_turnedPixels > kMaxTurnedPixels && it->second.lastUsed != _frame);
    if (drop) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      _turnedPixels -= it->second.pixels;
      it = _turned.erase(it);
    } else {
      ++it;
    }
  }
  // Text blocks hold strings, colours and offsets but no texture, so erasing the entry is enough.
  std::erase_if(_blocks, [&](const auto& entry) { return _frame - entry.second.lastUsed > kUnusedFrames; });
}

// Finds or uploads the texture of a sprite. It is made again when the sprite's version changes,
// and otherwise kept until the destructor. On nullptr the picture cannot be drawn.
const SdlRenderer::Uploaded* SdlRenderer::TextureOf(const Sprite& sprite) {
  // The conversion below reads width * height * 4 bytes, so a shorter buffer is turned away here;
  // 64 x 64 pixels need 16384 bytes.
  if (sprite.width <= 0 || sprite.height <= 0 ||
      sprite.pixels.size() < static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height) * 4) {
    return nullptr;
  }
  // Zero stands for a sprite that has no id yet. The id is written into the sprite itself, so
  // later frames find the same texture.
  if (sprite.textureId == 0) sprite.textureId = _nextId++;
  Uploaded& up = _textures[sprite.textureId];
  if (up.texture && up.version == sprite.version) return &up;
  if (up.texture) SDL_DestroyTexture(up.texture);
  // Stored as ARGB, the layout of window surfaces: the software blitters have fast paths for it.
  up.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, sprite.width,
                                 sprite.height);
  up.version = sprite.version;
  // The entry stays with a null texture, which fails the test above, so the next call tries to
  // make it again.
  if (!up.texture) {
    Log::Error("render: cannot make a texture for " + sprite.name + ": " + SDL_GetError());
    return nullptr;
  }
  std::vector<uint8_t> argb(sprite.pixels.size());
  // On little-endian machines ABGR8888 is the byte order red, green, blue, alpha in memory, the
  // order in which Opaque reads the sprite too.
  SDL_ConvertPixels(sprite.width, sprite.height, SDL_PIXELFORMAT_ABGR8888, sprite.pixels.data(),
                    sprite.width * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), sprite.width * 4);
  SDL_UpdateTexture(up.texture, nullptr, argb.data(), sprite.width * 4);
  SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
  // Scanned once per upload, so the drawing code can ask each frame without walking the pixels.
  up.opaque = Opaque(sprite.pixels);
  return &up;
}

const SdlRenderer::TextBlock* SdlRenderer::Layout(const render::DrawCommand& cmd, uint64_t key) {
  auto found = _blocks.find(key);
  if (found != _blocks.end()) {
    found->second.lastUsed = _frame;
    return &found->second;
  }
  const Affine2D& m = cmd.localToScreen;
  // Screen pixels per local unit, so text is rasterised at the size it shows (sharp on high DPI).
  float scale = Length(m.c, m.d);
  // Laid out at its height's scale and squeezed across to the width's (a card turning over).
  const float squeeze = scale > 1e-4f ? Length(m.a, m.b) / scale : 0.0f;
  if (scale <= 1e-4f || squeeze <= 1e-3f || !_text.Ready()) return nullptr;
  TextBlock& block = _blocks[key];
  block.lastUsed = _frame;
  block.angle = std::atan2(m.b, m.a) * 180.0 / M_PI;
  block.squeeze = squeeze;

  bool bold = cmd.bold;
  render::TextBox::Laid laid = render::TextBox::Layout(
      cmd, scale,
      [&](const std::string& s, int size, bool rtl) { return _text.Measure(s, size, bold, rtl); });
  const std::vector<render::PlacedText>& pieces = laid.text.pieces;
  // Without a box the text is centred on the node (as its alignment says) rather than hanging from it.
  float blockW = 0, blockH = 0;
  if (cmd.boxWidth <= 0) {
    for (const auto& p : pieces)
      blockW = std::max(blockW, p.x + p.width), blockH = std::max(blockH, p.y + p.height);
  }
  float offX = 0, offY = 0;
  if (cmd.boxWidth <= 0) {
    auto h = render::TextBox::Horizontal(cmd.alignment), v = render::TextBox::Vertical(cmd.alignment);
    offX = h == render::TextLayout::Align::Start    ? 0
           : h == render::TextLayout::Align::Center ? -blockW / 2
                                                    : -blockW;
    offY = v == render::TextLayout::Align::Start    ? 0
           : v == render::TextLayout::Align::Center ? -blockH / 2
                                                    : -blockH;
  }
  float ux = m.a / Length(m.a, m.b), uy = m.b / Length(m.a, m.b);  // screen direction of local x
  float vx = -uy, vy = ux;                                         // and of "down" in the text
  for (const render::PlacedText& p : pieces) {
    const SdlText::Line& line = _text.Render(p.text, p.size, bold, p.rtl);
    if (!line.texture) continue;
    float lx = (p.x + offX) * squeeze, ly = p.y + offY;
    TextBlock::Piece piece{p.text,
                           p.size,
                           p.rtl,
                           ToSdl(laid.runs[static_cast<size_t>(p.style)].color),
                           ux * lx + vx * ly,
                           uy * lx + vy * ly,
                           line.width,
                           line.height};
    float w = static_cast<float>(line.width) * squeeze, h = static_cast<float>(line.height);
    const Vec2 corners[4] = {{piece.dx, piece.dy},
                             {piece.dx + ux * w, piece.dy + uy * w},
                             {piece.dx + vx * h, piece.dy + vy * h},
                             {piece.dx + ux * w + vx * h, piece.dy + uy * w + vy * h}};
    block.bounds = block.bounds.Union(BoundsOf(corners, 4));
    block.pieces.push_back(std::move(piece));
  }
  return &block;
}

// Walks the commands in order, resolving nested clips, and fills _steps and digests side by side:
// entry i of one belongs to entry i of the other. Clip commands make no step themselves; they only
// shape the steps between them.
void SdlRenderer::Prepare(const std::vector<render::DrawCommand>& commands,
                          std::vector<render::DirtyRegion::Step>& digests) {
  _steps.clear();
  digests.clear();
  std::vector<SDL_Rect>& clips = _clips;
  clips.clear();
  for (const render::DrawCommand& cmd : commands) {
    switch (cmd.kind) {
      case render::DrawCommand::Kind::PushClip: {
        SDL_Rect r{static_cast<int>(std::floor(cmd.clipX)), static_cast<int>(std::floor(cmd.clipY)),
                   static_cast<int>(std::ceil(cmd.clipWidth)), static_cast<int>(std::ceil(cmd.clipHeight))};
        // A nested clip can only shrink the one around it. When the two do not meet, an empty
        // rectangle is still pushed, so the matching PopClip takes off the right entry.
        if (!clips.empty() && !SDL_IntersectRect(&r, &clips.back(), &r)) r = {0, 0, 0, 0};
        clips.push_back(r);
        continue;
      }
      case render::DrawCommand::Kind::PopClip:
        // A pop without a push is ignored.
        if (!clips.empty()) clips.pop_back();
        continue;
      default: break;
    }
    Step step;
    // Only the address is kept, so the command list must not change or go away before the drawing
    // is done.
    step.cmd = &cmd;
    uint64_t digest;
    if (cmd.kind == render::DrawCommand::Kind::Text) {
      // Laid out once for its text, style and the transform's turn and scale; moving it moves the block.
      const Affine2D& m = cmd.localToScreen;
      // This digest leaves the position out and finds the layout; the position is mixed in after
      // it, so a moved text still counts as changed and is repainted.
      uint64_t key = render::SceneDrawList::Digest(cmd, render::kDigestSeed, false);
      digest = key;
      Mix(digest, m.tx);
      Mix(digest, m.ty);
      step.text = Layout(cmd, key);
      if (!step.text) continue;
      // Boxed text starts from the top edge of its box, which is y plus height because local y
      // points up. With y -20 and height 40 that is 20. Text without a box starts from the node's
      // origin.
      Vec2 corner = m.Apply(cmd.boxWidth > 0 ? Vec2{cmd.boxX, cmd.boxY + cmd.boxHeight} : Vec2{0, 0});
      step.originX = corner.x, step.originY = corner.y;
      const render::PixelRect& b = step.text->bounds;
      // The bounds are whole pixels around an origin of zero, so the floor loses up to a pixel of
      // the real origin; the extra 1 in width and height makes up for it.
      int ox = static_cast<int>(std::floor(corner.x)), oy = static_cast<int>(std::floor(corner.y));
      step.box = b.Empty() ? render::PixelRect{} : render::PixelRect{b.x + ox, b.y + oy, b.w + 1, b.h + 1};
    } else {
      digest = render::SceneDrawList::Digest(cmd);
      step.box = BoundsOf(cmd);
    }
    if (!clips.empty()) {
      step.clipped = true;
      step.clip = clips.back();
      step.box = step.box.Intersect({step.clip.x, step.clip.y, step.clip.w, step.clip.h});
      // The clip is not part of the command, so it is mixed in here. Otherwise a clip that moves
      // over an unchanged picture would not cause a repaint.
      for (int v : {step.clip.x, step.clip.y, step.clip.w, step.clip.h}) Mix(digest, static_cast<float>(v));
    }
    // A step that shows nothing goes into neither list, which keeps the two aligned.
    if (step.box.Empty()) continue;
    _steps.push_back(step);
    digests.push_back({digest, step.box});
  }
}

const std::vector<SDL_Rect>& SdlRenderer::Draw(const std::vector<render::DrawCommand>& commands,
                                               const render::Letterbox& box, bool areas) {
  _drawn.clear();
  // A font came (or was given up): every text is laid out and drawn again with it.
  if (_text.Refresh()) {
    _blocks.clear();
    Invalidate();
  }
  const render::Viewport& v = box.View();
  SDL_Rect viewport{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width),
                    static_cast<int>(v.height)};
  // The letterbox moved: what is on the output no longer lines up.
  if (!SDL_RectEquals(&viewport, &_viewport)) Invalidate();
  _viewport = viewport;
  Prepare(commands, _digests);
  const auto& changed = _dirty.Update(_digests, viewport.w, viewport.h);
  if (!changed.empty()) {
    SDL_RenderSetViewport(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 18, 14, 40, 255);  // the bars beside the canvas, and under it
    if (!areas || _dirty.Full()) {
      // The bars beside the canvas, where the output does not keep them; the canvas itself is cleared
      // only where nothing opaque covers it. The bars are narrow columns, which the software fill
      // writes slowly (about 1 ms a frame at 1080 x 1920): kept, they are drawn once.
      if (!areas || !_barsDrawn) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(_renderer, &w, &h);
        const SDL_Rect bars[4] = {
            {0, 0, viewport.x, h},
            {viewport.x + viewport.w, 0, w - viewport.x - viewport.w, h},
            {viewport.x, 0, viewport.w, viewport.y},
            {viewport.x, viewport.y + viewport.h, viewport.w, h - viewport.y - viewport.h}};
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        for (const SDL_Rect& bar : bars)
          if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(_renderer, &bar);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        _drawn.push_back({0, 0, w, h});
        _barsDrawn = true;
      } else {
        _drawn.push_back(viewport);
      }
      SDL_RenderSetViewport(_renderer, &viewport);
      DrawArea({0, 0, viewport.w, viewport.h});
    } else {
      SDL_RenderSetViewport(_renderer, &viewport);
      for (const render::PixelRect& r : changed) {
        SDL_Rect area = ToSdl(r);
        DrawArea(area);
        _drawn.push_back({area.x + viewport.x, area.y + viewport.y, area.w, area.h});
      }
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
  }
  _text.EndFrame();
  ++_frame;
  if (_frame % 30 == 0 || _scaledPixels > kMaxScaledPixels || _turnedPixels > kMaxTurnedPixels) DropUnused();
  return _drawn;
}

// Repaints one area of the canvas from back to front. The background is filled first, except where
// the lowest step touching the area hides it completely, which saves the software renderer a fill.
void SdlRenderer::DrawArea(const SDL_Rect& area) {
  const render::PixelRect r{area.x, area.y, area.w, area.h};
  auto first = std::find_if(_steps.begin(), _steps.end(), [&](const Step& s) { return s.box.Overlaps(r); });
  // A clipped step does not count as a cover, because the clip may hide part of the picture that
  // OpaqueCover measures.
  if (first == _steps.end() || first->clipped || OpaqueCover(*first->cmd).Intersect(r) != r) {
    SDL_RenderSetClipRect(_renderer, &area);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 18, 14, 40, 255);
    SDL_RenderFillRect(_renderer, &area);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  }
  // Steps before first do not touch the area and are passed over. When none touches it, the loop
  // does nothing and the background stays.
  for (auto it = first; it != _steps.end(); ++it)
    if (it->box.Overlaps(r)) DrawStep(*it, &area);
}

// The part of the canvas that a command surely paints over with solid pixels, or an empty
// rectangle when that cannot be told. Only a single upright quad with an opaque picture and a
// full-alpha tint qualifies. One of 100 x 50 at (10, 10) covers 98 x 48 from (11, 11).
render::PixelRect SdlRenderer::OpaqueCover(const render::DrawCommand& cmd) {
  if (cmd.kind != render::DrawCommand::Kind::Quads || !cmd.sprite || cmd.quads.size() != 1 ||
      ToSdl(cmd.color).a != 255)
    return {};
  const Uploaded* up = TextureOf(*cmd.sprite);
  SDL_Rect at;
  if (!up || !up->opaque || !StraightRect(cmd.quads[0], at)) return {};
  return {at.x + 1, at.y + 1, at.w - 2, at.h - 2};  // a pixel in from each edge: rounding may differ there
}

// Clips to what the step's own clip and the repainted area have in common. Without the area,
// translucent pictures reaching beyond it would be blended a second time onto pixels that are not
// being repainted.
void SdlRenderer::DrawStep(const Step& step, const SDL_Rect* area) {
  SDL_Rect clip;
  if (step.clipped && area) {
    if (!SDL_IntersectRect(&step.clip, area, &clip)) return;
  } else if (step.clipped) {
    clip = step.clip;
  } else if (area) {
    clip = *area;
  }
  if (step.clipped || area) {
    if (clip.w <= 0 || clip.h <= 0) return;
    SDL_RenderSetClipRect(_renderer, &clip);
  } else {
    SDL_RenderSetClipRect(_renderer, nullptr);
  }
  switch (step.cmd->kind) {
    case render::DrawCommand::Kind::Quads: DrawQuads(*step.cmd); break;
    case render::DrawCommand::Kind::Triangles: DrawTriangles(*step.cmd); break;
    case render::DrawCommand::Kind::Text: DrawText(step); break;
    default: break;
  }
}

// Picks the cheapest way for each quad: triangles when it is sheared or mirrored, a fill when it
// has no picture, a whole-pixel copy when it is upright, and a turned copy otherwise.
void SdlRenderer::DrawQuads(const render::DrawCommand& cmd) {
  const Uploaded* up = cmd.sprite ? TextureOf(*cmd.sprite) : nullptr;
  // A picture that cannot be loaded is left out; going on without a texture would draw it as a
  // plain coloured rectangle.
  if (cmd.sprite && !up) return;
  SDL_Texture* texture = up ? up->texture : nullptr;
  SDL_Color c = ToSdl(cmd.color);
  if (texture) {
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  // An opaque picture copied straight onto the screen needs no blending.
  const SDL_BlendMode straight = up && up->opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  const float sw = cmd.sprite ? static_cast<float>(cmd.sprite->width) : 1.0f;
  const float sh = cmd.sprite ? static_cast<float>(cmd.sprite->height) : 1.0f;
  for (const render::ScreenQuad& q : cmd.quads) {
    const render::ScreenVertex &tl = q.corners[0], &tr = q.corners[1], &bl = q.corners[3];
    // Edge vectors along the picture's u and v; their lengths and angle decide how to draw.
    float ex = tr.x - tl.x, ey = tr.y - tl.y, fx = bl.x - tl.x, fy = bl.y - tl.y;
    float width = Length(ex, ey), height = Length(fx, fy);
    // Sides this short show nothing, and their direction would be too uncertain for the angle.
    if (width < 0.01f || height < 0.01f) continue;
    // Compares the cosine of the corner with 0.001, so edges within about 0.06 degrees of a right
    // angle pass at any size.
    bool square = std::abs(ex * fx + ey * fy) < 1e-3f * width * height;  // edges at right angles
    // The sign of the cross product tells the handedness: edges (10, 0) and (0, 10) give 100,
    // while (10, 0) and (0, -10) give -100 and count as mirrored.
    bool mirrored = ex * fy - ey * fx < 0;                               // u and v turned the other way round
    if (!square || mirrored) {
      // Sheared or mirrored by the transform: as two textured triangles.
      SDL_Vertex verts[4];
      for (int i = 0; i < 4; ++i) {
        // The tint travels in the vertices, because SDL_RenderGeometry ignores the colour and
        // alpha set on the texture.
        verts[i] = {{q.corners[i].x, q.corners[i].y}, c, {q.corners[i].u, q.corners[i].v}};
      }
      const int indices[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(_renderer, texture, verts, 4, indices, 6);
      continue;
    }
    // SDL takes the unturned rectangle and turns it about its centre, so it is rebuilt from the
    // middle of the diagonal. A 40 x 20 quad centred on (100, 100) gives a rectangle at (80, 90),
    // whatever its angle.
    float cx = (tl.x + q.corners[2].x) * 0.5f, cy = (tl.y + q.corners[2].y) * 0.5f;
    SDL_FRect dst{cx - width * 0.5f, cy - height * 0.5f, width, height};
    double angle = std::atan2(ey, ex) * 180.0 / M_PI;
    if (!texture) {
      SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
      // A rectangle fill cannot be turned, so a slanted one is drawn as two triangles.
      if (std::abs(angle) < 0.01) {
        SDL_RenderFillRectF(_renderer, &dst);
      } else {
        SDL_Vertex verts[4];
        for (int i = 0; i < 4; ++i) verts[i] = {{q.corners[i].x, q.corners[i].y}, c, {0, 0}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(_renderer, nullptr, verts, 4, indices, 6);
      }
      continue;
    }
    // Texture coordinates may run backwards (flipped sprites).
    float u0 = std::min(tl.u, tr.u), u1 = std::max(tl.u, tr.u), v0 = std::min(tl.v, bl.v),
          v1 = std::max(tl.v, bl.v);
    // Texture coordinates run from 0 to 1: u from 0.25 to 0.75 on a picture 128 wide takes 64
    // pixels from x 32. At least one pixel is taken, so a thin slice still has something to
    // stretch.
    SDL_Rect src{static_cast<int>(std::lround(u0 * sw)), static_cast<int>(std::lround(v0 * sh)),
                 std::max(1, static_cast<int>(std::lround((u1 - u0) * sw))),
                 std::max(1, static_cast<int>(std::lround((v1 - v0) * sh)))};
    // Taking the minimum and maximum above lost the direction of the coordinates; these flags give
    // it back.
    int flip = (tl.u > tr.u ? SDL_FLIP_HORIZONTAL : 0) | (tl.v > bl.v ? SDL_FLIP_VERTICAL : 0);
    if (std::abs(angle) < 0.01 && flip == 0) {
      // Whole pixels from rounded edges, so neighbouring pieces (nine-slices) meet without a seam.
      int x0 = static_cast<int>(std::lround(dst.x)), x1 = static_cast<int>(std::lround(dst.x + dst.w));
      int y0 = static_cast<int>(std::lround(dst.y)), y1 = static_cast<int>(std::lround(dst.y + dst.h));
      if (x1 <= x0 || y1 <= y0) continue;
      SDL_Rect at{x0, y0, x1 - x0, y1 - y0};
      SDL_Texture* scaled = nullptr;
      // At its own size the picture is copied directly, so a cached copy would only cost memory.
      if (_software && (at.w != src.w || at.h != src.h))
        scaled = ScaledCopy(*cmd.sprite, texture, src, at.w, at.h);
      if (scaled) {
        SDL_SetTextureColorMod(scaled, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(scaled, c.a);
        SDL_SetTextureBlendMode(scaled, straight);
        SDL_RenderCopy(_renderer, scaled, nullptr, &at);
      } else {
        // Blending is switched back on afterwards because later quads share the texture and may be
        // turned, with edges that need it.
        SDL_SetTextureBlendMode(texture, straight);
        SDL_RenderCopy(_renderer, texture, &src, &at);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      }
      continue;
    }
    if (_software) {
      // Whole pixels and whole turn steps, drawn the same way whether the copy is cached or not.
      const float qw = std::max(1.0f, std::round(dst.w)), qh = std::max(1.0f, std::round(dst.h));
      dst = {cx - qw * 0.5f, cy - qh * 0.5f, qw, qh};
      // An angle of 46 degrees becomes 46.5, so a picture is at most 0.75 degrees off its true
      // turn.
      angle = std::round(angle / kTurnStep) * kTurnStep;
      if (_useTurned && DrawTurned(*cmd.sprite, texture, src, dst, angle, flip, c)) continue;
    }
    SDL_RenderCopyExF(_renderer, texture, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

// Draws a plain list of corners, three to a triangle, without indices. The single tint of the
// command is repeated in each vertex.
void SdlRenderer::DrawTriangles(const render::DrawCommand& cmd) {
  const Uploaded* up = cmd.sprite ? TextureOf(*cmd.sprite) : nullptr;
  if (cmd.sprite && !up) return;
  SDL_Texture* texture = up ? up->texture : nullptr;
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  SDL_Color c = ToSdl(cmd.color);
  std::vector<SDL_Vertex> verts;
  verts.reserve(cmd.triangles.size());
  for (const render::ScreenVertex& v : cmd.triangles) verts.push_back({{v.x, v.y}, c, {v.u, v.v}});
  SDL_RenderGeometry(_renderer, texture, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

void SdlRenderer::DrawText(const Step& step) {
  const TextBlock& block = *step.text;
  for (const TextBlock::Piece& p : block.pieces) {
    const SdlText::Line& line = _text.Render(p.text, p.size, step.cmd->bold, p.rtl);
    if (!line.texture) continue;
    SDL_SetTextureColorMod(line.texture, p.color.r, p.color.g, p.color.b);
    SDL_SetTextureAlphaMod(line.texture, p.color.a);
    SDL_FRect dst{step.originX + p.dx, step.originY + p.dy, static_cast<float>(line.width) * block.squeeze,
                  static_cast<float>(line.height)};
    if (std::abs(block.angle) < 0.01) {
      SDL_RenderCopyF(_renderer, line.texture, nullptr, &dst);
    } else {
      SDL_FPoint pivot{0, 0};
      SDL_RenderCopyExF(_renderer, line.texture, nullptr, &dst, block.angle, &pivot, SDL_FLIP_NONE);
    }
  }
}

}  // namespace platform
