#pragma once
// Everything the game shows and plays that is made at start-up: the art book's pictures become
// sprites under their names, the synthesised clips audio clips under "Audio/<name>". Making them
// takes a while and needs no engine, so it can run while the window opens; registering is quick and
// happens on the main thread.
#include <future>
#include <vector>

#include "content/art_piece.h"
#include "content/pcm_clip.h"

namespace content {

class ProceduralAssets {
 public:
  struct Made {
    std::vector<ArtPiece> art;
    std::vector<PcmClip> clips;
    double milliseconds = 0;
  };

  // Draws and synthesises everything on helper threads.
  static std::future<Made> MakeAsync();
  // Hands what was made to the engine's resources (main thread).
  static void Register(Made made);
  // Both at once.
  static void RegisterAll();
  // For a game that draws and plays nothing (headless): every picture with its size but no pixels,
  // every clip with its length in silent samples (a clip's length times its sound). Layouts, hit
  // tests, animations and the sounds' timings run as on screen.
  static void RegisterUndrawn();
  static void RegisterClips(std::vector<PcmClip> clips);
};

}  // namespace content
