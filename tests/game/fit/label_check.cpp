/*
 * Builds the current frame's draw list and lays its texts out again with real fonts, then holds
 * the pieces against rectangles in screen pixels. Frame drives this: Lay gives the pieces and
 * lines, ScreenBox turns a node's local rectangle into pixels, and the helpers find the ribbon
 * face, button face or buttons to compare with. Drawn hands out the same piece boxes for tests
 * with rules of their own. Nothing here advances time, so the caller must bring the scene to the
 * wanted state first.
 */
#include "game/fit/label_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/engine/button.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/text.h"
#include "platform/render/scene_draw_list.h"
#include "platform/render/text_box.h"
#include "platform/render/utf8.h"
#include "util/localization/language_names.h"
#include "util/localization/localized_name.h"

namespace {

using platform::Node;
using platform::Vec2;
using platform::render::DrawCommand;

using Box = LabelCheck::Box;

// Letters and digits of the scripts that separate words with spaces: a line may not end between two.
bool InSpacedWord(char32_t c) {
  // Thai, CJK and full-width characters may be parted anywhere. Hangul syllables (from 0xAC00) lie
  // outside these ranges, so Korean counts as a script with spaces.
  const bool cjkOrThai = (c >= 0x0E00 && c <= 0x0E7F) || (c >= 0x2E80 && c <= 0x9FFF) ||
                         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
  // The test for c < 0x80 comes first because isalnum is only defined for values that fit an
  // unsigned char.
  const bool punctuation = c < 0x80 && !std::isalnum(static_cast<int>(c));
  return !cjkOrThai && !punctuation && c != ' ' && c != '\n' && c != 0x00A0;
}

// The first line break inside a word, as "before|after", or nothing.
std::string SplitWord(const std::string& source, const std::vector<std::string>& lines) {
  using platform::render::Utf8;
  // Decoded to code points, so that an offset never lands inside a multi-byte character. The tags
  // go because the laid-out lines are searched for in the plain text.
  const std::u32string text = Utf8::Decode(platform::Text::StripTags(source));
  size_t at = 0;
  // Stops before the last line, which has no break after it; this also keeps lines[i + 1] in
  // range.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::u32string line = Utf8::Decode(lines[i]);
    if (line.empty()) continue;
    // Searching on from the previous line's end keeps repeated words in step. For "new game" laid
    // out as "new ga" and "me", the match ends at 6, between 'a' and 'm', and "new ga|me" is
    // returned; "new" and "game" end at 3, before the space, and pass.
    at = text.find(line, at);
    // A line that cannot be found also gives a non-empty answer, so Frame reports it as a failure.
    if (at == std::u32string::npos) return "line \"" + lines[i] + "\" not in the text";
    at += line.size();
    if (at < text.size() && InSpacedWord(text[at - 1]) && InSpacedWord(text[at]))
      return lines[i] + "|" + lines[i + 1];
  }
  return {};
}

// The name a failure is reported by: the key of a localized label, else the node's name.
std::string KeyOf(const DrawCommand& cmd) {
  // A command without a style has no node to ask, so its own text has to identify it.
  if (!cmd.style) return "caption \"" + cmd.text + "\"";
  const std::string& name = cmd.style->node()->Name();
  auto parsed = Velnora::ToolUtil::LocalizedName::Parse(name);
  return parsed.Localized() ? "key \"" + parsed.textKey + "\"" : "node " + name;
}

// The ribbon's face on screen when `text` is the title on a ribbon (a sibling named "header").
bool RibbonFace(const Node* text, Box& face) {
  const Node* parent = text->Parent();
  // A prefix test: rfind from position 0 can only match at the start, so "title-2" counts and
  // "subtitle" does not.
  if (!parent || text->Name().rfind("title", 0) != 0) return false;
  const Node* header = parent->FindChild("header");
  const auto* rect = header ? header->GetComponent<platform::RectSize>() : nullptr;
  if (!rect) return false;
  // The art keeps its tails and rounded corners (52 units a side) at every width; its band is 56
  // units high, 6 above the picture's middle.
  const float half = rect->width / 2 - 52;
  face = LabelCheck::ScreenBox(header, {-half, -22}, {half, 34});
  return true;
}

