/*
 * Allocates a picture of zeroed, fully transparent pixels, treating negative sizes as 0.
 */
#include "platform/render/rgba_image.h"

#include <algorithm>

namespace platform::render {

RgbaImage::RgbaImage(int width, int height)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(static_cast<size_t>(_width) * _height * 4, 0) {}

}  // namespace platform::render
