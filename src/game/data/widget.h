#pragma once
// Fits the main camera to the window: the design's width stays on screen at any aspect. Re-fits when
// the window changes size.
#include "game/data/widget_fit.h"
#include "platform/engine/behaviour.h"

class Widget : public platform::Behaviour {
 public:
  WidgetFit fit;

  void Awake() override;
  void Update(float dt) override;

 private:
  void Apply();
  int _width = -1;
  int _height = -1;
};