// The face of the button whose caption `text` is (a "Text" node right below it): its width less half
// its height (the rounded ends), 72 % of its height, 2 units above its middle (the shadow below).
bool ButtonFace(const Node* text, Box& face) {
  const Node* button = text->Parent();
  const std::string& name = text->Name();
  // A caption on a button's picture; a bare text link (no picture) has no face to keep to.
  const auto* picture = button ? button->GetComponent<platform::Image>() : nullptr;
  if (!picture || !picture->sprite || !(name == "Text" || name.rfind("Text-", 0) == 0) ||
      !button->GetComponent<platform::Button>())
    return false;
  const auto* rect = button->GetComponent<platform::RectSize>();
  if (!rect) return false;
  // A button of 200 x 80 gives halfWidth 80 and halfHeight 28.8: the face is 160 wide and runs
  // from -26.8 to 30.8 upwards.
  const float halfWidth = rect->width / 2 - rect->height / 4, halfHeight = rect->height * 0.36f;
  face = LabelCheck::ScreenBox(button, {-halfWidth, 2 - halfHeight}, {halfWidth, 2 + halfHeight});
  return true;
}

// Collects depth first the buttons that are on show. An inactive node ends its whole branch, and a
// button without a RectSize is left out because Frame needs its rectangle.
void Buttons(const Node* n, std::vector<const Node*>& out) {
  if (!n->ActiveInHierarchy()) return;
  if (n->GetComponent<platform::Button>() && n->GetComponent<platform::RectSize>()) out.push_back(n);
  for (const Node* child : n->Children()) Buttons(child, out);
}

}  // namespace

bool LabelCheck::Box::Overlaps(const Box& o) const {
  // Boxes must share more than one pixel on both axes, so touching edges and rounding do not
  // count: 0..10 and 9..20 do not overlap, 0..10 and 8..20 do.
  return x0 < o.x1 - 1 && o.x0 < x1 - 1 && y0 < o.y1 - 1 && o.y0 < y1 - 1;
}

bool LabelCheck::Box::Inside(const Box& o) const {
  // Allows half a pixel on each side for rounding.
  return x0 >= o.x0 - 0.5f && x1 <= o.x1 + 0.5f && y0 >= o.y0 - 0.5f && y1 <= o.y1 + 0.5f;
}

