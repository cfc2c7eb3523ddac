#pragma once
// A choice among text options. A click on it opens the list: the options are laid out below the node's
// RectSize, one per itemHeight (RectSize height when 0), top-most in the UI; a press on an option
// selects it (onValueChanged when it changes) and closes the list; a press elsewhere closes it.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/callback_list.h"
#include "platform/engine/component.h"
#include "platform/engine/vec2.h"

namespace platform {

class Dropdown : public Component {
 public:
  std::vector<std::string> options;
  float itemHeight = 0.0f;
  bool interactable = true;

  CallbackList<int> onValueChanged;

  int Value() const { return _value; }
  void SetValue(int index);  // clamped; onValueChanged when it changes
  void SetValueWithoutNotify(int index);
  const std::string& SelectedText() const;
  void AddOptions(const std::vector<std::string>& more);
  void ClearOptions();
  void Show() { _expanded = true; }
  void Hide() { _expanded = false; }
  bool IsExpanded() const { return _expanded; }
  float ItemHeight() const;
  // Local rectangle of option `i` while expanded (bottom-left corner, size), in the node's units.
  void OptionRect(int i, Vec2& min, Vec2& size) const;
  // Option under a local point while expanded, or -1.
  int OptionAtLocal(Vec2 local) const;

  std::unique_ptr<Component> Clone() const override;
  Dropdown() = default;

 private:
  int _value = 0;
  bool _expanded = false;
};

}  // namespace platform
