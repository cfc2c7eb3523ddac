#pragma once
// The label check of one frame: every text the frame draws, laid out as the window lays it out (the
// real fonts at the real pixel size, the real boxes), fits its box at some size, draws nothing past
// it and ends no line inside a word of a script that puts spaces between words. Below a screen's top
// object two more rules hold: a ribbon's title keeps to the ribbon's face (between its rounded ends),
// and no text runs under a button it is not part of (a close button beside a title, say).
#include <string>
#include <vector>

#include "platform/backend/sdl/sdl_text.h"
#include "util/localization/language_type.h"

namespace platform {
class Node;
}

class LabelCheck {
 public:
  LabelCheck();
  bool Ready() const { return _fonts.Ready(); }
  // Checks the current frame (gtest failures name the screen, the key and the language); answers the
  // texts checked. `screen`: the top object of the screen on show, or null for no screen rules.
  std::vector<std::string> Frame(const std::string& screenName, ToolUtil::LanguageType language,
                                 const platform::Node* screen = nullptr);
  // Characters no font could draw, over every frame checked.
  bool AllDrawn() const;

 private:
  platform::SdlText _fonts;
};
