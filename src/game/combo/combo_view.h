#pragma once
// The combo panel: the window bar, the group counter and the effect that flies to a bonus cube.
#include "platform/engine/behaviour.h"
#include "platform/engine/vec3.h"

namespace platform {
class Image;
class Text;
class Node;
}  // namespace platform

class ComboView : public platform::Behaviour {
 public:
  static ComboView* instance;

  platform::Node* panel = nullptr;         // shown while a combo runs
  platform::Image* progressBar = nullptr;  // the window bar (fill)
  platform::Text* countText = nullptr;
  platform::Node* effect = nullptr;  // the designer's effect object, copied for each flight

  void ShowComboView();
  void hideComboView();
  void UpdateComboProgress(float progress, int comboCount);
  void UpdateExpCount(int index);
  void ShowEffect(platform::Vec3 position);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
