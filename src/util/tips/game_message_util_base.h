#pragma once
// The plain-text toast shared by the game's GameMessageUtil and the cash-out module's: a copy of a
// template, attached to the UI root, rises to height 200 and fades out over 2 s, then removes itself.
// The templates are set in the layout (see game_message_layout.h); without one nothing is shown.
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"

namespace platform {
struct Sprite;
}  // namespace platform

namespace util {

class GameMessageUtilBase : public platform::Behaviour {
 public:
  static constexpr float kRiseHeight = 200.0f;
  static constexpr float kSeconds = 2.0f;

  // Shows `info` as given (not looked up in the language table).
  void ShowNormalMessage(const std::string& info);
  // Shows `info` with `sprite` fitted into the template's picture box "image".
  void ShowSpriteMessage(const platform::Sprite* sprite, const std::string& info);

  platform::NodeRef NormalTipsObj;  // the text toast template
  platform::NodeRef SpriteTipsObj;  // the picture toast template, with a child "image"

 protected:
  // `uiRootName`: the UI root a plain toast is attached to. `resetScale`: the toast's scale is set to 1.
  GameMessageUtilBase(std::string uiRootName, bool resetScale);
  // Keeps the object across scene changes, at the world origin.
  void Awake() override;

 private:
  // The started copy, or null when the root is missing.
  platform::Node* ShowCopy(const platform::Node* original, const std::string& rootName,
                           const std::string& info);

  std::string _uiRootName;
  bool _resetScale;
};

}  // namespace util
