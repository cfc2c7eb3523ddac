#pragma once
// What the game tells the page around its canvas (the browser build only).
namespace platform {

class WebPage {
 public:
  // The first picture is on screen and the game takes touches (the page records the moment).
  static void FirstFrame();
  // Focuses (or blurs) the page's off-screen text field, which opens (or closes) a phone's keyboard;
  // what is typed into it comes back as the game's text input.
  static void ShowKeyboard(bool shown);
};

}  // namespace platform
