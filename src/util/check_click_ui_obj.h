#pragma once
// Whether the current press lands on the user interface (buttons, panels) rather than the board.
namespace Velnora::ToolUtil {

class CheckClickUIObj {
 public:
  // The pointer (mouse or touch) is over an element of a registered UI tester.
  static bool CheckGuiRaycastObjects();
  // Each of the first two touches that exist is over the UI (no touch: true).
  static bool CheckIsClickUIObj();
};

}  // namespace Velnora::ToolUtil
