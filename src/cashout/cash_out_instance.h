#pragma once
// The entry point of the cash-out module: holds at most one pending reward receipt and routes its end
// back to the caller, and formats every money amount shown to the player.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "util/bound_handler.h"

namespace Velnora {

class CashOutInstance {
 public:
  using Action = std::function<void()>;

  static CashOutInstance& Instance();

  // Ignored while a receipt is pending or while the module is off; no action of an ignored request runs.
  void OpenRecvieView(const std::string& currency, const std::string& eventName, Action succeCall = nullptr,
                      Action noAdCall = nullptr);
  // The pending receipt ended: runs its success action, or its no-reward action.
  void RecvieViewFinish(bool isSucce);
  bool IsRecvieViewPending() const { return _isRecvieView; }

  // A currency type view's re-check of its unlocking items; the views register theirs when built.
  using CurrencyCheck = util::BoundHandler<>;
  std::vector<CurrencyCheck> _currencyTypeViews;
  // Every registered view re-checks the items whose request is running (after each rewarded advert).
  void CurrencyIsUnlocking();

  // "0" for amounts of 0 or below; otherwise the float's text (7 significant digits) through NumFormat.
  std::string ShowCashText(float cash, int decimals = 0);
  // Up to 5 whole digits: fixed point with `decimals` digits, halves away from zero. Longer: the first
  // three digits with a suffix (123K, 1.23M, 12.3M, 123M, 1.23B …).
  std::string NumFormat(const std::string& num, int decimals);
  // The float as positional text with at most 7 significant digits ("12.5", "99999", "12345680").
  static std::string GeneralFormat(float value);

  static constexpr std::array<const char*, 11> symbol = {"K", "M", "B", "T", "aa", "ab", "ac", "ad", "ae", "af", "ag"};
  const std::string& LastCashText() const { return _cash; }

 private:
  Action _succeCall;
  Action _noAdCall;
  bool _isRecvieView = false;
  std::string _cash;
};

}  // namespace Velnora
