#pragma once
// What changed between two frames. Each drawing step of a frame is a digest of what it draws and the
// pixel box it can touch; a step found again, in the same order among the others, with the same digest
// needs no redraw, the boxes of all other steps (old and new) do. Answers a few merged rectangles, or
// the whole screen when most of it changed.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::render {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(w) * h; }
  bool Overlaps(const PixelRect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  PixelRect Intersect(const PixelRect& o) const;
  PixelRect Union(const PixelRect& o) const;
  bool operator==(const PixelRect&) const = default;
};

class DirtyRegion {
 public:
  struct Step {
    uint64_t digest = 0;
    PixelRect box;  // empty: draws nothing
  };

  // The steps of the new frame in drawing order, on a screen of `width` x `height` pixels. Answers
  // the areas to redraw (none: the frame is unchanged). The first frame, a new screen size or one
  // after Invalidate answer the whole screen. The steps are kept; `steps` gets back a spent buffer.
  const std::vector<PixelRect>& Update(std::vector<Step>& steps, int width, int height);
  // The next Update answers the whole screen (the picture on screen was lost or overdrawn).
  void Invalidate() { _valid = false; }
  // The last Update answered the whole screen.
  bool Full() const { return _full; }

 private:
  void Merge();

  std::vector<Step> _previous;
  std::vector<std::pair<uint64_t, size_t>> _order;  // the previous steps' (digest, position), sorted
  std::vector<PixelRect> _rects;
  bool _valid = false;
  bool _full = false;
  int _width = 0, _height = 0;
};

}  // namespace platform::render
