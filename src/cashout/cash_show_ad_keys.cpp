/*
 * Keeps the saved list of counter tags in step with the task texts of the PayPal and Amazon items.
 * Stamp and Release both ask InUse whether an item still holds the old text, so they must run
 * after the item's own key has changed. Only the list entry is removed; the counter read by Count
 * stays in the redeem store.
 */
#include "cashout/cash_show_ad_keys.h"

#include <algorithm>
#include <vector>

#include "cashout/cash_out_item_keys.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_api.h"
#include "redeem/jex_store.h"
#include "util/tool.h"

namespace Velnora {
namespace {

std::vector<std::string> Listed() {
  auto list = ToolUtil::Tool::GetStringArray(CashShowADKeys::kList);
  std::erase(list, std::string());
  return list;
}

void Store(const std::vector<std::string>& list) {
  if (!ToolUtil::Tool::SetStringArray(CashShowADKeys::kList, list))
    platform::Prefs().DeleteKey(CashShowADKeys::kList);  // an empty list is no key
}

bool InUse(const std::string& taskText) {
  for (const char* currency : {"PayPal", "Amazon"}) {
    const auto items = JexNS::JexApi::GetAllItems(currency);
    const int count = items ? static_cast<int>(items->size()) : 0;
    for (int i = 0; i < count; ++i)
      if (CashOutItemKeys(currency, i).TaskText() == taskText) return true;
  }
  return false;
}

}  // namespace

int CashShowADKeys::Count(const std::string& taskText) { return JexNS::JexStore::GetInt(Tag(taskText), 0); }

void CashShowADKeys::Stamp(const std::string& oldTaskText, const std::string& newTaskText) {
  auto list = Listed();
  if (!InUse(oldTaskText)) std::erase(list, Tag(oldTaskText));
  // Items with the same start text share one tag, so it is listed once.
  if (std::find(list.begin(), list.end(), Tag(newTaskText)) == list.end()) list.push_back(Tag(newTaskText));
  Store(list);
}

void CashShowADKeys::Release(const std::string& taskText) {
  if (InUse(taskText)) return;
  auto list = Listed();
  if (std::erase(list, Tag(taskText)) > 0) Store(list);
}

}  // namespace Velnora
