#include "platform/render/dirty_region.h"

#include <algorithm>

namespace platform::render {
namespace {

// A step found this far ahead of the last match is taken as new rather than as a match: skipping
// would mark every step in between, most likely more than the step's own box.
constexpr size_t kMaxSkip = 32;
// More rectangles than this are merged; each costs a pass over the frame's steps.
constexpr size_t kMaxRects = 8;
// Past this share of the screen one full redraw is cheaper than the pieces.
constexpr double kFullShare = 0.6;

}  // namespace

PixelRect PixelRect::Intersect(const PixelRect& o) const {
  int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::Union(const PixelRect& o) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

const std::vector<PixelRect>& DirtyRegion::Update(std::vector<Step>& steps, int width, int height) {
  _rects.clear();
  const PixelRect screen{0, 0, width, height};
  _full = !_valid || width != _width || height != _height;
  const bool same = !_full && steps.size() == _previous.size() &&
                    std::equal(steps.begin(), steps.end(), _previous.begin(),
                               [](const Step& a, const Step& b) { return a.digest == b.digest; });
  if (same) {
    steps.clear();  // the frame on screen: nothing to redraw (the usual idle frame)
    return _rects;
  }
  if (!_full) {
    // Old positions of every digest, in order: a new step matches the first one past the last match.
    _order.clear();
    for (size_t i = 0; i < _previous.size(); ++i) _order.emplace_back(_previous[i].digest, i);
    std::sort(_order.begin(), _order.end());
    auto mark = [&](const PixelRect& box) {
      PixelRect r = box.Intersect(screen);
      if (!r.Empty()) _rects.push_back(r);
    };
    size_t next = 0;  // first old step not yet matched or passed
    for (const Step& step : steps) {
      size_t match = _previous.size();
      auto it = std::lower_bound(_order.begin(), _order.end(), std::make_pair(step.digest, next));
      if (it != _order.end() && it->first == step.digest && it->second - next <= kMaxSkip) match = it->second;
      if (match == _previous.size()) {
        mark(step.box);
        continue;
      }
      for (size_t i = next; i < match; ++i) mark(_previous[i].box);
      next = match + 1;
    }
    for (size_t i = next; i < _previous.size(); ++i) mark(_previous[i].box);
    Merge();
    long long area = 0;
    for (const PixelRect& r : _rects) area += r.Area();
    if (area > kFullShare * static_cast<double>(screen.Area())) _full = true;
  }
  if (_full) _rects.assign(1, screen);
  _previous.swap(steps);
  steps.clear();
  _valid = true;
  _width = width, _height = height;
  return _rects;
}

void DirtyRegion::Merge() {
  // So many that pairing them up costs more than it saves: one rectangle around them all.
  if (_rects.size() > 8 * kMaxRects) {
    PixelRect all;
    for (const PixelRect& r : _rects) all = all.Union(r);
    _rects.assign(1, all);
    return;
  }
  // Overlapping rectangles become their union (which may overlap others: repeat until none do).
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < _rects.size(); ++i) {
      for (size_t j = i + 1; j < _rects.size(); ++j) {
        if (!_rects[i].Overlaps(_rects[j])) continue;
        _rects[i] = _rects[i].Union(_rects[j]);
        _rects.erase(_rects.begin() + static_cast<long>(j));
        merged = true;
        --j;
      }
    }
  }
  // Too many: join the pair whose union adds the least area, until few enough.
  while (_rects.size() > kMaxRects) {
    size_t bi = 0, bj = 1;
    long long best = -1;
    for (size_t i = 0; i < _rects.size(); ++i) {
      for (size_t j = i + 1; j < _rects.size(); ++j) {
        long long extra = _rects[i].Union(_rects[j]).Area() - _rects[i].Area() - _rects[j].Area();
        if (best < 0 || extra < best) best = extra, bi = i, bj = j;
      }
    }
    _rects[bi] = _rects[bi].Union(_rects[bj]);
    _rects.erase(_rects.begin() + static_cast<long>(bj));
    // The union may now overlap others.
    Merge();
  }
}

}  // namespace platform::render
