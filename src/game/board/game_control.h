#pragma once
// The rule engine of a turn: a tap changes a cube, connect passes merge every group of three or more,
// gravity and the refill fill the holes, and the turn ends with one outcome event. Timed steps run on
// the engine's timers and coroutines; the board itself is BoardData.
#include <array>
#include <span>
#include <vector>

#include "game/board/cell_pos.h"
#include "game/board/cube_config.h"
#include "game/board/cube_group.h"
#include "game/board/game_config.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/timer_handle.h"

class GameControl : public platform::Behaviour {
 public:
  static GameControl* instance;

  float SpeedUp = 0.0f;
  float GameTime = 0.0f;
  int ClickCombo = 0;
  bool ClearTag = false;
  bool DecEmpty = false;
  bool CallMergePP = false;
  CellPos OnClickIndex{0, 0};
  int ClearCombo = 0;
  bool CanCheckFall = true;
  bool CanFindTips = true;

  static bool SendFinish;
  static std::array<int, GameConfig::MAX_COL> DownArray;
  static int DownColRow[GameConfig::MAX_COL][GameConfig::MAX_ROW];
  static int HammerType;
  static std::vector<CubeConfig> AllEmptyDataList;
  static std::vector<platform::NodeRef> AllEmptyGo;

  void AddCube(CellPos ClickIndex, int Num = 0);
  void CheckConnect();
  void checkFall();
  void checkEmpty();
  int GetDownType(CellPos pos);
  CubeConfig* TryGetData(CellPos pos);
  bool checkClickIndex(const CubeGroup& sameList) const { return sameList.Contains(OnClickIndex); }
  void ClearIndex(CellPos pos);
  void ResetInit();
  CellPos FindMinItem(std::span<const CellPos> ignore = {});
  std::array<CellPos, 3> FindMinItem3();
  CellPos FindTips();
  CubeConfig* GetLastBottomData();
  void ClearAndStopGame();

  // No turn is resolving: no tap waits for its end, no gravity pass or scheduled step is pending.
  bool IsIdle() const;
  // Grows at every ClearAndStopGame; a drop started on an older board must not report its landing.
  uint32_t BoardEpoch() const { return _boardEpoch; }
  // The drop of a refilled cube landed (the first landing of a refill raises DownFinish).
  void OnDropLanded(uint32_t epoch);

  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  platform::Routine compound(CubeGroup sameList);
  platform::Routine FallDown();
  // The turn's end; false when the turn merged nothing (no gravity pass follows).
  bool TurnEnd();
  void Schedule(double seconds, void (GameControl::*step)());
  void CollectGold(platform::Node* cube);

  std::vector<platform::TimerHandle> _scheduled;
  bool _turnRunning = false;
  // A cell emptied by a tap waits for a gravity pass that was still busy with the last refill.
  bool _fallDeferred = false;
  uint32_t _boardEpoch = 0;
};
