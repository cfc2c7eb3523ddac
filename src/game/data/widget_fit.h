#pragma once
// The camera fit of the portrait screen: the orthographic half-height that keeps the design's width
// on screen whatever the window's aspect.
#include <optional>

class WidgetFit {
 public:
  float DesignWidth = 720.0f;
  float DesignHeight = 1334.0f;
  float DesignSize = 5.5f;
  bool Scales_Width = true;
  float Canvas_Ratio = 0.0f;
  float Screen_Ratio = 0.0f;

  // The half-height for a screen of the given pixels; nothing while the window has no area.
  // Never zero or negative, however wide the window.
  std::optional<float> Fit(int screenWidth, int screenHeight);

  static constexpr float MinSizeFactor = 0.1f;
};
