/*
 * Keeps the fallback order of fonts and cuts text into runs by face, learning which glyphs exist
 * only through the callback.
 */
#include "platform/render/font_chain.h"

namespace platform::render {

const std::vector<FontFace>& FontChain::Default() {
  static const std::vector<FontFace> chain = {
      {"DejaVu Sans Bold",
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
       0,
       ""},
      {"WenQuanYi Micro Hei", {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"}, 0, ""},
      {"Loma",
       {"/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf", "/usr/share/fonts/truetype/tlwg/Loma.ttf",
        "/usr/share/fonts/truetype/tlwg/Garuda-Bold.ttf", "/usr/share/fonts/truetype/tlwg/Garuda.ttf"},
       0,
       "Thai"},
  };
  return chain;
}

std::vector<FaceRun> FontChain::Split(std::u32string_view text, int faceCount, const Provides& provides) {
  std::vector<FaceRun> runs;
  for (char32_t cp : text) {
    // The current face is asked before the chain: a space after a face 1 letter stays with face 1
    // even if face 0 has one too. A run of -1 has no face to ask, so the next character searches
    // the whole chain.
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
    // This joins neighbours that no face covers into one -1 run.
    if (!runs.empty() && runs.back().face == face) {
      runs.back().text.push_back(cp);
    } else {
      runs.push_back({face, std::u32string(1, cp)});
    }
  }
  return runs;
}

}  // namespace platform::render
