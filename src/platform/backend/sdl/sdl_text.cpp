/*
 * Turns strings into sizes and white textures by way of runs, each run drawn by one font face.
 * Measure and Render both cut the text with Split, get each run's font from FontFor and set it up
 * with Prepare, so a drawn string follows the layout that was measured. Face indices mean the same
 * in the font files' chain, the face list and the font cache. When font files arrive, Refresh
 * takes their paths and forgets the measured and drawn texts, while open fonts stay. EndFrame
 * advances the frame count by which unused textures age.
 */
#include "platform/backend/sdl/sdl_text.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/render/font_chain.h"
#include "platform/render/utf8.h"

namespace platform {
namespace {

constexpr int kMinSize = 4, kMaxSize = 400;
constexpr size_t kMaxCached = 2000;

// Bold text "Hi" at size 24 gives "24b|Hi". The bar ends the prefix, so a text that begins with
// digits or letters cannot be taken for another size or style.
std::string Key(const std::string& text, int size, bool bold, bool rtl) {
  return std::to_string(size) + (bold ? "b" : "") + (rtl ? "r|" : "|") + text;
}

// The shaping script of a right-to-left run: Hebrew when it has Hebrew letters, else Arabic.
const char* RtlScript(const std::string& utf8) {
  for (char32_t cp : render::Utf8::Decode(utf8))
    if (cp >= 0x0590 && cp <= 0x05FF) return "Hebr";
  return "Arab";
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, std::unique_ptr<FontFiles> files)
    : _renderer(renderer), _files(files ? std::move(files) : FontFiles::ForPlatform()) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    Log::Error(std::string("text: SDL_ttf did not start: ") + TTF_GetError());
    return;
  }
  // After a failed start this list stays empty, so FontFor answers null for every face and texts
  // measure as zero.
  for (const render::FontFace& face : _files->Chain()) _faces.push_back({"", face.index, face.script});
  TakeFaces();
  if (!_ready) Log::Error("text: no font of the chain could be found; texts are not drawn");
}

SdlText::~SdlText() {
  DropTexts();
  for (auto& [key, font] : _fonts)
    if (font) TTF_CloseFont(font);
}

void SdlText::TakeFaces() {
  for (size_t f = 0; f < _faces.size(); ++f) {
    // A face that failed to open keeps its empty path, so it is not tried again at each refresh.
    if (_files->StateOf(f) == FontFiles::State::Here && !_faces[f].broken) _faces[f].path = _files->PathOf(f);
    _ready = _ready || !_faces[f].path.empty();
  }
}

void SdlText::DropTexts() {
  for (auto& [key, cached] : _cache)
    if (cached.line.texture) SDL_DestroyTexture(cached.line.texture);
  _cache.clear();
  _metrics.clear();
}

bool SdlText::Refresh() {
  if (!_files->Changed()) return false;
  TakeFaces();
  DropTexts();
  return true;
}

bool SdlText::Awaited(char32_t codePoint) {
  bool coming = false;
  const auto& chain = _files->Chain();
  for (size_t f = 0; f < chain.size(); ++f) {
    if (!_faces[f].path.empty() || !chain[f].Covers(codePoint)) continue;
    // The request goes first, so the state read next already reflects it. Each absent face that
    // covers the character is asked for, not just the first.
    _files->Bring(f);
    coming = coming || _files->StateOf(f) == FontFiles::State::Coming;
  }
  return coming;
}

