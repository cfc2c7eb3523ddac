#pragma once
// The ordered list of sorting layer names: world drawables are drawn by (layer index, sortingOrder,
// tree order). Default list: "Background", "Default", "Prop", "Effect", "UI". An unknown name sorts as
// "Default".
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SortingLayers {
 public:
  static void Set(std::vector<std::string> names);
  static const std::vector<std::string>& Names();
  static int IndexOf(std::string_view name);
  static void Reset();
};

}  // namespace platform
