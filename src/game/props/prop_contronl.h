#pragma once
// The props on the board: the hammer markers and the overlays of the number props, the dimming mask
// and which cubes an armed prop may act on.
#include <vector>

#include "game/board/cell_pos.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"

namespace platform {
class Node;
}

class PropContronl : public platform::Behaviour {
 public:
  static PropContronl* instance;
  // One per cell, [column][row].
  static std::vector<std::vector<platform::NodeRef>> HammerList;
  static std::vector<std::vector<platform::NodeRef>> PorpList;

  platform::Node* mask = nullptr;
  platform::Node* propParent = nullptr;  // "Prop": parent of the markers, in the board's frame

  void OnClickDec1Btn();
  void OnClickAdd2Btn();
  void ShowProp(bool boo);
  void ShowPropMask();
  void HidePropMask();
  void SetSortName(const char* str);
  void UpdatePropList(CellPos cell);
  // Disarms whatever prop is armed; nothing is spent.
  void DisarmAll();
  static bool AnyArmed();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void MakeMarkers();
};
