#pragma once
// The wiring of the real game: the outside services it talks to and its first scene.
namespace app {

// Analytics sink, advert network, language table and localized pictures. Call once, after the
// procedural art is registered and before the first scene.
void InstallServices();
// The cash-out module's rewarded adverts go through the advert facade (part of InstallServices).
void InstallCashOutAdverts();

inline constexpr const char* kGameScene = "Game";

// The first scene: the long-lived objects (redeem client, start-up component, the cash-out module,
// the toasts and loading overlay); the game scene (the game screen) is loaded in the first frame.
// Managers (advert facade, delayed actions, audio, localization) are made on first use and kept.
void BuildGameScene();

}  // namespace app
