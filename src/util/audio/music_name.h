/*
 * Holds clip names as compile-time strings, without state. MusicUtilBase puts the folder in front
 * of such a name to find the resource, so "bgm1" is looked up as "Audio/bgm1".
 */
#pragma once
// The game's effect and music names: clip names of the resource folder "Audio".

namespace ToolUtil {

class MusicName {
 public:
  // The string, not the constant's name, is the lookup key: changing its spelling without renaming
  // the resource makes the sound silently disappear.
  static constexpr const char* button = "butoon";
  // The words are swapped because a C++ identifier cannot begin with a digit.
  static constexpr const char* Boom_2048 = "2048boom";
  static constexpr const char* game_background = "bgm1";
  static constexpr const char* game_connect1 = "game_connect1";
  static constexpr const char* game_connect2 = "game_connect2";
  static constexpr const char* game_connect3 = "game_connect3";
  static constexpr const char* game_connect4 = "game_connect4";
  static constexpr const char* game_connect5 = "game_connect5";
  static constexpr const char* game_connect6 = "game_connect6";
  static constexpr const char* game_connect7 = "game_connect7";
  static constexpr const char* game_connect8 = "game_connect8";
  static constexpr const char* game_entry = "game_entry";
  static constexpr const char* game_levelbar = "game_levelbar";
  static constexpr const char* game_merge1 = "game_merge1";
  static constexpr const char* level_up = "level_up";
  static constexpr const char* pp_fly = "pp_fly";
  static constexpr const char* ui_btn_click = "ui_btn_click";
  static constexpr const char* ui_pop_close = "ui_pop_close";
  // The pop-up opens with the closing sound.
  static constexpr const char* ui_pop_up = "ui_pop_close";
};

}  // namespace ToolUtil
