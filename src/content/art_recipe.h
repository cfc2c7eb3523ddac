#pragma once
// One picture of the art book before it is drawn: its name, size and how the engine sizes it, known
// at once, and the drawing, done only when the pixels are needed.
#include <functional>
#include <string>

namespace platform::render {
class Canvas;
}

namespace content {

struct ArtRecipe {
  std::string name;
  int width = 0;
  int height = 0;
  float pixelsPerUnit = 100;       // world sprites; UI sprites are drawn one pixel per canvas unit
  float border[4] = {0, 0, 0, 0};  // nine-slice: left, bottom, right, top (pixels)
  std::function<void(platform::render::Canvas&)> draw;
};

}  // namespace content
