/*
 * Closes the lose popup and raises Replay only when SetPopup really closed it, so a repeated press
 * cannot restart twice.
 */
#include "game/ui/lose_view.h"

#include "game/flow/game_events.h"
#include "game/ui/ui_view.h"
#include "util/audio/music_util.h"
#include "util/log_utility.h"

void LoseView::OnClickReplay() {
  if (!UIView::instance || !UIView::instance->SetPopup(node(), false)) return;
  ToolUtil::MusicUtil::Instance().PlayEffectMusic("ui_btn_click");
  Velnora::LogUtility::instance.Log("OnClickResetBtn");
  RaiseEvent(ToolUtil::EventEnum::Replay);
}
