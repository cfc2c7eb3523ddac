#pragma once
// The colours the screens' layouts share, named once so that a new screen takes them from here
// instead of retyping the numbers. Alphas that vary by use are given at the use (`WithAlpha`).
#include "platform/engine/color.h"

namespace content::screen_palette {

// Text on the near-white panels.
inline constexpr platform::Color kInk{0.3f, 0.25f, 0.45f, 1};
// Secondary text on the panels (hints under a figure).
inline constexpr platform::Color kSoftInk{0.5f, 0.47f, 0.6f, 1};
// Cash amounts.
inline constexpr platform::Color kCashGreen{0.15f, 0.55f, 0.25f, 1};
// Gift-card amounts.
inline constexpr platform::Color kGold{0.85f, 0.55f, 0.1f, 1};
// The tick on a day or step already done.
inline constexpr platform::Color kTickGreen{0.2f, 0.7f, 0.3f, 1};
// A red tag or badge that asks for attention.
inline constexpr platform::Color kBadgeRed{0.85f, 0.15f, 0.2f, 1};
// The shade of a locked item and its padlock.
inline constexpr platform::Color kLockShade{0.28f, 0.24f, 0.38f, 1};
// The layer that dims what lies behind a popup.
inline constexpr platform::Color kDim{0.05f, 0.05f, 0.12f, 1};

}  // namespace content::screen_palette
