#pragma once
// An RGBA8 picture with straight alpha, rows top to bottom: what procedural art hands to the
// engine's resources and what the screenshot writer encodes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::render {

class RgbaImage {
 public:
  RgbaImage() = default;
  RgbaImage(int width, int height);

  int Width() const { return _width; }
  int Height() const { return _height; }
  bool Empty() const { return _width == 0 || _height == 0; }
  const std::vector<uint8_t>& Pixels() const { return _pixels; }
  std::vector<uint8_t>& Pixels() { return _pixels; }
  // Pointer to the 4 bytes of pixel (x, y); the caller keeps x, y inside the picture.
  uint8_t* At(int x, int y) { return &_pixels[(static_cast<size_t>(y) * _width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &_pixels[(static_cast<size_t>(y) * _width + x) * 4]; }

 private:
  int _width = 0;
  int _height = 0;
  std::vector<uint8_t> _pixels;
};

}  // namespace platform::render
