/*
 * Sizes the main camera on creation and again when the window's pixels differ from the last ones
 * tried; if the fit gives nothing, the camera keeps its size.
 */
#include "game/data/widget.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"

void Widget::Awake() { Apply(); }

void Widget::Update(float) {
  auto& engine = platform::Engine::Instance();
  if (engine.ScreenWidth() != _width || engine.ScreenHeight() != _height) Apply();
}

void Widget::Apply() {
  auto& engine = platform::Engine::Instance();
  _width = engine.ScreenWidth();
  _height = engine.ScreenHeight();
  if (auto size = fit.Fit(_width, _height)) platform::Camera::Main().orthographicSize = *size;
}
