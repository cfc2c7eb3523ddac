/*
 * Gives each analytics event one constant, so a misspelt name fails to compile instead of reaching
 * the reports as a different event. The constants are literals that need no object and convert to
 * std::string when handed to CData's logging calls. The literal is what gets sent: renaming a
 * field leaves the reports as they are, while editing its text starts a new event.
 */
#pragma once
// The analytics event names. Each value is the field's own name except C_P_PP.
// Compile-time texts, so any static initialiser may use them safely.

namespace Velnora::Analytics {

// Compare these by content, for example through std::string, since == between two const char*
// values compares addresses.
class CDataEvenName {
 public:
  static constexpr const char* C_S_PP = "C_S_PP";
  // Look for C_P_001 in the reports, not for the field's name; changing the text to match the
  // field would split the event's counts in two.
  static constexpr const char* C_P_PP = "C_P_001";
  static constexpr const char* C_Init = "C_Init";
  static constexpr const char* C_Start = "C_Start";
  static constexpr const char* C_Play = "C_Play";
  // Also the placement position that bypasses advert pacing.
  static constexpr const char* C_Replay = "C_Replay";
  static constexpr const char* C_NextLevel = "C_NextLevel";
  static constexpr const char* C_ExitPlay = "C_ExitPlay";
  // Must stay paired with C_Game_Level_End: both carry gameType and levelID, which is what lets a
  // start be matched to its end.
  static constexpr const char* C_Game_Level_Start = "C_Game_Level_Start";
  static constexpr const char* C_Game_Level_End = "C_Game_Level_End";
  static constexpr const char* C_Ad_showAdAnyway = "C_Ad_showAdAnyway";
  static constexpr const char* C_Ad_Rewarded_WillDidShow = "C_Ad_Rewarded_WillDidShow";
  // A separate event from C_Ad_Rewarded_Show_NoAd, with its own text; swapping the two compiles
  // and quietly moves the counts.
  static constexpr const char* C_Ad_Rewarded_NoAd = "C_Ad_Rewarded_NoAd";
  static constexpr const char* C_Ad_Interstitial_NoAd = "C_Ad_Interstitial_NoAd";
  static constexpr const char* C_Ad_Banner_WillDidShow = "C_Ad_Banner_WillDidShow";
  // Not the same event as C_Ad_Banner_DidHide below, although the names are close.
  static constexpr const char* C_Ad_Banner_WillDidHide = "C_Ad_Banner_WillDidHide";
  static constexpr const char* C_Ad_Rewarded_Loading = "C_Ad_Rewarded_Loading";
  // The spelling Succed is part of the text sent, here and in the other names that have it, so it
  // has to stay for the counts to continue.
  static constexpr const char* C_Ad_Rewarded_Load_Succed = "C_Ad_Rewarded_Load_Succed";
  static constexpr const char* C_Ad_Rewarded_Load_Error = "C_Ad_Rewarded_Load_Error";
  static constexpr const char* C_Ad_Rewarded_Show_Succed = "C_Ad_Rewarded_Show_Succed";
  static constexpr const char* C_Ad_Rewarded_Show_Error = "C_Ad_Rewarded_Show_Error";
  static constexpr const char* C_Ad_Rewarded_Show_NoAd = "C_Ad_Rewarded_Show_NoAd";
  static constexpr const char* C_Ad_Rewarded_Reward = "C_Ad_Rewarded_Reward";
  static constexpr const char* C_Ad_Rewarded_Skip = "C_Ad_Rewarded_Skip";
  static constexpr const char* C_Ad_Rewarded_Clicked = "C_Ad_Rewarded_Clicked";
  static constexpr const char* C_Ad_Interstitial_Loading = "C_Ad_Interstitial_Loading";
  static constexpr const char* C_Ad_Interstitial_Load_Succed = "C_Ad_Interstitial_Load_Succed";
  static constexpr const char* C_Ad_Interstitial_Load_Error = "C_Ad_Interstitial_Load_Error";
  static constexpr const char* C_Ad_Interstitial_WillDidShow = "C_Ad_Interstitial_WillDidShow";
  static constexpr const char* C_Ad_Interstitial_Show_Succed = "C_Ad_Interstitial_Show_Succed";
  static constexpr const char* C_Ad_Interstitial_Show_Error = "C_Ad_Interstitial_Show_Error";
  static constexpr const char* C_Ad_Interstitial_Show_NoAd = "C_Ad_Interstitial_Show_NoAd";
  static constexpr const char* C_Ad_Interstitial_Clicked = "C_Ad_Interstitial_Clicked";
  static constexpr const char* C_Ad_Banner_Loading = "C_Ad_Banner_Loading";
  static constexpr const char* C_Ad_Banner_Load_Succed = "C_Ad_Banner_Load_Succed";
  static constexpr const char* C_Ad_Banner_Load_Error = "C_Ad_Banner_Load_Error";
  static constexpr const char* C_Ad_Banner_Show_Succed = "C_Ad_Banner_Show_Succed";
  static constexpr const char* C_Ad_Banner_Show_Error = "C_Ad_Banner_Show_Error";
  static constexpr const char* C_Ad_Banner_DidHide = "C_Ad_Banner_DidHide";
};

}  // namespace Velnora::Analytics
