#pragma once
// The advert tags of running first tasks: the list "CashShowADKeys" names one redeem-store counter
// per first-task start ("CashShowADKeys" + the start date), and every watched rewarded advert adds 1
// to each listed counter. A tag leaves the list when no item's first task uses it any more.
#include <string>

namespace Velnora {

class CashShowADKeys {
 public:
  static constexpr const char* kList = "CashShowADKeys";
  // The counter's name for a task key text.
  static std::string Tag(const std::string& taskText) { return kList + taskText; }
  // Adverts counted since the first task that started at `taskText`.
  static int Count(const std::string& taskText);
  // After an item's task key moved from `oldTaskText` to `newTaskText`: its tag follows (the old one
  // stays while another item uses it).
  static void Stamp(const std::string& oldTaskText, const std::string& newTaskText);
  // The tag of a first task that ended leaves the list unless another item's first task still uses it.
  static void Release(const std::string& taskText);
};

}  // namespace Velnora
