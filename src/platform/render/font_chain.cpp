/*
 * Holds the fixed list of font faces and cuts text into runs drawn with one face each. Split
 * refers to faces by index and asks the caller's `provides` about glyphs, so list order is
 * priority. Covers consults the declared ranges alone and opens no font.
 */
#include "platform/render/font_chain.h"

namespace platform::render {

// With no blocks the loop never runs and the answer is false, so callers must check for an empty
// list themselves.
bool FontFace::Covers(char32_t codePoint) const {
  for (const auto& [first, last] : blocks)
    if (codePoint >= first && codePoint <= last) return true;
  return false;
}

const std::vector<FontFace>& FontChain::Default() {
  static const std::vector<FontFace> chain = {
      {"DejaVu Sans Bold",
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
       0,
       "",
       {}},
      {"WenQuanYi Micro Hei",
       {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
       0,
       "",
       {{0x1100, 0x11FF},      // Hangul jamo
        {0x2E80, 0x2FDF},      // radicals
        {0x3000, 0x4DBF},      // CJK punctuation, kana, bopomofo, compatibility jamo, extension A
        {0x4E00, 0x9FFF},      // unified ideographs
        {0xA960, 0xA97F},      // Hangul jamo extended
        {0xAC00, 0xD7FF},      // Hangul syllables
        {0xF900, 0xFAFF},      // compatibility ideographs
        {0xFE30, 0xFE4F},      // compatibility forms
        {0xFF00, 0xFFEF},      // half- and full-width forms
        {0x20000, 0x2FFFF}}},  // supplementary ideographs
      {"Loma",
       {"/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf", "/usr/share/fonts/truetype/tlwg/Loma.ttf",
        "/usr/share/fonts/truetype/tlwg/Garuda-Bold.ttf", "/usr/share/fonts/truetype/tlwg/Garuda.ttf"},
       0,
       "Thai",
       {{0x0E00, 0x0E7F}}},
  };
  return chain;
}

std::vector<FaceRun> FontChain::Split(std::u32string_view text, int faceCount, const Provides& provides) {
  std::vector<FaceRun> runs;
  for (char32_t cp : text) {
    // The current face is asked before the chain restarts at 0, so a digit after Thai letters
    // stays in their run if that face has it. A run with face -1 skips this, keeping -1 out of
    // `provides`.
    if (!runs.empty() && runs.back().face >= 0 && provides(runs.back().face, cp)) {
      runs.back().text.push_back(cp);
      continue;
    }
    int face = -1;
    for (int f = 0; f < faceCount; ++f) {
      if (provides(f, cp)) {
        face = f;
        break;
      }
    }
    // Given consistent answers from `provides`, faces are equal here only when both are -1, which
    // gathers neighbouring missing glyphs into one run.
    if (!runs.empty() && runs.back().face == face) {
      runs.back().text.push_back(cp);
    } else {
      runs.push_back({face, std::u32string(1, cp)});
    }
  }
  return runs;
}

}  // namespace platform::render
