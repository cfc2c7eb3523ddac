#pragma once
// Draws a frame's commands with an SDL renderer, inside the letterboxed viewport: sprites as cached
// textures (uploaded again when a sprite's pixels change), rotated and nine-sliced quads, fills as
// triangles, text laid out with the real font metrics. The window and the screenshots both use it.
//
// Every frame is compared with the last one drawn (see render::DirtyRegion): an unchanged frame is
// not drawn at all, and on an output that keeps its pixels between frames (a window surface) only the
// changed areas are drawn again.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/sdl_text.h"
#include "platform/render/dirty_region.h"
#include "platform/render/draw_command.h"
#include "platform/render/letterbox.h"

namespace platform {

class SdlRenderer {
 public:
  // `fonts`: where the text's fonts are; null takes this platform's.
  explicit SdlRenderer(SDL_Renderer* renderer, std::unique_ptr<FontFiles> fonts = nullptr);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Draws the commands in the viewport of `box`, and answers the output rectangles drawn (none when
  // the frame equals the last one). With `areas` only the changed parts are drawn over the last frame;
  // otherwise a changed frame is drawn whole (output cleared first).
  const std::vector<SDL_Rect>& Draw(const std::vector<render::DrawCommand>& commands,
                                    const render::Letterbox& box, bool areas = false);
  // The next Draw draws the whole output (it was lost, resized or overdrawn).
  void Invalidate() {
    _dirty.Invalidate();
    _barsDrawn = false;
  }
  SdlText& Text() { return _text; }
  // For tests: turned pictures drawn by SDL each time instead of from the cached turned copies.
  void UseTurnedCopies(bool use) { _useTurned = use; }

 private:
  // A text command laid out: pieces relative to the box's top-left corner on screen.
  struct TextBlock {
    struct Piece {
      std::string text;
      int size = 0;
      bool rtl = false;
      SDL_Color color{};
      float dx = 0, dy = 0;
      int width = 0, height = 0;
    };
    std::vector<Piece> pieces;
    double angle = 0;
    float squeeze = 1;         // drawn width over laid-out width
    render::PixelRect bounds;  // relative to the corner
    int64_t lastUsed = 0;
  };
  struct Step {
    const render::DrawCommand* cmd = nullptr;
    const TextBlock* text = nullptr;
    float originX = 0, originY = 0;  // text: the box's corner on screen
    SDL_Rect clip{0, 0, 0, 0};
    bool clipped = false;
    render::PixelRect box;
  };
  struct Uploaded {
    SDL_Texture* texture = nullptr;
    uint32_t version = 0;
    bool opaque = false;
  };

  void Prepare(const std::vector<render::DrawCommand>& commands,
               std::vector<render::DirtyRegion::Step>& digests);
  const TextBlock* Layout(const render::DrawCommand& cmd, uint64_t key);
  // Clears `area` (unless the first step over it paints it all) and draws the steps over it.
  void DrawArea(const SDL_Rect& area);
  void DrawStep(const Step& step, const SDL_Rect* area);
  // The pixels a command surely paints opaque (an opaque picture copied straight); empty if none.
  render::PixelRect OpaqueCover(const render::DrawCommand& cmd);
  const Uploaded* TextureOf(const Sprite& sprite);
  // The software renderer scales with a temporary surface on every draw; a picture drawn at the
  // same size frame after frame is scaled once into a texture of that size instead.
  SDL_Texture* ScaledCopy(const Sprite& sprite, SDL_Texture* texture, const SDL_Rect& src, int width,
                          int height);
  // The software renderer turns a picture pixel by pixel on every draw (about 0.25 ms for the hint
  // marker); a turned copy is kept per angle step and size and then drawn as a plain blend. Answers
  // false where the copy would not land on the same pixels (near the output's top-left edge).
  bool DrawTurned(const Sprite& sprite, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                  double angle, int flip, SDL_Color color);
  // Runs `draw` with `target` as the render target, then restores the target, viewport and clip.
  void DrawInto(SDL_Texture* target, const std::function<void()>& draw);
  void DropUnused();
  void DrawQuads(const render::DrawCommand& cmd);
  void DrawTriangles(const render::DrawCommand& cmd);
  void DrawText(const Step& step);

  SDL_Renderer* _renderer;
  SdlText _text;
  std::unordered_map<uintptr_t, Uploaded> _textures;  // by Sprite::textureId
  struct Scaled {
    SDL_Texture* texture = nullptr;
    uint32_t version = 0;
    int64_t lastUsed = 0;
    size_t pixels = 0;
  };
  // A part of a picture at a size (and for a turned copy, the turn step and flip).
  struct CopyKey {
    uintptr_t textureId = 0;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0, width = 0, height = 0, step = 0, flip = 0;
    bool operator==(const CopyKey&) const = default;
  };
  struct CopyKeyHash {
    size_t operator()(const CopyKey& k) const;
  };
  std::unordered_map<CopyKey, Scaled, CopyKeyHash> _scaled;
  std::unordered_map<CopyKey, Scaled, CopyKeyHash> _turned;
  size_t _turnedPixels = 0;
  bool _useTurned = true;
  std::unordered_map<uint64_t, TextBlock> _blocks;
  size_t _scaledPixels = 0;
  bool _software = false;
  bool _barsDrawn = false;  // the bars beside the canvas are on the output (areas mode)
  int64_t _frame = 0;
  uintptr_t _nextId = 1;
  render::DirtyRegion _dirty;
  std::vector<Step> _steps;
  std::vector<SDL_Rect> _drawn;
  std::vector<SDL_Rect> _clips;
  std::vector<render::DirtyRegion::Step> _digests;
  SDL_Rect _viewport{0, 0, 0, 0};
};

}  // namespace platform
