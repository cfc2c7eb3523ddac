#pragma once
// Internal helpers shared by the hit test and the input dispatch.
#include <vector>

namespace platform {
class Node;
class Dropdown;
namespace detail {
std::vector<Node*> Canvases();  // active top-level canvases in drawing order
std::vector<Dropdown*> ExpandedDropdowns();
}  // namespace detail
}  // namespace platform
