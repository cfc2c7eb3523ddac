/*
 * Flips the sound and vibration settings in MusicUtil and redraws both switches from its MusicInfo
 * after each change, so the view keeps no copy of them. Restart and close both end in
 * CloseSetView, which raises GameStart only if SetPopup changed something; restart raises Replay
 * before that.
 */
#include "game/ui/set_view.h"

#include "game/flow/game_events.h"
#include "game/ui/ui_view.h"
#include "platform/engine/node.h"
#include "util/audio/music_util.h"
#include "util/log_utility.h"

namespace {

ToolUtil::MusicUtil& Music() { return ToolUtil::MusicUtil::Instance(); }

void DrawSwitch(platform::Node* button, bool on) {
  platform::Node* toggle = button ? button->FindChild("switch") : nullptr;
  if (!toggle) return;
  if (platform::Node* n = toggle->FindChild("on")) n->SetActive(on);
  if (platform::Node* n = toggle->FindChild("off")) n->SetActive(!on);
}

}  // namespace

void SetView::Start() { DrawSwitches(); }

void SetView::DrawSwitches() {
  DrawSwitch(SoundBtn, Music().MusicInfo.IsEffectMusic);
  DrawSwitch(ShakeBtn, Music().MusicInfo.IsShake);
}

void SetView::OnClickSoundBtn() {
  Music().PlayEffectMusic("ui_btn_click");
  Velnora::LogUtility::instance.Log("OnClickSoundBtn");
  // One press flips effects and background music, each from its own current value. The drawn
  // switch follows the effects flag alone.
  Music().SetEffectMusicSwitch(!Music().MusicInfo.IsEffectMusic);
  Music().SetBgMusicSwitch(!Music().MusicInfo.IsBgMusic);
  if (Music().MusicInfo.IsBgMusic) Music().PlayBGMusic("bgm1");
  DrawSwitches();
}

void SetView::OnClickShakeBtn() {
  Music().PlayEffectMusic("ui_btn_click");
  Velnora::LogUtility::instance.Log("OnClickShakeBtn");
  Music().SetShakeSwitch(!Music().MusicInfo.IsShake);
  DrawSwitches();
}

void SetView::OnClickResetBtn() {
  // Only tests the popup, since CloseSetView does the closing below. A press while it animates out
  // is dropped before it can raise another Replay.
  if (!UIView::instance || !UIView::instance->IsPopupOpen(node())) return;
  Music().PlayEffectMusic("ui_btn_click");
  Velnora::LogUtility::instance.Log("OnClickResetBtn");
  RaiseEvent(ToolUtil::EventEnum::Replay);
  CloseSetView();
}

void SetView::OnClickCloseBtn() {
  Music().PlayEffectMusic("ui_btn_click");
  CloseSetView();
}

void SetView::CloseSetView() {
  // A second press while the screen animates out changes nothing.
  if (!UIView::instance || !UIView::instance->SetPopup(node(), false)) return;
  RaiseEvent(ToolUtil::EventEnum::GameStart);
}
