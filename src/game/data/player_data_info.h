#pragma once
// What the puzzle remembers about the player. Mirrors the store once Load has run.

class PlayerDataInfo {
 public:
  static int Coin;
  static int Level;
  static float Exp;
  static int HammerCount;
  static int Dec1Count;
  static int Add2Count;
  static bool CanCallFreePP;
  static bool CanCallFreeAM;
  // Arming flags of the props; not stored.
  static bool isHammer;
  static bool isDec1;
  static bool isAdd2;

  // Reads every stored value; a key found missing in this load gets the game's default
  // (0 coins, level 1, no experience, 2 of each prop, both first-time rewards pending).
  static void Load();
  // Back to the values of a fresh process (tests and a new game scene).
  static void ResetToInitial();
};
