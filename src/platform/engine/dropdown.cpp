/*
 * Keeps the chosen index within the option list and works out where the opened rows lie and which
 * one a point falls on. Both setters share one clamp, and OptionAtLocal tests the rectangles that
 * OptionRect gives, so hit testing follows the layout.
 */
#include "platform/engine/dropdown.h"

#include <algorithm>

#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"

namespace platform {

void Dropdown::SetValue(int index) {
  int old = _value;
  SetValueWithoutNotify(index);
  // Compared after clamping: with three options and value 2, SetValue(9) ends at 2 again and
  // invokes nothing.
  if (_value != old) onValueChanged.Invoke(_value);
}

void Dropdown::SetValueWithoutNotify(int index) {
  if (options.empty()) {
    _value = 0;
    return;
  }
  _value = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

const std::string& Dropdown::SelectedText() const {
  static const std::string empty;
  return (_value >= 0 && _value < static_cast<int>(options.size())) ? options[_value] : empty;
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
}

void Dropdown::ClearOptions() {
  options.clear();
  _value = 0;
}

float Dropdown::ItemHeight() const {
  if (itemHeight > 0) return itemHeight;
  RectSize* r = node() ? node()->GetComponent<RectSize>() : nullptr;
  return r ? r->height : 40.0f;
}

void Dropdown::OptionRect(int i, Vec2& min, Vec2& size) const {
  RectSize* r = node() ? node()->GetComponent<RectSize>() : nullptr;
  Vec2 lo = r ? r->Min() : Vec2{-100, -20};
  float w = r ? r->width : 200.0f;
  float h = ItemHeight();
  // Rows stack downward from the rectangle's lower edge: with lo.y = -20 and h = 40, option 0
  // starts at -60 and option 1 at -100.
  min = {lo.x, lo.y - h * static_cast<float>(i + 1)};
  size = {w, h};
}

int Dropdown::OptionAtLocal(Vec2 local) const {
  if (!_expanded) return -1;
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    Vec2 mn, sz;
    OptionRect(i, mn, sz);
    // The top edge is exclusive, so a point on the border of two rows belongs to the upper one
    // only.
    if (local.x >= mn.x && local.x <= mn.x + sz.x && local.y >= mn.y && local.y < mn.y + sz.y) return i;
  }
  return -1;
}

std::unique_ptr<Component> Dropdown::Clone() const {
  auto d = std::make_unique<Dropdown>();
  d->SetEnabled(Enabled());
  d->options = options;
  d->itemHeight = itemHeight;
  d->interactable = interactable;
  d->_value = _value;
  return d;
}

}  // namespace platform
