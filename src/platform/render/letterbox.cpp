/*
 * Fits a design canvas into an output of another shape and maps points between them. The
 * constructor settles the scale, canvas height and view rectangle, which the other methods only
 * read. A taller output first extends the canvas, up to kMaxGrowth times its height, before bars
 * appear above and below.
 */
#include "platform/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

Letterbox::Letterbox(float outputWidth, float outputHeight, float designWidth, float designHeight)
    : _designWidth(designWidth > 0 ? designWidth : kDesignWidth),
      _designHeight(designHeight > 0 ? designHeight : kDesignHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return;
  _outputHeight = outputHeight;
  // A 1000 x 1500 design on a 500 x 1000 output gives 2000; if the growth limit allows it, the
  // scale is 0.5 and no bars remain.
  const float tallHeight = _designWidth * outputHeight / outputWidth;
  if (tallHeight > _designHeight) _designHeight = std::min(tallHeight, _designHeight * kMaxGrowth);
  _scale = std::min(outputWidth / _designWidth, outputHeight / _designHeight);
  // Whole pixels, so the canvas edge is sharp and the engine's screen size is an integer.
  _view.width = std::min(outputWidth, std::round(_designWidth * _scale));
  // Rounding can exceed a fractional output: 100.6 becomes 101, and the min stops the offset below
  // from turning negative.
  _view.height = std::min(outputHeight, std::round(_designHeight * _scale));
  _view.x = std::floor((outputWidth - _view.width) * 0.5f);
  _view.y = std::floor((outputHeight - _view.height) * 0.5f);
}

void Letterbox::ToDesign(float outX, float outY, float& designX, float& designY) const {
  // Without a scale the canvas centre is answered, avoiding a division by zero.
  if (_scale <= 0) {
    designX = _designWidth * 0.5f;
    designY = _designHeight * 0.5f;
    return;
  }
  designX = (outX - _view.x) / _scale;
  designY = (outY - _view.y) / _scale;
}

void Letterbox::ToOutput(float designX, float designY, float& outX, float& outY) const {
  outX = _view.x + designX * _scale;
  outY = _view.y + designY * _scale;
}

bool Letterbox::Contains(float outX, float outY) const {
  return outX >= _view.x && outX < _view.x + _view.width && outY >= _view.y && outY < _view.y + _view.height;
}

void Letterbox::CoveredEdges(float insetTop, float insetBottom, int& top, int& bottom) const {
  // Bars absorb insets first: an inset of 50 over a bar of 30 covers 20 pixels of the view.
  const float below = _outputHeight - _view.y - _view.height;
  top = static_cast<int>(std::ceil(std::max(0.0f, insetTop - _view.y)));
  bottom = static_cast<int>(std::ceil(std::max(0.0f, insetBottom - below)));
}

}  // namespace platform::render
