#pragma once
// The two redeemable currencies: USD is the "PayPal" balance, Amazon the gift-card balance.

namespace Velnora {

enum class CurrencyType { USD = 0, Amazon = 1 };

}  // namespace Velnora
