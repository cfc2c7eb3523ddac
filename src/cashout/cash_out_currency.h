/*
 * Supplies the texts that tie a reward to its currency and to the event that earned it: the ids of
 * PayPal, Amazon and the phone prize, each followed by its event names. The values serve as lookup
 * keys, so changing a spelling or a letter's case breaks the match with the configuration, while
 * renaming a constant does not.
 */
#pragma once
// Currency ids and reward event names of the cash-out module. An event name is the key of a pop rule
// in the redeem configuration.

namespace Velnora {

struct CashOutCurrency {
  static constexpr const char* Currency_PayPal = "PayPal";
  static constexpr const char* Currency_PP_FlyPP = "FlyPP";
  static constexpr const char* Currency_PP_FreePP = "FreePP";
  static constexpr const char* Currency_PP_MergePP = "MergePP";
  static constexpr const char* Currency_PP_SignPP = "SignPP";
  // The second-currency offer of the receipt screen; the value really is "DoubleAM".
  static constexpr const char* Currency_PP_DoublePP = "DoubleAM";
  // These carry no currency mark, unlike the phone's "PuzzleiP1" to "PuzzleiP4", so the two sets
  // stay distinct as keys.
  static constexpr const char* Currency_PP_Puzzle1 = "Puzzle1";
  static constexpr const char* Currency_PP_Puzzle2 = "Puzzle2";
  static constexpr const char* Currency_PP_Puzzle3 = "Puzzle3";
  static constexpr const char* Currency_PP_Puzzle4 = "Puzzle4";

  static constexpr const char* Currency_Amazon = "Amazon";
  static constexpr const char* Currency_AM_FreeAM = "FreeAM";
  static constexpr const char* Currency_AM_MergeAM = "MergeAM";
  static constexpr const char* Currency_AM_OnlineAM = "OnlineAM";
  // Ends in "Am" where the other Amazon events end in "AM"; text comparison is case-sensitive, so
  // it must be kept as written.
  static constexpr const char* Currency_AM_FlyAm = "FlyAm";

  static constexpr const char* Currency_iPhone12 = "iPhone12";
  // Begins with the currency id itself, so a test for the prefix "iPhone12" would match both;
  // compare whole texts.
  static constexpr const char* Currency_iPhone12_State1 = "iPhone12Rv";
  // "iP1" is also the ending of "PuzzleiP1" and "TaskiP1", another reason to match the whole name
  // and not a part.
  static constexpr const char* Currency_iPhone12_iP1 = "iP1";
  static constexpr const char* Currency_iPhone12_iP2 = "iP2";
  static constexpr const char* Currency_iPhone12_iP3 = "iP3";
  static constexpr const char* Currency_iPhone12_iP4 = "iP4";
  static constexpr const char* Currency_iPhone12_iP5 = "iP5";
  static constexpr const char* Currency_iPhone12_iP6 = "iP6";
  static constexpr const char* Currency_iPhone12_iP7 = "iP7";
  static constexpr const char* Currency_iPhone12_PuzzleiP1 = "PuzzleiP1";
  static constexpr const char* Currency_iPhone12_PuzzleiP2 = "PuzzleiP2";
  static constexpr const char* Currency_iPhone12_PuzzleiP3 = "PuzzleiP3";
  static constexpr const char* Currency_iPhone12_PuzzleiP4 = "PuzzleiP4";
  static constexpr const char* Currency_iPhone12_TaskiP1 = "TaskiP1";
  static constexpr const char* Currency_iPhone12_TaskiP2 = "TaskiP2";
  static constexpr const char* Currency_iPhone12_TaskiP3 = "TaskiP3";
  static constexpr const char* Currency_iPhone12_TaskiP4 = "TaskiP4";
  static constexpr const char* Currency_iPhone12_TaskiP5 = "TaskiP5";
};

}  // namespace Velnora
