#pragma once
// The game screen's layout: the world board, the game panel, the combo panel and the three popups,
// built from engine nodes and the procedural pictures, with every behaviour of the puzzle attached.
namespace platform {
class Node;
}

struct GameScreen {
  platform::Node* board = nullptr;        // the board's frame; cell (c, r) sits at local (c, r)
  platform::Node* canvas = nullptr;       // the game panel's
  platform::Node* popupCanvas = nullptr;  // the settings, lose and buy screens' and the game's toasts
  platform::Node* pauseButton = nullptr;
  platform::Node* hammerButton = nullptr;
  platform::Node* dec1Button = nullptr;
  platform::Node* add2Button = nullptr;
  platform::Node* comboPanel = nullptr;
  platform::Node* setView = nullptr;
  platform::Node* soundButton = nullptr;
  platform::Node* shakeButton = nullptr;
  platform::Node* resetButton = nullptr;
  platform::Node* setCloseButton = nullptr;
  platform::Node* languageDropdown = nullptr;
  platform::Node* loseView = nullptr;
  platform::Node* replayButton = nullptr;
  platform::Node* buyView = nullptr;
  platform::Node* buyButton = nullptr;
  platform::Node* adButton = nullptr;
  platform::Node* buyCloseButton = nullptr;

  // Builds the screen into the current scene. Its behaviours start with the next frame.
  static GameScreen Build();
  // The last screen built; null fields before the first Build and once its scene has gone.
  static GameScreen& Current();
};
