/*
 * Computes eased progress from a curve, a time and an overshoot, with no state. Out-of-range time
 * is cut off first, then a switch picks the formula; the bounce curves share one helper that the
 * In and InOut forms mirror and rescale.
 */
#pragma once
// Internal: the ease formulas as inline code, so the tween step can inline them (ease.h's Evaluate
// calls the same code).
#include <algorithm>
#include <cmath>

#include "platform/engine/ease.h"

namespace platform {
namespace detail {
inline constexpr float kPi = 3.14159265358979323846f;

inline float OutBounce(float t) {
  // Four parabolas with the same steepness, each shifted to its own low point. They meet at 1: at
  // t = 1 / 2.75 the first gives 7.5625 / 7.5625 = 1, and the second starts there and dips to
  // 0.75.
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

inline float EvaluateInline(Ease ease, float t, float s) {
  // Makes both ends exact, without rounding from the formulas, and holds the end value outside the
  // range.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::InOutBounce:
      // Each half runs a full bounce at double speed and half height: t = 0.25 gives (1 -
      // 0.765625) * 0.5, about 0.117.
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : OutBounce(2.0f * t - 1.0f) * 0.5f + 0.5f;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    // Goes below 0 first: with the default overshoot, t = 0.5 gives about -0.088.
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::InOutBack: {
      float s2 = s * 1.525f;
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
      u -= 2.0f;
      return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
    }
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InQuad: return t * t;
    case Ease::InOutQuad: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u;
      u -= 1.0f;
      return -0.5f * (u * (u - 2.0f) - 1.0f);
    }
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u * u;
      u -= 2.0f;
      return 0.5f * (u * u * u + 2.0f);
    }
    case Ease::OutQuint: {
      float u = t - 1.0f;
      return u * u * u * u * u + 1.0f;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::InOutQuint: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u * u * u * u;
      u -= 2.0f;
      return 0.5f * (u * u * u * u * u + 2.0f);
    }
    case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
  }
  return t;
}

}  // namespace detail
}  // namespace platform
