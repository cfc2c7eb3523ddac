#pragma once
// The cash-out module's effect names. Its screens also play "DL_Btn" (buttons) and "DL_Win"
// (the reward screen) by clip name.

namespace Velnora::ToolUtil {

class MusicName {
 public:
  static constexpr const char* OnClick_Button = "Click_Butoon";
};

}  // namespace Velnora::ToolUtil
