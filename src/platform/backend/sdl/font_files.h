#pragma once
// Where the files of the font chain are. On the desktop they are on disk. In the browser only the
// faces that are always at hand come with the page; a face for some scripts only (CJK, Thai) is
// fetched from beside the page the first time a text needs it, kept in the page's memory file
// system and opened from there. Its state shows whether texts wait for it or do without it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/render/font_chain.h"

namespace platform {

class FontFiles {
 public:
  enum class State {
    Here,       // PathOf() opens it
    Fetchable,  // not asked for yet; Bring() fetches it
    Coming,     // being fetched
    Missing,    // not on disk and not to be had (or its fetch failed): its scripts fall back
  };
  struct Fetching {
    std::unique_ptr<HttpClient> http;
    std::string baseUrl;  // a face's file is asked for at baseUrl + its file name
    std::string folder;   // and kept there under that name
    double timeoutSeconds = 120;
    // Told each change of a face's state (the page shows it to its tests).
    std::function<void(const std::string& face, State state)> changed;
  };

  // The chain's files on disk; with `fetching.http`, faces that are not on disk and cover scripts of
  // their own can be fetched.
  explicit FontFiles(std::vector<render::FontFace> chain);
  FontFiles(std::vector<render::FontFace> chain, Fetching fetching);
  FontFiles(const FontFiles&) = delete;
  FontFiles& operator=(const FontFiles&) = delete;

  // The default chain as this platform has it (from disk, or packed and fetched in the browser).
  static std::unique_ptr<FontFiles> ForPlatform();

  const std::vector<render::FontFace>& Chain() const { return _chain; }
  State StateOf(size_t face) const { return _faces[face].state; }
  const std::string& PathOf(size_t face) const { return _faces[face].path; }
  // Starts fetching a Fetchable face; nothing otherwise.
  void Bring(size_t face);
  // Takes the answers of the fetches; true when a face arrived or was given up since the last call.
  bool Changed();

 private:
  struct Face {
    State state = State::Missing;
    std::string path;
  };
  void Set(size_t face, State state, std::string path = "");
  void Arrived(size_t face, long status, std::string body, const std::string& error);

  std::vector<render::FontFace> _chain;
  std::vector<Face> _faces;
  Fetching _fetching;
  bool _changed = false;
};

}  // namespace platform
