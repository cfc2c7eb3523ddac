/*
 * Reads and writes the saved state of one redemption item, building each preference key from the
 * item's stamp. Absent keys read as open or as empty text. SetTask and ResetToOpen also give up
 * the advert tag of a replaced start date, so both fetch the old text before they touch the key.
 */
#include "cashout/cash_out_item_keys.h"

#include "cashout/cash_show_ad_keys.h"
#include "platform/store/preference_store.h"

namespace Velnora {

CashOutItemKeys::CashOutItemKeys(const std::string& currency, int index)
    : _stamp(currency + std::to_string(index)) {}

int CashOutItemKeys::StateValue() const { return platform::Prefs().GetInt(State(), kOpen); }
void CashOutItemKeys::SetState(int value) const { platform::Prefs().SetInt(State(), value); }
bool CashOutItemKeys::HasTask() const { return platform::Prefs().HasKey(Task()); }
std::string CashOutItemKeys::TaskText() const { return platform::Prefs().GetString(Task(), ""); }
void CashOutItemKeys::SetTask(const std::string& text) const {
  const std::string old = TaskText();
  platform::Prefs().SetString(Task(), text);
  // Release comes after the write because it searches the items' task keys and would otherwise
  // still find the old date here.
  if (IsDate(old) && old != text) CashShowADKeys::Release(old);
}

void CashOutItemKeys::ResetToOpen() const {
  const std::string old = TaskText();
  auto& prefs = platform::Prefs();
  prefs.DeleteKey(Task());
  prefs.DeleteKey(OrderTime());
  prefs.DeleteKey(OrderAdCount());
  prefs.DeleteKey(State());
  if (IsDate(old)) CashShowADKeys::Release(old);
}

bool CashOutItemKeys::HasAccounts(const std::string& currency) {
  const auto& prefs = platform::Prefs();
  return !prefs.GetString(Account1Key(currency), "").empty() &&
         !prefs.GetString(Account2Key(currency), "").empty();
}

}  // namespace Velnora
