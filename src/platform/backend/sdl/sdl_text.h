#pragma once
// Text through SDL_ttf with a fallback chain of fonts: every string is cut into runs by the first
// face that has the glyphs, each run shaped by its own face with HarfBuzz (Thai with the Thai script;
// a right-to-left piece right to left with the Arabic or Hebrew script, so its letters join), and the
// runs joined on one baseline into a white texture that draws in any colour. Textures are cached by
// (text, pixel size, weight, direction) and dropped when unused for a while. A face whose file is
// not here yet (FontFiles) is asked for by the first text that needs it; until it arrives that text
// is drawn with what is here, and drawn again once it has come.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/font_files.h"
#include "platform/render/text_layout.h"

namespace platform {

class SdlText {
 public:
  struct Line {
    SDL_Texture* texture = nullptr;  // null for an empty string
    int width = 0, height = 0;
  };

  // `files`: where the chain's fonts are; null takes this platform's (FontFiles::ForPlatform).
  explicit SdlText(SDL_Renderer* renderer, std::unique_ptr<FontFiles> files = nullptr);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // False when no font of the chain could be opened (text is then not drawn; logged once).
  bool Ready() const { return _ready; }
  // `rtl`: the text is one right-to-left piece in reading order (TextLayout's pieces).
  render::TextMetrics Measure(const std::string& utf8, int pixelSize, bool bold, bool rtl = false);
  const Line& Render(const std::string& utf8, int pixelSize, bool bold, bool rtl = false);
  // Code points no face has (nor will have), seen since start (each logged once).
  const std::set<char32_t>& Missing() const { return _missing; }
  // Takes the fonts that arrived or were given up since the last call; true when they change how
  // texts look (what was measured or drawn before is forgotten: lay out and draw texts again).
  bool Refresh();
  // Drops textures not used in the last `frames` calls of EndFrame.
  void EndFrame(int frames = 120);

 private:
  struct Face {
    std::string path;  // empty: not here, or did not open
    long index = 0;
    std::string script;
    bool broken = false;  // its file did not open
  };
  void TakeFaces();
  TTF_Font* FontFor(size_t face, int pixelSize);
  // Asks for the face that would draw `codePoint`; true when its file is on the way.
  bool Awaited(char32_t codePoint);
  void DropTexts();
  struct Run {
    int face;
    std::string text;
  };
  // The face runs of a piece, in the order they are drawn left to right.
  std::vector<Run> Split(const std::string& utf8, int pixelSize, bool rtl);
  // Direction, script and weight of `font` for drawing `run`.
  void Prepare(TTF_Font* font, const Run& run, bool bold, bool rtl);

  SDL_Renderer* _renderer;
  std::unique_ptr<FontFiles> _files;
  bool _ready = false;
  std::vector<Face> _faces;
  std::map<std::pair<size_t, int>, TTF_Font*> _fonts;
  struct Cached {
    Line line;
    int64_t lastUsed = 0;
  };
  std::unordered_map<std::string, Cached> _cache;
  std::unordered_map<std::string, render::TextMetrics> _metrics;
  std::set<char32_t> _missing;
  bool _shapingWarned = false;
  int64_t _frame = 0;
};

}  // namespace platform
