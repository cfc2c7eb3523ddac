/*
 * Gives the cash-out code one shared spelling for its stored preferences. Saved values are found
 * again by these strings, so changing one makes the data already stored under it unreachable, and
 * two equal strings would mix their values.
 */
#pragma once
// Names (or prefixes) of the cash-out module's preference keys.

namespace Velnora {

struct PreferenceKeys {
  static constexpr const char* CurrencyCountDownTimeleft = "CurrencyCountDownTimeleft";
  static constexpr const char* CashShowADKeys = "CashShowADKeys";
  static constexpr const char* SendReviewByItemTime = "SendReviewByItemTime";
  static constexpr const char* CashOutSignViewDay = "CashOutSignViewDay";
  static constexpr const char* IPhone12JexItem = "IPhone12JexItem";
  static constexpr const char* OrderDeliveryTime = "OrderDeliveryTime";
  static constexpr const char* OrderDeliveryShowAD = "OrderDeliveryShowAD";
  static constexpr const char* CurrencyOrderRequestTime = "CurrencyOrderRequestTime";
  static constexpr const char* CurrencyOrderRequestAdCount = "CurrencyOrderRequestAdCount";
};

}  // namespace Velnora