TTF_Font* SdlText::FontFor(size_t face, int pixelSize) {
  // This returns before anything is cached, so a face whose file comes later can still be opened.
  if (face >= _faces.size() || _faces[face].path.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
  auto key = std::make_pair(face, pixelSize);
  auto found = _fonts.find(key);
  if (found != _fonts.end()) return found->second;
  TTF_Font* font = TTF_OpenFontIndex(_faces[face].path.c_str(), pixelSize, _faces[face].index);
  if (!font) {
    Log::Error("text: cannot open " + _faces[face].path + ": " + TTF_GetError());
    _faces[face].path.clear();
    _faces[face].broken = true;
  } else {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  }
  _fonts[key] = font;
  return font;
}

// Fonts are shared between texts and keep their last style, direction and script, so this must run
// before each measuring or drawing of a run.
void SdlText::Prepare(TTF_Font* font, const Run& run, bool bold, bool rtl) {
  // The primary face is the bold one already; synthetic bold only where the file has no bold.
  TTF_SetFontStyle(font, bold && run.face != 0 ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  const std::string& own = _faces[static_cast<size_t>(run.face)].script;
  const char* script = rtl ? RtlScript(run.text) : own.empty() ? "Zzzz" : own.c_str();
  if ((TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR) != 0 ||
       TTF_SetFontScriptName(font, script) != 0) &&
      !_shapingWarned) {
    _shapingWarned = true;
    Log::Warn(
        std::string("text: SDL_ttf cannot shape (no HarfBuzz?): right-to-left text is drawn unjoined: ") +
        TTF_GetError());
  }
}

std::vector<SdlText::Run> SdlText::Split(const std::string& utf8, int pixelSize, bool rtl) {
  // Asking whether a face has a glyph opens that face at this size.
  auto provides = [&](int face, char32_t cp) {
    TTF_Font* font = FontFor(static_cast<size_t>(face), pixelSize);
    return font && TTF_GlyphIsProvided32(font, cp);
  };
  std::vector<Run> runs;
  for (render::FaceRun& run :
       render::FontChain::Split(render::Utf8::Decode(utf8), static_cast<int>(_faces.size()), provides)) {
    int face = run.face;
    if (face < 0) {
      for (char32_t cp : run.text) {
        if (Awaited(cp)) continue;  // drawn with what is here until its face comes
        if (_missing.insert(cp).second) {
          char hex[16];
          std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
          Log::Warn(std::string("text: no font has ") + hex);
        }
      }
      // Drawn with the first face that opened (a box), so the text keeps its length.
      for (size_t f = 0; f < _faces.size() && face < 0; ++f)
        if (FontFor(f, pixelSize)) face = static_cast<int>(f);
      // With no face to open, the run is dropped. Every run returned therefore has a font at this
      // size, which Measure and Render use without a null check.
      if (face < 0) continue;
    }
    runs.push_back({face, render::Utf8::Encode(run.text)});
  }
  // A right-to-left piece reads from the right: its first run is drawn rightmost.
  if (rtl) std::reverse(runs.begin(), runs.end());
  return runs;
}

render::TextMetrics SdlText::Measure(const std::string& utf8, int pixelSize, bool bold, bool rtl) {
  std::string key = Key(utf8, pixelSize, bold, rtl);
  if (auto found = _metrics.find(key); found != _metrics.end()) return found->second;
  render::TextMetrics m;
  TTF_Font* first = nullptr;
  for (size_t f = 0; f < _faces.size() && !first; ++f) first = FontFor(f, pixelSize);
  // Returned uncached, so a later call looks for a font again.
  if (!first) return m;
  m.height = static_cast<float>(TTF_FontHeight(first));
  m.ascent = static_cast<float>(TTF_FontAscent(first));
  for (const Run& run : Split(utf8, pixelSize, rtl)) {
    int w = 0, h = 0;
    TTF_Font* font = FontFor(static_cast<size_t>(run.face), pixelSize);
    Prepare(font, run, bold, rtl);
    if (TTF_SizeUTF8(font, run.text.c_str(), &w, &h) == 0) m.width += static_cast<float>(w);
  }
  if (_metrics.size() > kMaxCached * 4) _metrics.clear();
  _metrics[key] = m;
  return m;
}

const SdlText::Line& SdlText::Render(const std::string& utf8, int pixelSize, bool bold, bool rtl) {
  std::string key = Key(utf8, pixelSize, bold, rtl);
  auto found = _cache.find(key);
  if (found != _cache.end()) {
    found->second.lastUsed = _frame;
    return found->second.line;
  }
  // The entry exists before drawing, so an empty or failed text is remembered with a null texture.
  // The returned reference survives further insertions but not the entry's removal by EndFrame or
  // Refresh.
  Cached& cached = _cache[key];
  cached.lastUsed = _frame;
  render::TextMetrics m = Measure(utf8, pixelSize, bold, rtl);
  if (m.width <= 0 || m.height <= 0) return cached.line;

  // Each run on the common baseline of the first face.
  SDL_Surface* joined = SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(m.width) + 2, static_cast<int>(m.height) + 2, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!joined) return cached.line;
  SDL_FillRect(joined, nullptr, 0);
  int x = 0;
  for (const Run& run : Split(utf8, pixelSize, rtl)) {
    TTF_Font* font = FontFor(static_cast<size_t>(run.face), pixelSize);
    Prepare(font, run, bold, rtl);
    SDL_Surface* part = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!part) {
      Log::Warn(std::string("text: cannot draw a run: ") + TTF_GetError());
      continue;
    }
    // Copies colour and alpha as they are. Blending onto the transparent black surface would
    // darken the soft glyph edges.
    SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
    // With a first-face ascent of 30 and a run ascent of 24, the run starts at row 6 and both
    // baselines meet at row 30.
    SDL_Rect at{x, static_cast<int>(m.ascent) - TTF_FontAscent(font), part->w, part->h};
    SDL_BlitSurface(part, nullptr, joined, &at);
    x += part->w;
    SDL_FreeSurface(part);
  }
  cached.line.texture = SDL_CreateTextureFromSurface(_renderer, joined);
  // The size includes the two spare pixels: a text measured as 100 by 30 gives 102 by 32.
  cached.line.width = joined->w;
  cached.line.height = joined->h;
  SDL_FreeSurface(joined);
  if (cached.line.texture) SDL_SetTextureBlendMode(cached.line.texture, SDL_BLENDMODE_BLEND);
  return cached.line;
}

void SdlText::EndFrame(int frames) {
  ++_frame;
  // A small cache is swept only every 60th frame. With the default 120, a texture last used in
  // frame 10 is stale from frame 131 and goes at frame 180.
  if (_cache.size() < 64 && _frame % 60 != 0) return;
  for (auto it = _cache.begin(); it != _cache.end();) {
    // The size is read again after each removal. With 2100 entries and none stale, the first 100
    // visited go, even if used this frame.
    bool stale = _frame - it->second.lastUsed > frames || _cache.size() > kMaxCached;
    if (stale) {
      if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
      it = _cache.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
