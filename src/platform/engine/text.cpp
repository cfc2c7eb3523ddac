/*
 * Turns a label's tagged string into styled runs. ParseRich makes a single pass with one stack of
 * sizes and one of colours; the tops of the two stacks style the text gathered since the last
 * style change. Runs, StripTags and PlainText all go through it, so drawing and plain text agree
 * on what counts as a tag.
 */
#include "platform/engine/text.h"

#include <cstdlib>
#include <string_view>

namespace platform {
namespace {
bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  uint32_t v = 0;
  for (char ch : hex) {
    int d;
    if (ch >= '0' && ch <= '9')
      d = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
      d = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
      d = ch - 'A' + 10;
    else
      return false;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  out = hex.size() == 6 ? Color::Hex(v) : Color::HexRgba(v);
  return true;
}
}  // namespace

std::vector<Text::Run> Text::ParseRich(const std::string& text, int baseSize, Color baseColor) {
  std::vector<Run> runs;
  // The base style stays at the bottom: closing tags pop only above it, so back() is valid
  // throughout and a stray "</size>" remains literal text.
  std::vector<int> sizes{baseSize};
  std::vector<Color> colors{baseColor};
  std::string current;
  // Must run before either stack changes, because it styles the pending text with the current
  // tops. Equal neighbours merge: "a<size=9></size>b" gives one run, "ab".
  auto flush = [&]() {
    if (current.empty()) return;
    if (!runs.empty() && runs.back().fontSize == sizes.back() && runs.back().color == colors.back()) {
      runs.back().text += current;
    } else {
      runs.push_back({current, sizes.back(), colors.back()});
    }
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string_view tag(text.data() + i + 1, close - i - 1);
        bool handled = true;
        if (tag.rfind("size=", 0) == 0) {
          std::string num(tag.substr(5));
          char* end = nullptr;
          long v = std::strtol(num.c_str(), &end, 10);
          // The whole value must be a positive number, so "<size=12px>" and "<size=0>" stay
          // literal.
          if (end && *end == '\0' && !num.empty() && v > 0) {
            flush();
            sizes.push_back(static_cast<int>(v));
          } else {
            handled = false;
          }
        } else if (tag == "/size" && sizes.size() > 1) {
          flush();
          sizes.pop_back();
        } else if (tag.rfind("color=", 0) == 0) {
          std::string_view v = tag.substr(6);
          if (!v.empty() && v[0] == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
          Color c;
          if (!v.empty() && v[0] == '#' && ParseHexColor(v.substr(1), c)) {
            flush();
            // Scaled by the base alpha, not by an enclosing tag's, so nested colours do not fade
            // each other.
            c.a *= baseColor.a;
            colors.push_back(c);
          } else {
            handled = false;
          }
        } else if (tag == "/color" && colors.size() > 1) {
          flush();
          colors.pop_back();
        } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
          // bold / italic markers: accepted and dropped (the label's `bold` applies to all)
        } else {
          handled = false;
        }
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    // A '<' that opens no known tag is copied alone and scanning resumes right after it, so in "a
    // < b <size=9>" the later tag is still found.
    current += text[i++];
  }
  flush();
  return runs;
}

std::string Text::StripTags(const std::string& text) {
  std::string out;
  for (auto& r : ParseRich(text, 1, Color::White())) out += r.text;
  return out;
}

std::vector<Text::Run> Text::Runs() const { return ParseRich(text, fontSize, color); }
std::string Text::PlainText() const { return StripTags(text); }

}  // namespace platform
