#include "platform/backend/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/render/text_box.h"

namespace platform {
namespace {

SDL_Color ToSdl(const Color& c) {
  return {Color::Byte(c.r), Color::Byte(c.g), Color::Byte(c.b), Color::Byte(c.a)};
}

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

}  // namespace

constexpr size_t kMaxScaledPixels = 24u << 20;  // about 96 MB of scaled copies at most

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer), _text(renderer) {
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
              (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, up] : _textures)
    if (up.texture) SDL_DestroyTexture(up.texture);
  for (auto& [key, scaled] : _scaled)
    if (scaled.texture) SDL_DestroyTexture(scaled.texture);
}

SDL_Texture* SdlRenderer::ScaledCopy(const Sprite& sprite, SDL_Texture* texture, const SDL_Rect& src, int width,
                                     int height) {
  std::string key = std::to_string(sprite.textureId) + ":" + std::to_string(src.x) + "," + std::to_string(src.y) + "," +
                    std::to_string(src.w) + "," + std::to_string(src.h) + ":" + std::to_string(width) + "x" +
                    std::to_string(height);
  Scaled& copy = _scaled[key];
  copy.lastUsed = _frame;
  if (copy.texture && copy.version == sprite.version) return copy.texture;
  if (copy.texture) {
    SDL_DestroyTexture(copy.texture);
    _scaledPixels -= copy.pixels;
  }
  copy = {SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height), sprite.version,
          _frame, static_cast<size_t>(width) * static_cast<size_t>(height)};
  if (!copy.texture) {
    _scaled.erase(key);
    return nullptr;
  }
  _scaledPixels += copy.pixels;
  // Scale once with the picture's own colours: no tint, no blending into the copy.
  SDL_Texture* target = SDL_GetRenderTarget(_renderer);
  SDL_Rect viewport, clip;
  SDL_RenderGetViewport(_renderer, &viewport);
  SDL_RenderGetClipRect(_renderer, &clip);
  bool clipped = SDL_RenderIsClipEnabled(_renderer);
  SDL_SetRenderTarget(_renderer, copy.texture);
  SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
  SDL_RenderClear(_renderer);
  Uint8 r, g, b, a;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_Rect dst{0, 0, width, height};
  SDL_RenderCopy(_renderer, texture, &src, &dst);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  SDL_SetRenderTarget(_renderer, target);
  SDL_RenderSetViewport(_renderer, &viewport);
  SDL_RenderSetClipRect(_renderer, clipped ? &clip : nullptr);
  return copy.texture;
}

