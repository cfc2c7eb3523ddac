/*
 * Runs a turn of the board as a chain of timed steps. AddCube changes the tapped cube's number and
 * schedules CheckConnect, or checkFall if the cube is gone. CheckConnect starts a compound
 * coroutine for each group and schedules checkFall, which passes through checkEmpty to FallDown to
 * close the gaps and refill the columns; a landed drop raises DownFinish. A pass that finds no
 * group ends the turn, unless a removed cube still has to be replaced. The steps share the board
 * lists, the fall counters and the turn flags, and ClearAndStopGame breaks the chain wherever it
 * stands.
 */
#include "game/board/game_control.h"

#include "game/board/board_data.h"
#include "game/board/board_rules.h"
#include "game/combo/combo_contronl.h"
#include "game/data/player_data_info.h"
#include "game/flow/event_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/game_manager.h"
#include "game/support/game_ads.h"
#include "game/view/game_view.h"
#include "game/view/touch_event.h"
#include "platform/core/log.h"
#include "platform/core/static_state.h"
#include "platform/engine/coroutine.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "util/audio/music_util.h"

using ToolUtil::EventEnum;

GameControl* GameControl::instance = nullptr;
bool GameControl::SendFinish = false;
// Per column, the number of cells checkEmpty has removed, which is the number of cubes FallDown
// puts back.
std::array<int, GameConfig::MAX_COL> GameControl::DownArray{};
// Indexed by the row a cube lands on, not the one it leaves; holds how many rows it falls, 0 for a
// cube that stays.
int GameControl::DownColRow[GameConfig::MAX_COL][GameConfig::MAX_ROW]{};
int GameControl::HammerType = 0;
// A queue matched entry by entry with AllEmptyGo: checkEmpty appends to both and FallDown takes
// from the front of both.
std::vector<CubeConfig> GameControl::AllEmptyDataList;
std::vector<platform::NodeRef> GameControl::AllEmptyGo;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register("GameControl", [] {
  GameControl::instance = nullptr;
  GameControl::SendFinish = false;
  GameControl::DownArray = {};
  for (auto& column : GameControl::DownColRow)
    for (int& row : column) row = 0;
  GameControl::HammerType = 0;
  GameControl::AllEmptyDataList.clear();
  GameControl::AllEmptyGo.clear();
});
}  // namespace

namespace {

constexpr double kConnectDelay = 0.4;
constexpr double kEmptyFallDelay = 0.2;
constexpr double kMergeFallDelay = 0.29;
constexpr int kMaxNumber = 25;
constexpr float kMergeExp = 10.0f;

platform::Node* CubeObject(CellPos pos) {
  auto& lists = BoardData::MainGameGoList;
  if (pos.x < 0 || pos.x >= static_cast<int>(lists.size())) return nullptr;
  auto& column = lists[pos.x];
  if (pos.y < 0 || pos.y >= static_cast<int>(column.size())) return nullptr;
  return column[pos.y].Get();
}

void PlayEffect(const char* name) { ToolUtil::MusicUtil::Instance().PlayEffectMusic(name); }

void ClearDownState() {
  GameControl::DownArray.fill(0);
  for (auto& column : GameControl::DownColRow)
    for (int& n : column) n = 0;
}

}  // namespace

void GameControl::Awake() {
  instance = this;
  // The turn state of an earlier game screen (left mid-turn) does not carry over.
  SendFinish = false;
  HammerType = 0;
  AllEmptyDataList.clear();
  AllEmptyGo.clear();
  ClearDownState();
  AllEmptyDataList.reserve(CubeGroup::kCells);
  AllEmptyGo.reserve(CubeGroup::kCells);
  _scheduled.reserve(8);
  EventManager::Instance().RegistEvent();
  ToolUtil::MusicUtil::Instance().PlayBGMusic("bgm1");
}

void GameControl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameControl::Update(float dt) {
  if (!GameManager::GameStart) return;
  GameTime += dt;
  if (GameTime > 2.0f && CanFindTips) {
    CanFindTips = false;
    if (GameView::instance) GameView::instance->ShowTips();
  }
}

void GameControl::Schedule(double seconds, void (GameControl::*step)()) {
  // Fired handles are pruned here; the list only ever holds the few steps of one turn.
  std::erase_if(_scheduled,
                [](platform::TimerHandle h) { return !platform::Engine::Instance().IsPending(h); });
  _scheduled.push_back(platform::Engine::Instance().After(
      seconds, [this, step] { (this->*step)(); }, platform::Clock::Game, Life()));
}

