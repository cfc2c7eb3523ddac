/*
 * Arms and disarms the props and shows on the board which cubes they may act on. Start builds a
 * hidden hammer marker and a hidden overlay for every cell. Arming sets a flag in PlayerDataInfo,
 * then shows the mask and lifts the permitted cubes to the "Prop" layer; disarming clears the flag
 * and puts the cubes back. Because Allowed and UpdatePropList read those flags, they must be
 * changed before SetSortName runs.
 */
#include "game/props/prop_contronl.h"

#include "game/board/board_data.h"
#include "game/board/game_config.h"
#include "game/combo/combo_contronl.h"
#include "game/data/asset_config.h"
#include "game/data/player_data_info.h"
#include "game/data/texture_config.h"
#include "game/flow/game_events.h"
#include "game/flow/game_manager.h"
#include "game/ui/ui_view.h"
#include "game/view/game_view.h"
#include "game/view/touch_event.h"
#include "platform/core/static_state.h"
#include "platform/engine/node.h"
#include "platform/engine/sprite_renderer.h"
#include "util/audio/music_util.h"

PropContronl* PropContronl::instance = nullptr;
std::vector<std::vector<platform::NodeRef>> PropContronl::HammerList;
std::vector<std::vector<platform::NodeRef>> PropContronl::PorpList;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register("PropContronl", [] {
  PropContronl::instance = nullptr;
  PropContronl::HammerList.clear();
  PropContronl::PorpList.clear();
});
}  // namespace

namespace {

constexpr platform::Vec3 kMarkerOffset{0.3f, -0.1f, 0.0f};

// Null for a cell outside the lists, which also covers the time before MakeMarkers has filled
// them.
platform::Node* Marker(const std::vector<std::vector<platform::NodeRef>>& list, CellPos cell) {
  if (cell.x < 0 || cell.x >= static_cast<int>(list.size())) return nullptr;
  if (cell.y < 0 || cell.y >= static_cast<int>(list[cell.x].size())) return nullptr;
  return list[cell.x][cell.y].Get();
}

// Cell {2, 3} lands at local position (2.3, 2.9, 0), so the parent must use one unit per cell.
// Markers start hidden.
void PrepareMarker(platform::Node* node, CellPos cell) {
  node->localPosition = platform::Vec3(static_cast<float>(cell.x), static_cast<float>(cell.y), 0) +
                        kMarkerOffset;
  node->sortingLayer = "Prop";
  node->sortingOrder = 4;
  node->SetActive(false);
}

// Which cubes the armed prop may act on.
bool Allowed(const CubeConfig& record) {
  // The raised number may not pass _Top: with _Top at 6, a 4 may become 6 but a 5 is refused.
  if (PlayerDataInfo::isAdd2) return record.CUBE_TYPE + 2 <= BoardData::_Top;
  // A 1 has no lower number to go to.
  if (PlayerDataInfo::isDec1) return record.CUBE_TYPE != 1;
  return true;
}

}  // namespace

void PropContronl::Awake() { instance = this; }

void PropContronl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void PropContronl::Start() { MakeMarkers(); }

void PropContronl::MakeMarkers() {
  // Replaces the old columns with empty ones, so the push_back calls below put row r at index r.
  HammerList.assign(GameConfig::MAX_COL, {});
  PorpList.assign(GameConfig::MAX_COL, {});
  platform::Node* parent = propParent ? propParent : node();
  for (int c = 0; c < GameConfig::MAX_COL; ++c) {
    for (int r = 0; r < GameConfig::MAX_ROW; ++r) {
      platform::Node* hammer = AssetConfig::instance && AssetConfig::instance->Hammer
                                   ? platform::Node::Instantiate(AssetConfig::instance->Hammer, parent)
                                   : platform::Node::Create("Hammer", parent);
      // Gives the instantiated copy and the bare fallback node the same name.
      hammer->SetName("Hammer");
      hammer->localScale = GameConfig::Hammer_Sacles;
      PrepareMarker(hammer, {c, r});
      HammerList[c].push_back(hammer);

      platform::Node* overlay = platform::Node::Create("_porp", parent);
      overlay->AddComponent<platform::SpriteRenderer>(TextureConfig::instance.Add2Sprite);
      overlay->localScale = {0.6f, 0.6f, 0.6f};
      PrepareMarker(overlay, {c, r});
      PorpList[c].push_back(overlay);
    }
  }
}

bool PropContronl::AnyArmed() {
  return PlayerDataInfo::isHammer || PlayerDataInfo::isDec1 || PlayerDataInfo::isAdd2;
}

