#pragma once
// The preference keys of one redemption item (currency id T, item index i) and the account keys of a
// currency. The stamp is T + i, as the countdown names the item.
#include <string>

namespace Velnora {

class CashOutItemKeys {
 public:
  // Task key values besides a first task's start date.
  static constexpr const char* kOrderRunning = "10";
  static constexpr const char* kOrderDone = "9";
  static constexpr const char* kPaidOut = "1";
  static constexpr const char* kArchived = "2";
  // State key values.
  static constexpr int kOpen = 0;
  static constexpr int kRedeemed = 1;
  static constexpr int kRequested = 2;

  CashOutItemKeys(const std::string& currency, int index);
  explicit CashOutItemKeys(std::string stamp) : _stamp(std::move(stamp)) {}

  const std::string& Stamp() const { return _stamp; }
  std::string State() const { return "CashOut" + _stamp; }
  std::string Task() const { return "CurrencyCountDownTimeleft" + _stamp; }
  std::string OrderTime() const { return "CurrencyOrderRequestTime" + _stamp; }
  std::string OrderAdCount() const { return "CurrencyOrderRequestAdCount" + _stamp; }
  std::string ReviewTime() const { return "SendReviewByItemTime" + _stamp; }

  int StateValue() const;
  void SetState(int value) const;
  bool HasTask() const;
  std::string TaskText() const;  // "" when absent
  void SetTask(const std::string& text) const;
  // A first task's start date is stored (longer than the short markers).
  static bool IsDate(const std::string& taskText) { return taskText.size() > 3; }

  // Back to open: the task, order-time, advert-count and state keys go; the advert tag of a first
  // task leaves the list of counted tags.
  void ResetToOpen() const;

  // The account entries of a currency; an empty entry counts as missing.
  static std::string Account1Key(const std::string& currency) { return currency + "CashOutEMail1"; }
  static std::string Account2Key(const std::string& currency) { return currency + "CashOutEMail2"; }
  static bool HasAccounts(const std::string& currency);
  // A delivery entry of a currency's order ("Name", "Address", "Phone"), sealed like the accounts.
  static std::string DeliveryKey(const std::string& currency, const char* field) {
    return currency + "CashOut" + field;
  }

 private:
  std::string _stamp;
};

}  // namespace Velnora