bool GameControl::IsIdle() const {
  // A fall can finish while the turn still has checks to come, so the timers and both flags have
  // to agree before the board counts as at rest.
  if (_turnRunning || !CanCheckFall) return false;
  for (auto handle : _scheduled)
    if (platform::Engine::Instance().IsPending(handle)) return false;
  return true;
}

void GameControl::CollectGold(platform::Node* cube) {
  if (!cube || !GameView::instance) return;
  if (platform::Node* gold = cube->FindChild("Gold")) GameView::instance->PutGoToMoneyList(gold);
}

CubeConfig* GameControl::TryGetData(CellPos pos) { return BoardRules::TryGetData(pos); }
int GameControl::GetDownType(CellPos pos) { return BoardRules::GetDownType(pos, GameManager::CurrGameMode); }
void GameControl::ResetInit() { BoardRules::ResetInit(); }
CellPos GameControl::FindMinItem(std::span<const CellPos> ignore) { return BoardRules::FindMinItem(ignore); }
std::array<CellPos, 3> GameControl::FindMinItem3() { return BoardRules::FindMinItem3(); }
CellPos GameControl::FindTips() { return BoardRules::FindTips(); }
CubeConfig* GameControl::GetLastBottomData() { return BoardRules::GetLastBottomData(); }

// The record stays in its column with number 0; checkFall counts such cells and checkEmpty takes
// them out.
void GameControl::ClearIndex(CellPos pos) {
  if (pos.x < 0 || pos.x >= GameConfig::MAX_COL) return;
  if (CubeConfig* record = BoardRules::RecordAt(pos)) record->CUBE_TYPE = 0;
}

void GameControl::AddCube(CellPos ClickIndex, int Num) {
  TouchEvent::CanClick = false;
  ClearTag = false;
  CallMergePP = false;
  OnClickIndex = ClickIndex;
  const CubeConfig* modifier = GetLastBottomData();
  CubeConfig* record = nullptr;
  for (auto& column : BoardData::GameData_CubeList)
    for (auto& r : column)
      if (r.CUBE_COL == ClickIndex.x && r.CUBE_ROW == ClickIndex.y) record = &r;
  if (!modifier || !record) {
    // Nothing to change: the board stays as it is and takes taps again.
    platform::Log::Warn(std::string("GameControl.AddCube: no ") +
                        (modifier ? "cube at " : "feed record for ") + ClickIndex.ToString());
    TouchEvent::CanClick = true;
    return;
  }
  _turnRunning = true;
  if (ToolUtil::MusicUtil::Instance().MusicInfo.IsShake) GameAds::vibrateShort();
  PlayEffect("game_merge1");
  if (GameView::instance) GameView::instance->CloseTips();
  CanFindTips = false;

  // A nonzero Num takes the place of the feed's modifier. Otherwise a 5 with code 4 becomes 4, and
  // a 2 with code 5 becomes 0 and leaves the valid range.
  record->CUBE_TYPE += Num != 0 ? Num : BoardRules::ModifierAmount(modifier->CUBE_TYPE);
  ClearCombo = 0;
  if (record->CUBE_TYPE >= 1 && record->CUBE_TYPE <= kMaxNumber) {
    RaiseEvent(EventEnum::UpdateGameView);
    Schedule(kConnectDelay, &GameControl::CheckConnect);
    return;
  }
  // Tells the later steps that a cell was emptied without a merge: checkFall may then be deferred
  // instead of dropped, and CheckConnect does not end the turn.
  DecEmpty = true;
  record->CUBE_TYPE = 0;
  RaiseEvent(EventEnum::UpdateGameView);
  CollectGold(CubeObject(ClickIndex));
  Schedule(kEmptyFallDelay, &GameControl::checkFall);
}

void GameControl::CheckConnect() {
  CubeGroup totalPass;
  bool found = false;
  for (int c = 0; c < GameConfig::MAX_COL; ++c) {
    for (int r = 0; r < GameConfig::MAX_ROW; ++r) {
      // A cell already in a group of this pass would find the same group again and merge it twice.
      if (BoardRules::checkPass(totalPass, {c, r})) continue;
      const CubeConfig* origin = BoardRules::RecordAt({c, r});
      if (!origin) continue;
      CubeGroup group = BoardRules::SearchGroup({c, r}, origin->CUBE_TYPE);
      if (group.Count() < 3) continue;
      if (group.Count() > 3) CallMergePP = true;
      totalPass.Merge(group);
      ++ClearCombo;
      StartCoroutine(compound(group));
      found = true;
    }
  }
  if (found) {
    SpeedUp = 0.01f;
    // compound zeroes the merged cells 0.01 s after it starts, so at normal speed they are empty
    // well before checkFall counts them.
    Schedule(kMergeFallDelay, &GameControl::checkFall);
  } else {
    // TurnEnd runs only when DecEmpty is false. It returns false after a turn without a merge and
    // the work stops here; after a turn with merges checkFall runs once more, so that FallDown can
    // report the board at rest.
    if (!DecEmpty && !TurnEnd()) return;
    checkFall();
  }
  if (ClearCombo >= 2) RaiseEvent(EventEnum::AddHp);
}

