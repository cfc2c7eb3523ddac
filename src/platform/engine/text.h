#pragma once
// A UI text label. `text` may carry the rich tags <size=N>...</size> and <color=#RRGGBB>...</color>
// (also #RRGGBBAA), nested; Runs() splits it into styled runs for the renderer and PlainText() strips
// the tags. Unknown or broken tags are kept as literal text. '\n' breaks lines.
// Laid out in the node's RectSize (or unbounded without one), aligned by `alignment`.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"

namespace platform {

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string s) : text(std::move(s)) {}

  struct Run {
    std::string text;  // UTF-8, may contain '\n'
    int fontSize = 0;  // pixels
    Color color;
  };

  std::string text;
  Color color = Color::Black();
  int fontSize = 28;
  TextAlign alignment = TextAlign::MiddleCenter;
  bool bold = false;
  bool raycastTarget = false;
  bool wrap = true;  // wrap at the RectSize width
  float lineSpacing = 1.0f;

  // The text split at its tags into runs (colour alpha multiplied by color.a).
  std::vector<Run> Runs() const;
  std::string PlainText() const;
  static std::vector<Run> ParseRich(const std::string& text, int baseSize, Color baseColor);
  static std::string StripTags(const std::string& text);

  std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }
  Text(const Text&) = default;
};

}  // namespace platform
