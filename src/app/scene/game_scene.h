#pragma once
// The wiring of the real game: the outside services it talks to and its first scene.
namespace app {

// Analytics sink, advert network, language table and localized pictures. Call once, after the
// procedural art is registered and before the first scene.
void InstallServices();
// The cash-out module's rewarded adverts go through the advert facade (part of InstallServices).
void InstallCashOutAdverts();

inline constexpr const char* kGameScene = "Game";

// The first scene: the long-lived start-up objects (start-up component, redeem client) and the
// cash-out module; the game scene (the game screen with the toasts and loading overlay) is loaded
// in the first frame.
void BuildGameScene();

}  // namespace app