// Returns whether the turn merged anything. At most one reward event is raised, by the order of
// the branches, and GameStart is raised when none is.
bool GameControl::TurnEnd() {
  TouchEvent::CanClick = true;
  GameTime = 0.0f;
  CanFindTips = true;
  SpeedUp = 0.0f;
  _turnRunning = false;
  if (ClearCombo == 0) {
    if (HammerType == 0) RaiseEvent(EventEnum::SubHp);
    HammerType = 0;
    ClickCombo = 0;
    RaiseEvent(EventEnum::CubeClearFinish);
    RaiseEvent(EventEnum::GameStart);
    return false;
  }
  HammerType = 0;
  // The first-time rewards are spent for this run here; the hub stores it when their receipt ends.
  if (PlayerDataInfo::CanCallFreePP) {
    ClickCombo = 0;
    PlayerDataInfo::CanCallFreePP = false;
    RaiseEvent(EventEnum::FreePP);
  } else if (PlayerDataInfo::CanCallFreeAM) {
    ClickCombo = 0;
    PlayerDataInfo::CanCallFreeAM = false;
    RaiseEvent(EventEnum::FreeAM);
  } else if (ClearCombo > 1 || CallMergePP) {
    ClickCombo = 0;
    RaiseEvent(EventEnum::MergePP);
  } else if (ClickCombo == 3) {
    // ClickCombo grows by one per merging turn, so three such turns in a row lead here, provided
    // no earlier branch reset it.
    ClickCombo = 0;
    RaiseEvent(EventEnum::MergeAM);
  } else {
    RaiseEvent(EventEnum::GameStart);
  }
  RaiseEvent(EventEnum::CubeClearFinish);
  return true;
}

platform::Routine GameControl::compound(CubeGroup sameList) {
  // Lets CheckConnect finish its scan on the old numbers; a cube raised too early could be counted
  // into another group.
  co_await platform::WaitRealtime(0.01);
  if (!ClearTag) {
    ClearTag = true;
    ++ClickCombo;
  }
  const bool hasClick = checkClickIndex(sameList);
  const CellPos target = hasClick ? OnClickIndex : sameList[0];
  for (int i = 0; i < sameList.Count(); ++i) {
    const CellPos pos = sameList[i];
    platform::Node* object = CubeObject(pos);
    if (pos == target) {
      PlayEffect("2048boom");
      RaiseEvent(EventEnum::AddExp, {kMergeExp});
      if (CubeConfig* record = BoardRules::RecordAt(pos)) {
        // The size of the group does not matter: three 4s or five 4s both leave one 5.
        record->CUBE_TYPE += 1;
        if (GameView::instance) GameView::instance->UpdateCube(*record, object, false);
        CollectGold(object);
        if (record->CUBE_TYPE > BoardData::_Top) BoardData::_Top = record->CUBE_TYPE;
      }
      if (GameView::instance) GameView::instance->MergeBlink(object, target, false);
    } else {
      if (GameView::instance) GameView::instance->MergeBlink(object, target, true);
      ClearIndex(pos);
    }
    if (hasClick && i == sameList.Count() - 1) OnClickIndex = kNoClickIndex;
  }
  co_await platform::WaitRealtime(0.2);
  if (ComboContronl::instance) ComboContronl::instance->AddComboCount();
}

void GameControl::checkFall() {
  if (!CanCheckFall) {
    // A fall is under way; FallDown starts this one when it ends.
    if (DecEmpty) _fallDeferred = true;
    return;
  }
  CanCheckFall = false;
  auto& board = BoardData::GameData_CubeList;
  for (int c = 0; c < static_cast<int>(board.size()); ++c) {
    // Counts the emptied cells below the current row. A column of 3 0 0 5 2 moves its 5 and 2 down
    // by 2, to rows 1 and 2.
    int n = 0;
    for (int r = 0; r < static_cast<int>(board[c].size()); ++r) {
      CubeConfig& record = board[c][r];
      if (record.CUBE_TYPE == 0) {
        ++n;
        continue;
      }
      record.CUBE_ROW = r - n;
      if (r - n < GameConfig::MAX_ROW) DownColRow[c][r - n] = n;
    }
  }
  checkEmpty();
}

