#pragma once
// The modifier feed: three "+1" records whose objects rotate by one slot at every tap.
#include "game/board/cube_config.h"
#include "platform/engine/behaviour.h"

namespace platform {
class Node;
}

class BottomView : public platform::Behaviour {
 public:
  static BottomView* instance;
  platform::Node* GameParent = nullptr;  // parent of the feed cubes

  void initBottomView();
  platform::Node* CreatorCube(const CubeConfig& info, platform::Node* parent);
  void AddOneData();
  int GetLastBottomDataIndex() const;
  void PopData();
  void MoveAction();
  void UpdateGameCubeInfo();
  void UpdateCube(const CubeConfig& info, platform::Node* _cube);
  void BottomViewClearAllData();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
