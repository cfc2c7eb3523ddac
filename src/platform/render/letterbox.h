#pragma once
// Fits the portrait design canvas into an output of any pixel size: uniform scale, centred,
// bars on the two sides that are left over. An output taller than the design (a phone of 19.5:9 or
// 20:9) grows the canvas instead: the design's width fills the output and the canvas is as tall as
// the output, up to kMaxGrowth times the design's height; only a taller output still gets bars.
// Maps points both ways between output pixels and design units, so a press lands where the
// renderer drew.
namespace platform::render {

struct Viewport {
  float x = 0, y = 0, width = 0, height = 0;  // output pixels
};

class Letterbox {
 public:
  static constexpr float kDesignWidth = 720;
  static constexpr float kDesignHeight = 1334;
  static constexpr float kMaxGrowth = 1.3f;  // 720 x 1734: taller than 21:9

  Letterbox() = default;
  // An output of zero or negative size gets scale 0 and maps every point to the design centre.
  Letterbox(float outputWidth, float outputHeight, float designWidth = kDesignWidth,
            float designHeight = kDesignHeight);

  float Scale() const { return _scale; }  // output pixels per design unit
  const Viewport& View() const { return _view; }
  float DesignWidth() const { return _designWidth; }
  float DesignHeight() const { return _designHeight; }  // the grown height on a tall output

  // Output pixel -> design point (x right, y down, origin at the canvas' top left).
  void ToDesign(float outX, float outY, float& designX, float& designY) const;
  void ToOutput(float designX, float designY, float& outX, float& outY) const;
  // Whether an output pixel falls on the canvas (not on a bar).
  bool Contains(float outX, float outY) const;
  // The output's safe-area insets at its top and bottom edge (output pixels: a notch, a home bar) as
  // the parts of the canvas they cover, in whole pixels; a bar above or below the canvas already
  // keeps it clear of them.
  void CoveredEdges(float insetTop, float insetBottom, int& top, int& bottom) const;

 private:
  float _designWidth = kDesignWidth;
  float _designHeight = kDesignHeight;
  float _scale = 0;
  float _outputHeight = 0;
  Viewport _view;
};

}  // namespace platform::render