void GameControl::checkEmpty() {
  auto& board = BoardData::GameData_CubeList;
  auto& objects = BoardData::MainGameGoList;
  for (int c = static_cast<int>(board.size()) - 1; c >= 0; --c) {
    // Goes from the top down, since an erase shifts only the rows above it, which have been
    // visited.
    for (int r = static_cast<int>(board[c].size()) - 1; r >= 0; --r) {
      if (board[c][r].CUBE_TYPE != 0) continue;
      ++DownArray[c];
      AllEmptyDataList.push_back(board[c][r]);
      platform::NodeRef object = r < static_cast<int>(objects[c].size()) ? objects[c][r]
                                                                         : platform::NodeRef();
      AllEmptyGo.push_back(object);
      CollectGold(object.Get());
      board[c].erase(board[c].begin() + r);
      if (r < static_cast<int>(objects[c].size())) objects[c].erase(objects[c].begin() + r);
    }
  }
  StartCoroutine(FallDown());
}

platform::Routine GameControl::FallDown() {
  if (ClearCombo != 0) co_await platform::WaitRealtime(0.1 - SpeedUp);
  for (int c = 0; c < GameConfig::MAX_COL; ++c) {
    for (int r = 0; r < GameConfig::MAX_ROW; ++r) {
      if (DownColRow[c][r] <= 0) continue;
      // checkEmpty has already closed the gaps, so the object at the landing index is the one that
      // has to move there.
      if (GameView::instance) GameView::instance->MoveFall(CubeObject({c, r}), {c, r}, 0.4f - SpeedUp);
      DownColRow[c][r] = 0;
    }
  }
  co_await platform::WaitRealtime(0.2);
  auto& board = BoardData::GameData_CubeList;
  for (int c = 0; c < GameConfig::MAX_COL; ++c) {
    for (int k = 0; k < DownArray[c] && !AllEmptyDataList.empty(); ++k) {
      // Removed cubes are reused from the front of the queue, which was filled from the last
      // column, so one may return in another column; its column, row and number are therefore all
      // set anew.
      CubeConfig record = AllEmptyDataList.front();
      // The current size is the lowest free row: a column with three cubes left is refilled at
      // rows 3 and 4.
      const CellPos pos{c, static_cast<int>(board[c].size())};
      record.CUBE_TYPE = GetDownType(pos);
      record.CUBE_COL = c;
      record.CUBE_ROW = pos.y;
      board[c].push_back(record);
      platform::NodeRef object = AllEmptyGo.empty() ? platform::NodeRef() : AllEmptyGo.front();
      if (GameView::instance) {
        if (!object) object = GameView::instance->CreateCubeObject(record);
        GameView::instance->AddGold(object.Get());
      }
      BoardData::MainGameGoList[c].push_back(object);
      if (GameView::instance) GameView::instance->UpdateCube(record, object.Get(), true);
      AllEmptyDataList.erase(AllEmptyDataList.begin());
      if (!AllEmptyGo.empty()) AllEmptyGo.erase(AllEmptyGo.begin());
    }
  }
  DownArray.fill(0);
  DecEmpty = false;
  SendFinish = false;
  CanCheckFall = true;
  // This must follow the reset of CanCheckFall, or checkFall would only defer itself again.
  if (_fallDeferred) {
    _fallDeferred = false;
    if (BoardRules::HasEmptyCell()) {
      DecEmpty = true;
      checkFall();
    }
  }
  if (IsIdle() && ComboContronl::instance) ComboContronl::instance->BoardRested();
}

void GameControl::OnDropLanded(uint32_t epoch) {
  // An epoch from before the last ClearAndStopGame belongs to a board that is gone. On the current
  // board only the first landing of a fall gets through.
  if (epoch != _boardEpoch || SendFinish) return;
  SendFinish = true;
  RaiseEvent(EventEnum::DownFinish);
}

void GameControl::ClearAndStopGame() {
  StopAllCoroutines();
  for (auto handle : _scheduled) platform::Engine::Instance().Cancel(handle);
  _scheduled.clear();
  // checkEmpty took these objects out of MainGameGoList, so a cleanup that walks the board would
  // not find them.
  for (auto& object : AllEmptyGo) platform::Node::Destroy(object.Get());
  AllEmptyGo.clear();
  AllEmptyDataList.clear();
  ClearCombo = 0;
  DecEmpty = false;
  SendFinish = false;
  ClearDownState();
  // The rest of a turn cut short: nothing of the old board may act on the new one.
  CanCheckFall = true;
  _turnRunning = false;
  _fallDeferred = false;
  HammerType = 0;
  SpeedUp = 0.0f;
  GameTime = 0.0f;
  CanFindTips = true;
  ++_boardEpoch;
  if (ComboContronl::instance) ComboContronl::instance->CancelBonus();
}
