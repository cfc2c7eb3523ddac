#pragma once
// The fonts text is drawn with, in the order they are asked for a glyph: a Latin/Cyrillic face,
// a CJK face (Chinese, Japanese kana, Korean Hangul) and a Thai face. A string is cut into runs,
// each drawn with the first face that has its glyphs.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::render {

struct FontFace {
  std::string name;                // for log lines
  std::vector<std::string> paths;  // tried in order; the first that opens is used
  long index = 0;                  // face inside a .ttc collection
  std::string script;              // shaping script (ISO 15924, e.g. "Thai"); empty = let the shaper guess
  // The code points this face is in the chain for (first, last; inclusive), so that a text can ask
  // for a face whose file is not here yet. Empty: the face is always at hand.
  std::vector<std::pair<char32_t, char32_t>> blocks;

  bool Covers(char32_t codePoint) const;
};

struct FaceRun {
  int face = -1;  // index into the chain; -1 when no face has the glyph
  std::u32string text;
};

class FontChain {
 public:
  // Answers whether face `face` has a glyph for `codePoint` (false for a face that did not open).
  using Provides = std::function<bool(int face, char32_t codePoint)>;

  static const std::vector<FontFace>& Default();

  // Consecutive code points stay in the current run while its face has them (spaces, digits and
  // combining marks do not break a run); otherwise the first face that has the glyph starts a run.
  static std::vector<FaceRun> Split(std::u32string_view text, int faceCount, const Provides& provides);
};

}  // namespace platform::render
