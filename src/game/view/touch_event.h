#pragma once
// Board input: a press on the board becomes a cell; it uses an armed prop or raises OnClickNum.
// The node carrying it sits at the board's origin.
#include "game/board/cell_pos.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/vec2.h"

class TouchEvent : public platform::Behaviour {
 public:
  static TouchEvent* instance;
  // Board taps are accepted.
  static bool CanClick;

  // Both coordinates to the nearest whole number, halves to the even neighbour.
  static CellPos GetMouseClickToVec2(platform::Vec2 mousePos);
  // A press at a world point (what the frame's input does with a new press).
  void OnPress(platform::Vec2 world);

  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void UseProp(CellPos cell);
};