// After the hammer branch the other two flags are already off, because ShowProp(false) goes
// through HidePropMask, so the mask is not hidden twice.
void PropContronl::DisarmAll() {
  if (PlayerDataInfo::isHammer) ShowProp(false);
  if (PlayerDataInfo::isDec1 || PlayerDataInfo::isAdd2) HidePropMask();
}

void PropContronl::OnClickDec1Btn() {
  ToolUtil::MusicUtil::Instance().PlayEffectMusic("ui_btn_click");
  if (!TouchEvent::CanClick || !GameManager::GameStart) return;
  if (PlayerDataInfo::Dec1Count > 0) {
    // Must come before the new flag is set, since HidePropMask clears isDec1 and isAdd2 and would
    // undo the arming. Dec1Count is not reduced here; arming alone costs nothing.
    DisarmAll();
    PlayerDataInfo::isDec1 = true;
    ShowPropMask();
    return;
  }
  if (UIView::instance) UIView::instance->ShowBuyView("Dec1");
  // Nothing is armed when the count is used up; the game is paused while the buy view is offered.
  RaiseEvent(ToolUtil::EventEnum::GamePause);
}

void PropContronl::OnClickAdd2Btn() {
  ToolUtil::MusicUtil::Instance().PlayEffectMusic("ui_btn_click");
  if (!TouchEvent::CanClick || !GameManager::GameStart) return;
  if (PlayerDataInfo::Add2Count > 0) {
    DisarmAll();
    PlayerDataInfo::isAdd2 = true;
    ShowPropMask();
    return;
  }
  if (UIView::instance) UIView::instance->ShowBuyView("Add2");
  RaiseEvent(ToolUtil::EventEnum::GamePause);
}

// Arming the hammer expects isDec1 and isAdd2 to be off already: Allowed tests them first and
// would otherwise leave some cubes under the mask.
void PropContronl::ShowProp(bool boo) {
  PlayerDataInfo::isHammer = boo;
  if (boo) {
    ShowPropMask();
  } else {
    HidePropMask();
  }
  for (auto& column : HammerList)
    for (auto& marker : column)
      if (marker) marker->SetActive(boo);
}

// Holds the combo while the player picks a cube; HidePropMask is its counterpart and resumes it.
void PropContronl::ShowPropMask() {
  if (GameView::instance) GameView::instance->CloseTips();
  if (mask) mask->SetActive(true);
  SetSortName("Prop");
  if (ComboContronl::instance) ComboContronl::instance->PauseCombo();
}

// The flags are cleared first so that Allowed accepts every cube. Otherwise SetSortName would skip
// the refused ones, and UpdatePropList would keep the overlays visible.
void PropContronl::HidePropMask() {
  PlayerDataInfo::isDec1 = false;
  PlayerDataInfo::isAdd2 = false;
  if (mask) mask->SetActive(false);
  SetSortName("Default");
  if (ComboContronl::instance) ComboContronl::instance->ResumeCombo();
}

void PropContronl::SetSortName(const char* str) {
  auto& board = BoardData::GameData_CubeList;
  for (int c = 0; c < static_cast<int>(board.size()); ++c) {
    for (int r = 0; r < static_cast<int>(board[c].size()); ++r) {
      // Refused cubes keep their layer and get no overlay. With Dec1 armed, a column of 1, 3, 1
      // lifts only the 3.
      if (!Allowed(board[c][r])) continue;
      // The node column may be shorter than the data, and a node may be gone; the overlay is still
      // updated.
      if (r < static_cast<int>(BoardData::MainGameGoList[c].size()))
        if (platform::Node* cube = BoardData::MainGameGoList[c][r].Get()) cube->sortingLayer = str;
      UpdatePropList({c, r});
    }
  }
}

// Hides the overlay unless a number prop is armed, so the hammer, which has its own markers, shows
// none here.
void PropContronl::UpdatePropList(CellPos cell) {
  platform::Node* overlay = Marker(PorpList, cell);
  if (!overlay) return;
  const platform::Sprite* icon = PlayerDataInfo::isAdd2   ? TextureConfig::instance.iconAdd2
                                 : PlayerDataInfo::isDec1 ? TextureConfig::instance.iconDec1
                                                          : nullptr;
  const bool show = PlayerDataInfo::isAdd2 || PlayerDataInfo::isDec1;
  if (show)
    if (auto* sprite = overlay->GetComponent<platform::SpriteRenderer>()) sprite->sprite = icon;
  overlay->SetActive(show);
}
