#pragma once
// The four kinds of treasure chest, two per currency.

namespace Velnora {

enum class CurrencyState { BoxPP1 = 0, BoxPP2 = 1, BoxAM1 = 2, BoxAM2 = 3 };

}  // namespace Velnora
