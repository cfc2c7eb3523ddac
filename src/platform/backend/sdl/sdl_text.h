#pragma once
// Text through SDL_ttf with a fallback chain of fonts: every string is cut into runs by the first
// face that has the glyphs, each run shaped by its own face (Thai with the Thai script), and the runs
// joined on one baseline into a white texture that draws in any colour. Textures are cached by
// (text, pixel size, weight) and dropped when unused for a while.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/text_layout.h"

namespace platform {

class SdlText {
 public:
  struct Line {
    SDL_Texture* texture = nullptr;  // null for an empty string
    int width = 0, height = 0;
  };

  explicit SdlText(SDL_Renderer* renderer);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // False when no font of the chain could be opened (text is then not drawn; logged once).
  bool Ready() const { return _ready; }
  render::TextMetrics Measure(const std::string& utf8, int pixelSize, bool bold);
  const Line& Render(const std::string& utf8, int pixelSize, bool bold);
  // Code points no face has, seen since start (each logged once).
  const std::set<char32_t>& Missing() const { return _missing; }
  // Drops textures not used in the last `frames` calls of EndFrame.
  void EndFrame(int frames = 120);

 private:
  struct Face {
    std::string path;  // empty: did not open
    long index = 0;
    std::string script;
  };
  TTF_Font* FontFor(size_t face, int pixelSize);
  struct Run {
    int face;
    std::string text;
  };
  std::vector<Run> Split(const std::string& utf8, int pixelSize);

  SDL_Renderer* _renderer;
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
  int64_t _frame = 0;
};

}  // namespace platform
