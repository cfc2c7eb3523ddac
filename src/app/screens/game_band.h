#pragma once
// Where the game screen's rows meet the cash-out module's entries (canvas units, y up from the
// centre). The band between the level bar and the cash-out strip holds the combo panel in its middle
// (340 wide), the resting flying cash at its left end (it drifts off to the right) and the
// treasure-chest trigger and the phone-prize entry at its right end, so that none covers another or
// the level bar's ends.
namespace screens::band {

constexpr float kLevelBarY = 515;  // the level bar, its level circles 64 across at x = -260 and 260
constexpr float kY = 425;          // the band's middle
constexpr float kStripY = 322;     // the cash-out strip, between the band and the board
constexpr float kFlyCashX = -272;  // where the flying cash rests
constexpr float kChestX = 222;     // the treasure-chest trigger
constexpr float kPhoneX = 318;     // the phone-prize entry

}  // namespace screens::band
