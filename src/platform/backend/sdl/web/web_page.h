#pragma once
// What the game tells the page around its canvas, and what it reads from it (the browser build only).
#include <string>

#include "platform/render/letterbox.h"

namespace platform {

class WebPage {
 public:
  // The first picture is on screen and the game takes touches (the page records the moment).
  static void FirstFrame();
  // Focuses (or blurs) the page's off-screen text field, which opens (or closes) a phone's keyboard;
  // what is typed into it comes back as the game's text input.
  static void ShowKeyboard(bool shown);
  // Whether the canvas's WebGL context keeps its pixels from one frame to the next, so that only
  // what changed needs drawing (the page asks for that when the context is made).
  static bool CanvasKeepsPixels();
  // Whether the page's safe-area insets changed since the screen was last followed.
  static bool SafeAreaChanged();
  // Takes the canvas's letterbox (output pixels) and its output pixels per CSS pixel: the engine's
  // safe area becomes the part of the canvas the page's insets cover (a notch, a home bar), and the
  // page's reports of where a node is use the same mapping.
  static void FollowScreen(const render::Letterbox& box, float pixelsPerPoint);
  // A font face is coming, here or missing (the page keeps the latest state of each face).
  static void FontState(const std::string& face, const char* state);
};

}  // namespace platform
