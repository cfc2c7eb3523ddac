#pragma once
// The demo scene the app shows until the game's own screens take over: a board of procedural cubes
// that count up when tapped, a top bar with coins, hearts and a level bar, prop buttons, a prize
// strip, and a panel with the eighteen language captions.
namespace app {

class DemoScene {
 public:
  // Builds the scene under the engine's root; the procedural assets must be registered first.
  static void Build();
};

}  // namespace app
