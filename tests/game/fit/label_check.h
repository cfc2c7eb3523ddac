#pragma once
// The label check of one frame: every text the frame draws, laid out as the window lays it out (the
// real fonts at the real pixel size, the real boxes), fits its box at some size, draws nothing past
// it and ends no line inside a word of a script that puts spaces between words. Below a screen's top
// object three more rules hold: a ribbon's title keeps to the ribbon's face (between its rounded ends),
// a button's caption to the button's face (clear of its ends and its shadow), and no text runs under
// a button it is not part of (a close button beside a title, say).
#include <string>
#include <vector>

#include "platform/backend/sdl/sdl_text.h"
#include "platform/engine/vec2.h"
#include "platform/render/draw_command.h"
#include "platform/render/text_box.h"
#include "util/localization/language_type.h"

namespace platform {
class Node;
}

class LabelCheck {
 public:
  struct Box {
    float x0, y0, x1, y1;  // screen pixels
    bool Overlaps(const Box& o) const;
    bool Inside(const Box& o) const;
  };

  LabelCheck();
  bool Ready() const { return _fonts.Ready(); }
  // Checks the current frame (gtest failures name the screen, the key and the language); answers the
  // texts checked. `screen`: the top object of the screen on show, or null for no screen rules.
  std::vector<std::string> Frame(const std::string& screenName, ToolUtil::LanguageType language,
                                 const platform::Node* screen = nullptr);
  // Where the current frame draws the text of `node`, one box per laid-out piece (none when it is not drawn).
  std::vector<Box> Drawn(const platform::Node* node);
  // The screen box of the local rectangle [lo, hi] of `node`.
  static Box ScreenBox(const platform::Node* node, platform::Vec2 lo, platform::Vec2 hi);
  // Characters no font could draw, over every frame checked.
  bool AllDrawn() const;

 private:
  platform::render::TextBox::Laid Lay(const platform::render::DrawCommand& cmd);

  platform::SdlText _fonts;
};
