#pragma once
// SDL's mouse, touch, text and key events as the engine's pointer events, in the engine's screen
// pixels: window points are scaled to output pixels (high DPI), then the letterbox bars are taken
// off, so a press lands on what the renderer drew there.
#include <SDL.h>

#include "platform/engine/vec2.h"
#include "platform/render/letterbox.h"

namespace platform {

class SdlInput {
 public:
  // `pixelsPerPointX/Y`: output pixels per window point; `outputW/H`: the output in pixels.
  void SetMapping(const render::Letterbox& box, float pixelsPerPointX, float pixelsPerPointY, float outputW,
                  float outputH);
  void Handle(const SDL_Event& event);
  // A scripted press or release at a point of the design canvas.
  void PressDesign(float designX, float designY, bool down);

  // Window point -> engine screen pixel.
  Vec2 FromWindow(float x, float y) const;
  // Finger position (0..1 of the window) -> engine screen pixel.
  Vec2 FromFinger(float x, float y) const;

 private:
  render::Letterbox _box;
  float _ppx = 1, _ppy = 1, _outputW = 0, _outputH = 0;
  bool _mouseDown = false;
};

}  // namespace platform
