/*
 * Keeps the module's message names as compile-time strings, so that a sender and a receiver using
 * the same constant cannot differ in spelling. It holds no state and has no order of use.
 */
#pragma once
// Message names of the cash-out module on the message center.

namespace Velnora {

// Each value repeats its identifier letter for letter, unusual spellings included, so a rename has
// to change both to keep that pattern.
struct CashOutInfo {
  static constexpr const char* OpenCashOutView = "OpenCashOutView";
  // CashOutInstance::OpenRecvieView sends this with the currency and the event name, after it has
  // stored the receipt's actions.
  static constexpr const char* OpenRecvieView = "OpenRecvieView";
  static constexpr const char* RecvieViewFinish = "RecvieViewFinish";
  static constexpr const char* ReasureChestsAnim = "ReasureChestsAnim";
  static constexpr const char* ReasureChestSetStartTime = "ReasureChestSetStartTime";
  static constexpr const char* OpenPaypalView = "OpenPaypalView";
  static constexpr const char* OpenAmazonView = "OpenAmazonView";
  static constexpr const char* OpenSignView = "OpenSignView";
  static constexpr const char* OnClickCurrencyBtn = "OnClickCurrencyBtn";
  static constexpr const char* OnClickRedeemBtn = "OnClickRedeemBtn";
  static constexpr const char* OpenCurrencyConditionView = "OpenCurrencyConditionView";
  static constexpr const char* CurrencyIsUnlocking = "CurrencyIsUnlocking";
  static constexpr const char* RefreshCash = "RefreshCash";
  static constexpr const char* CloseCurrency = "CloseCurrency";
  static constexpr const char* IsCurrencyBtnOnClick = "IsCurrencyBtnOnClick";
  static constexpr const char* SendReviewByItem = "SendReviewByItem";
  static constexpr const char* IsTimeType = "IsTimeType";
  static constexpr const char* SetIphone12View = "SetIphone12View";
  static constexpr const char* CashOutFormCount = "CashOutFormCount";
  static constexpr const char* OpenShoppingView = "OpenShoppingView";
  static constexpr const char* AddOrderDeliveryShowAD = "AddOrderDeliveryShowAD";
};

// Two names nothing reads; kept with the module's vocabulary.
struct VelnoraInfo {
  // Equal in text to CashOutInfo::OpenCashOutView, but a separate constant: changing one leaves
  // the other as it was.
  static constexpr const char* OpenCashOutView = "OpenCashOutView";
  static constexpr const char* Currency_USD = "USD";
};

}  // namespace Velnora
