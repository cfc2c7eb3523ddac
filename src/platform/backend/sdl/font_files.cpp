/*
 * Finds a file for each face of a font chain and fetches the ones that may come over HTTP. The
 * constructor gives each face its starting state; Bring moves a Fetchable one to Coming, and
 * Arrived ends it as Here or Missing. Answers are taken when Changed polls the client, so a caller
 * has to keep calling it while a face is coming. A face's index is the same in the chain and in
 * the state list.
 */
#include "platform/backend/sdl/font_files.h"

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#ifdef __EMSCRIPTEN__
#include "platform/backend/sdl/web/web_page.h"
#include "platform/net/web/fetch_http_client.h"
#endif

namespace platform {
namespace {

std::string FirstOnDisk(const render::FontFace& face) {
  for (const std::string& path : face.paths)
    if (std::ifstream(path).good()) return path;
  return "";
}

// The first path alone names the file, both in the URL and in the folder: a first path ending in
// "/a.ttf" with the base "fonts/" is asked for as "fonts/a.ttf".
std::string FileName(const render::FontFace& face) {
  return face.paths.empty() ? "" : std::filesystem::path(face.paths.front()).filename().string();
}

}  // namespace

// Without an HTTP client no face becomes Fetchable, so Bring does nothing.
FontFiles::FontFiles(std::vector<render::FontFace> chain) : FontFiles(std::move(chain), Fetching{}) {}

FontFiles::FontFiles(std::vector<render::FontFace> chain, Fetching fetching)
    : _chain(std::move(chain)), _faces(_chain.size()), _fetching(std::move(fetching)) {
  for (size_t i = 0; i < _chain.size(); ++i) {
    const render::FontFace& face = _chain[i];
    if (std::string path = FirstOnDisk(face); !path.empty()) {
      // Starting states are written directly, not through Set, so the `changed` callback hears of
      // later changes only.
      _faces[i] = {State::Here, path};
    } else if (_fetching.http && !face.blocks.empty() && !FileName(face).empty()) {
      _faces[i].state = State::Fetchable;
    } else {
      Log::Warn("text: font " + face.name + " not found; its scripts fall back");
    }
  }
}

std::unique_ptr<FontFiles> FontFiles::ForPlatform() {
#ifdef __EMSCRIPTEN__
  // The page's server has the fonts in fonts/ beside the page; a CJK font is several megabytes.
  constexpr size_t kMaxFontBytes = size_t{32} * 1024 * 1024;
  Fetching fetching{std::make_unique<FetchHttpClient>(kMaxFontBytes), "fonts/", "/fonts", 120,
                    [](const std::string& face, State state) {
                      WebPage::FontState(face, state == State::Here     ? "here"
                                               : state == State::Coming ? "coming"
                                                                        : "missing");
                    }};
  return std::make_unique<FontFiles>(render::FontChain::Default(), std::move(fetching));
#else
  return std::make_unique<FontFiles>(render::FontChain::Default());
#endif
}

void FontFiles::Set(size_t face, State state, std::string path) {
  // The path is replaced along with the state, so it is empty for a state set without one.
  _faces[face] = {state, std::move(path)};
  if (_fetching.changed) _fetching.changed(_chain[face].name, state);
}

void FontFiles::Bring(size_t face) {
  if (face >= _faces.size() || _faces[face].state != State::Fetchable) return;
  const std::string url = _fetching.baseUrl + FileName(_chain[face]);
  Log::Info("text: fetching font " + _chain[face].name + " from " + url + " for a text that needs it");
  // Coming is set before the request, so a repeated Bring is turned away and an answer given
  // during Get would not be overwritten.
  Set(face, State::Coming);
  // The callback holds a bare `this`, which relies on the object staying at its address; the
  // deleted copy operations keep it there.
  _fetching.http->Get(url, {}, _fetching.timeoutSeconds,
                      [this, face](long status, std::string body, const std::string& error) {
                        Arrived(face, status, std::move(body), error);
                      });
}

void FontFiles::Arrived(size_t face, long status, std::string body, const std::string& error) {
  // Set for failures as well, so the caller also learns that a face was given up.
  _changed = true;
  const render::FontFace& wanted = _chain[face];
  if (!error.empty() || body.empty()) {
    Log::Error("text: font " + wanted.name + " could not be fetched (" +
               (error.empty() ? "HTTP " + std::to_string(status) + ", empty" : error) +
               "); its texts are drawn without it");
    Set(face, State::Missing);
    return;
  }
  // An error here is ignored because a folder that could not be made shows up as a failed write
  // below.
  std::error_code ignored;
  std::filesystem::create_directories(_fetching.folder, ignored);
  const std::string path = (std::filesystem::path(_fetching.folder) / FileName(wanted)).string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(body.data(), static_cast<std::streamsize>(body.size()));
  // Closed before the check, since closing flushes the last bytes and can itself fail.
  out.close();
  if (!out) {
    Log::Error("text: cannot keep font " + wanted.name + " at " + path + "; its texts are drawn without it");
    Set(face, State::Missing);
    return;
  }
  Log::Info("text: font " + wanted.name + " arrived (" + std::to_string(body.size()) + " bytes)");
  Set(face, State::Here, path);
}

bool FontFiles::Changed() {
  // Polled before the flag is read, so an answer delivered by this poll is reported by this same
  // call.
  if (_fetching.http) _fetching.http->Poll();
  const bool changed = _changed;
  _changed = false;
  return changed;
}

}  // namespace platform
