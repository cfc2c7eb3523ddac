#pragma once
// The wiring of the real game: the outside services it talks to and its first scene.
namespace app {

// Analytics sink, advert network, language table and localized pictures. Call once, after the
// procedural art is registered and before the first scene.
void InstallServices();

// The first scene: the long-lived start-up objects (start-up component, redeem client, toasts and
// loading overlay) and the game screen.
void BuildGameScene();

}  // namespace app
