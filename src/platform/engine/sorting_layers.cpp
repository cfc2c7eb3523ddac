/*
 * Keeps one list of layer names shared by the whole program, where a name's position is its draw
 * index.
 */
#include "platform/engine/sorting_layers.h"

namespace platform {
namespace {
std::vector<std::string> Defaults() { return {"Background", "Default", "Prop", "Effect", "UI"}; }
std::vector<std::string>& List() {
  static std::vector<std::string> names = Defaults();
  return names;
}
}  // namespace

void SortingLayers::Set(std::vector<std::string> names) { List() = std::move(names); }
const std::vector<std::string>& SortingLayers::Names() { return List(); }
int SortingLayers::IndexOf(std::string_view name) {
  auto& l = List();
  // Stays 0 when the list has no "Default" entry; with the built-in list an unknown name gets 1.
  int def = 0;
  for (size_t i = 0; i < l.size(); ++i) {
    if (l[i] == name) return static_cast<int>(i);
    if (l[i] == "Default") def = static_cast<int>(i);
  }
  return def;
}
void SortingLayers::Reset() { List() = Defaults(); }

}  // namespace platform
