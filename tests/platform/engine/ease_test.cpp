// Eases against Penner's formulas, computed here independently in double precision.
#include "platform/engine/ease.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Ease;
using platform::Evaluate;

namespace {

// Four parabolas of the same steepness, where 7.5625 is 2.75 squared, so the first reaches 1 at t
// = 1/2.75. The later ones sit on 0.75, 0.9375 and 0.984375, which makes each dip shallower. For t
// = 0.5 the second applies: u = -0.04545, and 7.5625 * u * u + 0.75 = 0.765625.
double Bounce(double t) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) {
    double u = t - 1.5 / 2.75;
    return 7.5625 * u * u + 0.75;
  }
  if (t < 2.5 / 2.75) {
    double u = t - 2.25 / 2.75;
    return 7.5625 * u * u + 0.9375;
  }
  double u = t - 2.625 / 2.75;
  return 7.5625 * u * u + 0.984375;
}

// Reference values in double precision. s is the usual overshoot, which carries the Back eases
// about 10% past their end.
double Penner(Ease e, double t) {
  const double s = 1.70158;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::OutBounce: return Bounce(t);
    case Ease::OutBack: return (t - 1) * (t - 1) * ((s + 1) * (t - 1) + s) + 1;
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::InOutBack: {
      // The overshoot is enlarged because each half covers only half the way. For t = 0.25, u is
      // 0.5 and s2 is 2.5949, so the result is 0.5 * 0.25 * (3.5949 * 0.5 - 2.5949) = -0.0997.
      double s2 = s * 1.525;
      double u = t * 2;
      if (u < 1) return 0.5 * (u * u * ((s2 + 1) * u - s2));
      // Moves the second half to the range -1 to 0, where the same curve is used mirrored.
      u -= 2;
      return 0.5 * (u * u * ((s2 + 1) * u + s2) + 2);
    }
    case Ease::OutQuad: return -t * (t - 2);
    case Ease::OutQuint: return std::pow(t - 1, 5) + 1;
    default: return t;
  }
}

// An ease added here needs its own case in Penner; the default there would compare it with a
// straight line.
const Ease kRequired[] = {Ease::Linear,    Ease::OutBounce, Ease::OutBack, Ease::InBack,
                          Ease::InOutBack, Ease::OutQuad,   Ease::OutQuint};

}  // namespace

TEST(Ease, EndpointsAreZeroAndOne) {
  for (Ease e : kRequired) {
    EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6) << platform::EaseName(e);
    EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6) << platform::EaseName(e);
  }
}

TEST(Ease, KnownPoints) {
  EXPECT_NEAR(Evaluate(Ease::Linear, 0.3f), 0.3f, 1e-6);
  EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
  EXPECT_NEAR(Evaluate(Ease::OutQuint, 0.5f), 0.96875f, 1e-6);
  EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f), -0.0876975f, 1e-6);
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f), 1.0876975f, 1e-6);
  EXPECT_NEAR(Evaluate(Ease::InOutBack, 0.25f), -0.0996820f, 1e-6);
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 0.2f), 0.3025f, 1e-6);
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 0.5f), 0.765625f, 1e-6);
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 0.8f), 0.94f, 1e-6);
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 0.95f), 0.98453125f, 1e-6);
}

TEST(Ease, MatchesPennerOnAGrid) {
  for (Ease e : kRequired)
    for (int i = 0; i <= 100; ++i) {
      double t = i / 100.0;
      // Evaluate works in float, and t is rounded to float on the way in, so the grid is given a
      // slightly wider tolerance than the known points.
      EXPECT_NEAR(Evaluate(e, static_cast<float>(t)), Penner(e, t), 2e-6)
          << platform::EaseName(e) << " t=" << t;
    }
}

// The optional third argument replaces the standard overshoot. With 0 the formula shrinks to (t -
// 1)^3 + 1, which is 0.875 at t = 0.5.
TEST(Ease, BackOvershootParameter) {
  // s = 0 turns OutBack into OutCubic.
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6);
  // OutBack overshoots above 1 somewhere in the middle; InBack dips below 0.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
}
