#pragma once
// How an offered reward is collected.
namespace JexNS {

enum class PickCondition { ad = 0, direct = 1, doubleRule = 2, nopop = 3 };

}  // namespace JexNS
