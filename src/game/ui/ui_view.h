#pragma once
// The game panel: coin and prop labels, the pause button, the hammer button and the popup counter
// that keeps the game paused while a game popup is open.
#include <string>

#include "platform/engine/behaviour.h"

namespace platform {
class Node;
class Text;
}  // namespace platform

class UIView : public platform::Behaviour {
 public:
  static UIView* instance;
  // Game popups open now; never below 0.
  static int UIPopCount;

  std::string currBuyStr;
  platform::Node* SetView = nullptr;
  platform::Node* LoseView = nullptr;
  platform::Node* BuyView = nullptr;
  platform::Text* text_Coin = nullptr;
  platform::Text* text_Hammer = nullptr;
  platform::Text* text_Dec1 = nullptr;
  platform::Text* text_Add2 = nullptr;
  platform::Node* propLabelHolder = nullptr;  // grows and shrinks when a prop is bought

  void UpdateCoin();
  void UpdatePropLabel();
  void OnClickPauseBtn();
  void ShowLoseView();
  void ShowBuyView(const std::string& _str);
  void OnClickHammer();
  void CancleHammer();
  void AddProp(int _Num);

  // Shows or hides a game popup and counts the change; false when it was already so.
  bool SetPopup(platform::Node* popup, bool open);
  bool IsPopupOpen(const platform::Node* popup) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool _setOpen = false;
  bool _loseOpen = false;
  bool _buyOpen = false;
  bool* OpenFlag(const platform::Node* popup);
};
