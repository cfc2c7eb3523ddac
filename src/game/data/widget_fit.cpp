/*
 * Derives the camera's half-height from the difference between the design's aspect and the
 * window's, and logs both ratios.
 */
#include "game/data/widget_fit.h"

#include <algorithm>
#include <string>

#include "util/log_utility.h"

std::optional<float> WidgetFit::Fit(int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return std::nullopt;
  Canvas_Ratio = DesignWidth / DesignHeight;
  Screen_Ratio = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  Velnora::LogUtility::instance.Log("Canvas_Ratio:" + std::to_string(Canvas_Ratio));
  Velnora::LogUtility::instance.Log("Screen_Ratio:" + std::to_string(Screen_Ratio));
  Scales_Width = Canvas_Ratio > Screen_Ratio;
  float size = Scales_Width ? DesignSize * (1.0f + (Canvas_Ratio - Screen_Ratio))
                            : DesignSize * (1.0f - (Screen_Ratio - Canvas_Ratio));
  // A 720 by 1600 window has ratio 0.45 against 0.54, giving about 5.99. At 1334 by 720 the
  // formula goes below zero, so the floor of 0.55 applies.
  return std::max(size, DesignSize * MinSizeFactor);
}
