#pragma once
// The board's drawing: cubes appearing, changing number, blinking out with a burst, falling and
// dropping in, coin markers flying to the counter, and the pulsing hint.
#include <string_view>
#include <vector>

#include "game/board/cell_pos.h"
#include "game/board/cube_config.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"

namespace platform {
class Node;
struct Sprite;
}  // namespace platform

class GameView : public platform::Behaviour {
 public:
  static GameView* instance;
  // Spare coin markers.
  static std::vector<platform::NodeRef> MoneyGoList;
  static constexpr int kTipsTag = 99;

  platform::Node* GameParent = nullptr;  // parent of the cubes (the board's frame)
  platform::Node* Tips = nullptr;        // the hint marker

  void InitGameCube();
  void InitGameCubeSprite();
  platform::Node* CreatorCube(const CubeConfig& info, platform::Node* parent);
  void CreatorRectBg();
  void UpdateCube(const CubeConfig& info, platform::Node* _cube, bool Top = false);
  void UpdateGameCubeInfo();
  const platform::Sprite* GetCubeSprite(std::string_view name) const;
  void GameViewClearAllData();
  void ShowTips();
  void CloseTips();
  void AddGold(platform::Node* go);
  void GetMoneyToGo(platform::Node* go);
  void PutGoToMoneyList(platform::Node* go);
  // The merge blink of a group's cube; `target` is the group's merged cell.
  void MergeBlink(platform::Node* object, CellPos target, bool clear);
  // The fall of a compacted cube to its cell.
  void MoveFall(platform::Node* object, CellPos cell, float duration);
  // A cube object for a refill that has no spare one (not added to the board lists).
  platform::Node* CreateCubeObject(const CubeConfig& info);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Burst(platform::Node* object, CellPos target);
  platform::Node* Named(const char* name) const;
};
