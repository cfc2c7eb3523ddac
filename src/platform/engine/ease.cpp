/*
 * Puts the inline easing formulas behind ordinary functions and turns curve values into readable
 * names. Both Evaluate overloads run the same inline code and differ only in where the overshoot
 * comes from.
 */
#include "platform/engine/ease.h"

#include "platform/engine/ease_inline.h"

namespace platform {

float Evaluate(Ease ease, float t) { return detail::EvaluateInline(ease, t, kBackOvershoot); }
// The overshoot matters only to the three Back curves; the others ignore it.
float Evaluate(Ease ease, float t, float overshoot) { return detail::EvaluateInline(ease, t, overshoot); }

const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::OutBounce: return "OutBounce";
    case Ease::OutBack: return "OutBack";
    case Ease::InBack: return "InBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::OutQuad: return "OutQuad";
    case Ease::OutQuint: return "OutQuint";
    case Ease::InQuad: return "InQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InQuint: return "InQuint";
    case Ease::InOutQuint: return "InOutQuint";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InBounce: return "InBounce";
    case Ease::InOutBounce: return "InOutBounce";
  }
  // Reached only by a value outside the enum, so callers still get a printable string, not null.
  return "?";
}

}  // namespace platform