LabelCheck::Box LabelCheck::ScreenBox(const Node* node, Vec2 lo, Vec2 hi) {
  const platform::Affine2D m = platform::render::SceneDrawList::WorldToScreen() * node->WorldMatrix();
  // Starts inside out, so the first corner sets all four edges. All four corners are taken because
  // a flip or a rotation can make any of them the outermost.
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (Vec2 corner : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
    Vec2 p = m.Apply(corner);
    b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y), b.x1 = std::max(b.x1, p.x),
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

LabelCheck::LabelCheck() : _fonts(nullptr) {}

platform::render::TextBox::Laid LabelCheck::Lay(const DrawCommand& cmd) {
  // Screen pixels per local unit, as the length of the (c, d) part of the matrix. Frame scales the
  // box by the same value, so the two must stay alike.
  const float ppu = std::hypot(cmd.localToScreen.c, cmd.localToScreen.d);
  return platform::render::TextBox::Layout(cmd, ppu, [&](const std::string& s, int size, bool rtl) {
    return _fonts.Measure(s, size, cmd.bold, rtl);
  });
}

std::vector<LabelCheck::Box> LabelCheck::Drawn(const Node* node) {
  std::vector<Box> boxes;
  for (const DrawCommand& cmd : platform::render::SceneDrawList::Build(0)) {
    if (cmd.kind != DrawCommand::Kind::Text || !cmd.style || cmd.style->node() != node) continue;
    // Local y grows upwards while the pieces are placed downwards in pixels, so their origin is
    // the box's upper edge, boxY + boxHeight.
    const Vec2 topLeft = cmd.localToScreen.Apply({cmd.boxX, cmd.boxY + cmd.boxHeight});
    for (const auto& p : Lay(cmd).text.pieces)
      boxes.push_back(
          {topLeft.x + p.x, topLeft.y + p.y, topLeft.x + p.x + p.width, topLeft.y + p.y + p.height});
  }
  return boxes;
}

// The list of missing characters belongs to the fonts and is kept between frames, so ask once the
// last frame has been laid out.
bool LabelCheck::AllDrawn() const { return _fonts.Missing().empty(); }

std::vector<std::string> LabelCheck::Frame(const std::string& screenName, ToolUtil::LanguageType language,
                                           const Node* screen) {
  std::vector<const Node*> buttons;
  if (screen) Buttons(screen, buttons);
  std::vector<std::string> checked;
  for (const DrawCommand& cmd : platform::render::SceneDrawList::Build(0)) {
    // A text without a box width has nothing to fit into; it is neither checked nor part of the
    // answer.
    if (cmd.kind != DrawCommand::Kind::Text || cmd.boxWidth <= 0) continue;
    const float ppu = std::hypot(cmd.localToScreen.c, cmd.localToScreen.d);
    const auto laid = Lay(cmd);
    const std::string where = "screen " + screenName + ", " + KeyOf(cmd) + ", language " +
                              std::string(ToolUtil::LanguageNames::Name(language)) + ": \"" + cmd.text + "\"";
    // The pieces are in pixels, so the box is scaled to match: 100 x 30 units at ppu 2 become 200
    // x 60, and a piece may reach 200.5.
    const float width = cmd.boxWidth * ppu, height = cmd.boxHeight * ppu;
    EXPECT_TRUE(laid.text.fits) << where << " does not fit even at the smallest size";
    const Node* node = cmd.style ? cmd.style->node() : nullptr;
    const bool onScreen = node && screen && node->IsChildOf(screen);
    Box face{};
    // The face is only filled in when the helper answers true, so it is read only under this flag.
    const bool titled = onScreen && RibbonFace(node, face);
    Box buttonFace{};
    const bool caption = onScreen && ButtonFace(node, buttonFace);
    const Vec2 topLeft = cmd.localToScreen.Apply({cmd.boxX, cmd.boxY + cmd.boxHeight});
    for (const auto& p : laid.text.pieces) {
      EXPECT_TRUE(p.x >= -0.5f && p.x + p.width <= width + 0.5f && p.y >= -0.5f &&
                  p.y + p.height <= height + 0.5f)
          << where << " draws \"" << p.text << "\" past its box (" << p.x << ", " << p.y << ", " << p.width
          << " x " << p.height << " in " << width << " x " << height << ")";
      const Box drawn{topLeft.x + p.x, topLeft.y + p.y, topLeft.x + p.x + p.width,
                      topLeft.y + p.y + p.height};
      if (titled) {
        EXPECT_TRUE(drawn.Inside(face)) << where << " runs off its ribbon's face";
      }
      if (caption) {
        EXPECT_TRUE(drawn.Inside(buttonFace)) << where << " runs off its button's face";
      }
      if (!onScreen) continue;
      for (const Node* button : buttons) {
        // A button's own caption lies on it by design.
        if (node->IsChildOf(button)) continue;
        const auto* rect = button->GetComponent<platform::RectSize>();
        EXPECT_FALSE(drawn.Overlaps(LabelCheck::ScreenBox(button, rect->Min(), rect->Max())))
            << where << " runs under the button " << button->Name();
      }
    }
    const std::string split = SplitWord(cmd.text, laid.text.lines);
    EXPECT_TRUE(split.empty()) << where << " splits a word: " << split;
    // Added whether or not the checks passed, so a caller can tell a text that was absent from one
    // that failed.
    checked.push_back(cmd.text);
  }
  return checked;
}
