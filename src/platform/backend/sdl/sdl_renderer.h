#pragma once
// Draws a frame's commands with an SDL renderer, inside the letterboxed viewport: sprites as cached
// textures (uploaded again when a sprite's pixels change), rotated and nine-sliced quads, fills as
// triangles, text laid out with the real font metrics. The window and the screenshots both use it.
#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/sdl_text.h"
#include "platform/render/draw_command.h"
#include "platform/render/letterbox.h"

namespace platform {

class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears the whole output, draws the commands in the viewport of `box`.
  void Draw(const std::vector<render::DrawCommand>& commands, const render::Letterbox& box);
  SdlText& Text() { return _text; }

 private:
  SDL_Texture* TextureOf(const Sprite& sprite);
  // The software renderer scales with a temporary surface on every draw; a picture drawn at the
  // same size frame after frame is scaled once into a texture of that size instead.
  SDL_Texture* ScaledCopy(const Sprite& sprite, SDL_Texture* texture, const SDL_Rect& src, int width, int height);
  void DropUnusedCopies();
  void DrawQuads(const render::DrawCommand& cmd);
  void DrawTriangles(const render::DrawCommand& cmd);
  void DrawText(const render::DrawCommand& cmd);
  void SetClip(const std::vector<SDL_Rect>& stack);

  SDL_Renderer* _renderer;
  SdlText _text;
  struct Uploaded {
    SDL_Texture* texture = nullptr;
    uint32_t version = 0;
  };
  std::unordered_map<uintptr_t, Uploaded> _textures;  // by Sprite::textureId
  struct Scaled {
    SDL_Texture* texture = nullptr;
    uint32_t version = 0;
    int64_t lastUsed = 0;
    size_t pixels = 0;
  };
  std::unordered_map<std::string, Scaled> _scaled;
  size_t _scaledPixels = 0;
  bool _software = false;
  int64_t _frame = 0;
  uintptr_t _nextId = 1;
  SDL_Rect _viewport{0, 0, 0, 0};
  std::vector<SDL_Rect> _clips;
};

}  // namespace platform
