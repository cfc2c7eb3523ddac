#pragma once
// The desktop backend: owns the SDL window (portrait, resizable, high-DPI aware) with the renderer
// the setting render.driver picks (SDL's software renderer into the window surface where the
// accelerated one would rasterise on the CPU) or, for screenshots, an off-screen surface with the
// software renderer; runs the frame loop (Tick, draw and present what changed; it sleeps rather than
// spins); maps mouse and touch to the engine's pointer events through the letterbox; feeds text input
// to focused fields; installs the SDL_mixer audio output (its device opened after the first frame);
// flushes the preference store when the app goes to the background or quits. No SDL header leaks
// from here.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A press of the screenshot script, in design pixels (720 x 1334, origin top-left) at a time.
struct ScriptedPress {
  float x = 0, y = 0;
  double at = 0;
};

struct SdlOptions {
  // Window size in screen points (a screenshot's size in pixels).
  int width = 450;
  int height = 834;
  bool vsync = true;
  std::string title = "Merge Cubes";
  // Time the process started, for the cold-start line in the log.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  // Presses the window plays by itself, timed from its first frame (the page's address gives them).
  std::vector<ScriptedPress> presses = {};
};

class SdlBackend {
 public:
  explicit SdlBackend(SdlOptions options = {});
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Opens the window, the renderer, the fonts and the audio. False (logged) when no window can be had.
  bool OpenWindow();
  // Off-screen: software renderer on a surface, no display needed.
  bool OpenOffscreen();
  // The frame loop until the window closes. Returns the process exit code.
  int Run();
  // Runs `seconds` of fixed 1/60 s frames with the scripted presses, draws the last frame and writes
  // it as PNG. False (logged) when it cannot be written.
  bool Screenshot(const std::string& path, double seconds, const std::vector<ScriptedPress>& presses);

  class Impl;

 private:
  std::unique_ptr<Impl> _impl;
};

}  // namespace platform
