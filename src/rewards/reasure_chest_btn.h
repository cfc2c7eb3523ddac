#pragma once
// The way into the chest game: a chest button on the cash-out screen, open once every few hours.
// Closing a chest game stamps its time ("ReasureChestStartTime"); until the wait is over the button
// is dimmed and counts down, then a tap sends "ReasureChestsAnim".
#include <chrono>
#include <optional>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "util/date_time_util.h"
#include "util/message_entity.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Velnora {

class ReasureChestBtn : public platform::Behaviour {
 public:
  static constexpr const char* kStartTimeKey = "ReasureChestStartTime";
  static constexpr std::chrono::hours kWait{4};

  platform::WeakRef<platform::Button> _chestBtn;
  platform::WeakRef<platform::Text> _timeText;  // the time left, empty while the game is open
  platform::NodeRef _readyMark;                 // shown while a game can start

  // The chest game is open now.
  bool IsReady() const;
  void OnClickChest();
  void SetStartTime(const ToolUtil::MessageEntity* entity);

  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  std::optional<Util::DateTime> _startTime;  // as stored, read once
  bool _registered = false;
};

}  // namespace Velnora
