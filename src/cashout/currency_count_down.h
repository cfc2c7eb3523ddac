#pragma once
// The 12-hour countdown of an item's first task. It shows one item (the one the condition panel
// opened); checks of other items read and stamp their own keys without re-pointing it.
#include <chrono>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "util/date_time_util.h"

namespace platform {
class Text;
}

namespace Velnora {

class CurrencyCountDown : public platform::Behaviour {
 public:
  static constexpr std::chrono::hours kFirstTask{12};
  static constexpr const char* kNotYet = "Have not reach the goal yet.";

  platform::WeakRef<platform::Text> _nowTime;  // the time left
  platform::NodeRef _panel;                    // hidden when the shown task runs out
  Util::DateTime orgTime{};                    // end of the shown item's first task
  bool _isEnable = false;
  std::string _stampIndex;  // T + i of the item shown

  // Shows item `s`: starts its first task when it has none and the server time is known, and
  // counts down to the end of its own task. Answers the task key's text ("" when absent).
  std::string InitStamp(const std::string& s);
  // The same for an item that is not shown: nothing on screen changes.
  static std::string EnsureStamp(const std::string& s);
  // Starts item s's first task now: its task key and its advert tag.
  static void SetStamp(const std::string& s);
  // Item s's first task has run out (12 hours from its start have passed).
  static bool SetTime(const std::string& s);

  void OnEnable() override { _isEnable = true; }
  void OnDisable() override { _isEnable = false; }
  void Update(float dt) override;

 private:
  void ShowTimeLeft();
  std::string _shownTask;  // the task key text orgTime was read from
};

}  // namespace Velnora