void SdlRenderer::DropUnusedCopies() {
  for (auto it = _scaled.begin(); it != _scaled.end();) {
    // Unused for two seconds, or over the budget and not drawn this frame.
    bool drop = _frame - it->second.lastUsed > 120 || (_scaledPixels > kMaxScaledPixels && it->second.lastUsed != _frame);
    if (drop) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      _scaledPixels -= it->second.pixels;
      it = _scaled.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Texture* SdlRenderer::TextureOf(const Sprite& sprite) {
  if (sprite.width <= 0 || sprite.height <= 0 ||
      sprite.pixels.size() < static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height) * 4) {
    return nullptr;
  }
  if (sprite.textureId == 0) sprite.textureId = _nextId++;
  Uploaded& up = _textures[sprite.textureId];
  if (up.texture && up.version == sprite.version) return up.texture;
  if (up.texture) SDL_DestroyTexture(up.texture);
  up.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, sprite.width, sprite.height);
  up.version = sprite.version;
  if (!up.texture) {
    Log::Error("render: cannot make a texture for " + sprite.name + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(up.texture, nullptr, sprite.pixels.data(), sprite.width * 4);
  SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
  return up.texture;
}

void SdlRenderer::Draw(const std::vector<render::DrawCommand>& commands, const render::Letterbox& box) {
  SDL_RenderSetViewport(_renderer, nullptr);
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawColor(_renderer, 18, 14, 40, 255);  // the bars beside the canvas
  SDL_RenderClear(_renderer);
  const render::Viewport& v = box.View();
  _viewport = {static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width), static_cast<int>(v.height)};
  SDL_RenderSetViewport(_renderer, &_viewport);
  _clips.clear();
  for (const render::DrawCommand& cmd : commands) {
    switch (cmd.kind) {
      case render::DrawCommand::Kind::Quads: DrawQuads(cmd); break;
      case render::DrawCommand::Kind::Triangles: DrawTriangles(cmd); break;
      case render::DrawCommand::Kind::Text: DrawText(cmd); break;
      case render::DrawCommand::Kind::PushClip: {
        SDL_Rect r{static_cast<int>(std::floor(cmd.clipX)), static_cast<int>(std::floor(cmd.clipY)),
                   static_cast<int>(std::ceil(cmd.clipWidth)), static_cast<int>(std::ceil(cmd.clipHeight))};
        if (!_clips.empty()) SDL_IntersectRect(&r, &_clips.back(), &r);
        _clips.push_back(r);
        SetClip(_clips);
        break;
      }
      case render::DrawCommand::Kind::PopClip:
        if (!_clips.empty()) _clips.pop_back();
        SetClip(_clips);
        break;
    }
  }
  SDL_RenderSetClipRect(_renderer, nullptr);
  _text.EndFrame();
  ++_frame;
  if (_frame % 30 == 0 || _scaledPixels > kMaxScaledPixels) DropUnusedCopies();
}

void SdlRenderer::SetClip(const std::vector<SDL_Rect>& stack) {
  if (stack.empty()) SDL_RenderSetClipRect(_renderer, nullptr);
  else if (stack.back().w <= 0 || stack.back().h <= 0) {
    SDL_Rect none{0, 0, 1, 1};  // an empty clip: SDL would read an empty rectangle as "no clip"
    SDL_RenderSetClipRect(_renderer, &none);
  } else SDL_RenderSetClipRect(_renderer, &stack.back());
}

void SdlRenderer::DrawQuads(const render::DrawCommand& cmd) {
  SDL_Texture* texture = cmd.sprite ? TextureOf(*cmd.sprite) : nullptr;
  if (cmd.sprite && !texture) return;
  SDL_Color c = ToSdl(cmd.color);
  if (texture) {
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
  }
  const float sw = cmd.sprite ? static_cast<float>(cmd.sprite->width) : 1.0f;
  const float sh = cmd.sprite ? static_cast<float>(cmd.sprite->height) : 1.0f;
  for (const render::ScreenQuad& q : cmd.quads) {
    const render::ScreenVertex &tl = q.corners[0], &tr = q.corners[1], &bl = q.corners[3];
    // Edge vectors along the picture's u and v; their lengths and angle decide how to draw.
    float ex = tr.x - tl.x, ey = tr.y - tl.y, fx = bl.x - tl.x, fy = bl.y - tl.y;
    float width = Length(ex, ey), height = Length(fx, fy);
    if (width < 0.01f || height < 0.01f) continue;
    bool square = std::abs(ex * fx + ey * fy) < 1e-3f * width * height;  // edges at right angles
    bool mirrored = ex * fy - ey * fx < 0;  // u and v turned the other way round
    if (!square || mirrored) {
      // Sheared or mirrored by the transform: as two textured triangles.
      SDL_Vertex verts[4];
      for (int i = 0; i < 4; ++i) {
        verts[i] = {{q.corners[i].x, q.corners[i].y}, c, {q.corners[i].u, q.corners[i].v}};
      }
      const int indices[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(_renderer, texture, verts, 4, indices, 6);
      continue;
    }
    float cx = (tl.x + q.corners[2].x) * 0.5f, cy = (tl.y + q.corners[2].y) * 0.5f;
    SDL_FRect dst{cx - width * 0.5f, cy - height * 0.5f, width, height};
    double angle = std::atan2(ey, ex) * 180.0 / M_PI;
    if (!texture) {
      SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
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
    float u0 = std::min(tl.u, tr.u), u1 = std::max(tl.u, tr.u), v0 = std::min(tl.v, bl.v), v1 = std::max(tl.v, bl.v);
    SDL_Rect src{static_cast<int>(std::lround(u0 * sw)), static_cast<int>(std::lround(v0 * sh)),
                 std::max(1, static_cast<int>(std::lround((u1 - u0) * sw))),
                 std::max(1, static_cast<int>(std::lround((v1 - v0) * sh)))};
    int flip = (tl.u > tr.u ? SDL_FLIP_HORIZONTAL : 0) | (tl.v > bl.v ? SDL_FLIP_VERTICAL : 0);
    if (std::abs(angle) < 0.01 && flip == 0) {
      // Whole pixels from rounded edges, so neighbouring pieces (nine-slices) meet without a seam.
      int x0 = static_cast<int>(std::lround(dst.x)), x1 = static_cast<int>(std::lround(dst.x + dst.w));
      int y0 = static_cast<int>(std::lround(dst.y)), y1 = static_cast<int>(std::lround(dst.y + dst.h));
      if (x1 <= x0 || y1 <= y0) continue;
      SDL_Rect at{x0, y0, x1 - x0, y1 - y0};
      SDL_Texture* scaled = nullptr;
      if (_software && (at.w != src.w || at.h != src.h)) scaled = ScaledCopy(*cmd.sprite, texture, src, at.w, at.h);
      if (scaled) {
        SDL_SetTextureColorMod(scaled, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(scaled, c.a);
        SDL_RenderCopy(_renderer, scaled, nullptr, &at);
      } else {
        SDL_RenderCopy(_renderer, texture, &src, &at);
      }
      continue;
    }
    SDL_RenderCopyExF(_renderer, texture, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

void SdlRenderer::DrawTriangles(const render::DrawCommand& cmd) {
  SDL_Texture* texture = cmd.sprite ? TextureOf(*cmd.sprite) : nullptr;
  if (cmd.sprite && !texture) return;
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_Color c = ToSdl(cmd.color);
  std::vector<SDL_Vertex> verts;
  verts.reserve(cmd.triangles.size());
  for (const render::ScreenVertex& v : cmd.triangles) verts.push_back({{v.x, v.y}, c, {v.u, v.v}});
  SDL_RenderGeometry(_renderer, texture, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

void SdlRenderer::DrawText(const render::DrawCommand& cmd) {
  if (!_text.Ready()) return;
  const Affine2D& m = cmd.localToScreen;
  // Screen pixels per local unit, so text is rasterised at the size it shows (sharp on high DPI).
  float scale = Length(m.c, m.d);
  if (scale <= 1e-4f) return;
  double angle = std::atan2(m.b, m.a) * 180.0 / M_PI;

  bool bold = cmd.bold;
  render::TextBox::Laid laid = render::TextBox::Layout(cmd, scale, [&](const std::string& s, int size, bool rtl) {
    return _text.Measure(s, size, bold, rtl);
  });
  const std::vector<render::PlacedText>& pieces = laid.text.pieces;
  // Without a box the text is centred on the node (as its alignment says) rather than hanging from it.
  float blockW = 0, blockH = 0;
  if (cmd.boxWidth <= 0) {
    for (const auto& p : pieces) blockW = std::max(blockW, p.x + p.width), blockH = std::max(blockH, p.y + p.height);
  }
  // The box's top-left corner in local units; pieces are laid in screen pixels from there.
  Vec2 topLeft = cmd.boxWidth > 0 ? Vec2{cmd.boxX, cmd.boxY + cmd.boxHeight} : Vec2{0, 0};
  float offX = 0, offY = 0;
  if (cmd.boxWidth <= 0) {
    auto h = render::TextBox::Horizontal(cmd.alignment), v = render::TextBox::Vertical(cmd.alignment);
    offX = h == render::TextLayout::Align::Start ? 0 : h == render::TextLayout::Align::Center ? -blockW / 2 : -blockW;
    offY = v == render::TextLayout::Align::Start ? 0 : v == render::TextLayout::Align::Center ? -blockH / 2 : -blockH;
  }
  Vec2 origin = m.Apply(topLeft);
  float ux = m.a / Length(m.a, m.b), uy = m.b / Length(m.a, m.b);  // screen direction of local x
  float vx = -uy, vy = ux;                                          // and of "down" in the text
  for (const render::PlacedText& p : pieces) {
    const SdlText::Line& line = _text.Render(p.text, p.size, bold, p.rtl);
    if (!line.texture) continue;
    const Color& color = laid.runs[static_cast<size_t>(p.style)].color;
    SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(line.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(line.texture, c.a);
    float lx = p.x + offX, ly = p.y + offY;
    float px = origin.x + ux * lx + vx * ly, py = origin.y + uy * lx + vy * ly;
    SDL_FRect dst{px, py, static_cast<float>(line.width), static_cast<float>(line.height)};
    if (std::abs(angle) < 0.01) {
      SDL_RenderCopyF(_renderer, line.texture, nullptr, &dst);
    } else {
      SDL_FPoint pivot{0, 0};
      SDL_RenderCopyExF(_renderer, line.texture, nullptr, &dst, angle, &pivot, SDL_FLIP_NONE);
    }
  }
}

}  // namespace platform
