#pragma once
// Easing curves (Robert Penner's formulas).
// Evaluate(ease, t) maps progress t in [0, 1] to eased progress (0 -> 0, 1 -> 1; Back overshoots).
// Plain functions: usable without an engine.
//   Back:   s = overshoot (1.70158 by default); InOutBack uses s * 1.525
//   Bounce: 7.5625 and 2.75
namespace platform {

enum class Ease {
  Linear,
  OutBounce,
  OutBack,
  InBack,
  InOutBack,
  OutQuad,
  OutQuint,
  // extra curves
  InQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InBounce,
  InOutBounce,
};

inline constexpr float kBackOvershoot = 1.70158f;

float Evaluate(Ease ease, float t);
float Evaluate(Ease ease, float t, float overshoot);
const char* EaseName(Ease ease);

}  // namespace platform
