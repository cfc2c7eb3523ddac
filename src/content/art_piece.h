#pragma once
// One procedurally drawn picture with how the engine should size it.
#include <string>

#include "platform/render/rgba_image.h"

namespace content {

struct ArtPiece {
  std::string name;
  platform::render::RgbaImage image;
  float pixelsPerUnit = 100;       // world sprites; UI sprites are drawn one pixel per canvas unit
  float border[4] = {0, 0, 0, 0};  // nine-slice: left, bottom, right, top (pixels)
};

}  // namespace content
