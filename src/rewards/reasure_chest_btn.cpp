/*
 * Holds the chest game back until kWait has passed since the stored start time. Each frame one
 * check sets the button, the mark and the countdown, and a tap must pass the same check before it
 * is announced. The start-time message begins the wait again.
 */
#include "rewards/reasure_chest_btn.h"

#include "cashout/cash_out_dates.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_sounds.h"
#include "platform/engine/button.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "util/message_center.h"

namespace Velnora {

void ReasureChestBtn::Start() {
  _startTime = CashOutDates::Read(kStartTimeKey);
  if (platform::Button* button = _chestBtn.Get()) button->AddListener([this] { OnClickChest(); }, Life());
  ToolUtil::MessageCenter::AddMsgListener(
      CashOutInfo::ReasureChestSetStartTime,
      ToolUtil::DelMessageDelivery::Of(this, &ReasureChestBtn::SetStartTime));
  // Lets OnDestroy skip the removal when Start never ran.
  _registered = true;
}

void ReasureChestBtn::OnDestroy() {
  if (_registered)
    ToolUtil::MessageCenter::RemoveMsgListener(
        CashOutInfo::ReasureChestSetStartTime,
        ToolUtil::DelMessageDelivery::Of(this, &ReasureChestBtn::SetStartTime));
}

// No stored time means open; a start at 10:00 opens the game from 14:00 exactly.
bool ReasureChestBtn::IsReady() const { return !_startTime || CashOutDates::Now() >= *_startTime + kWait; }

void ReasureChestBtn::Update(float) {
  const bool ready = IsReady();
  if (platform::Button* button = _chestBtn.Get()) button->interactable = ready;
  if (platform::Node* mark = _readyMark.Get(); mark && mark->ActiveSelf() != ready) mark->SetActive(ready);
  if (platform::Text* text = _timeText.Get()) {
    if (ready) {
      text->text.clear();
    } else {
      // _startTime has a value here, since IsReady is true without one.
      text->text = CashOutDates::SpanText(
          std::chrono::duration_cast<std::chrono::milliseconds>(*_startTime + kWait - CashOutDates::Now()));
    }
  }
}

void ReasureChestBtn::OnClickChest() {
  if (!IsReady()) return;
  CashOutSounds::Click();
  ToolUtil::MessageCenter::DispatchMessage(CashOutInfo::ReasureChestsAnim);
}

void ReasureChestBtn::SetStartTime(const ToolUtil::MessageEntity*) {
  CashOutDates::Write(kStartTimeKey, CashOutDates::Now());
  // Read back, so this run counts from the same stored value the next run will load.
  _startTime = CashOutDates::Read(kStartTimeKey);
}

}  // namespace Velnora
