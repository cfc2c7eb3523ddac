#pragma once
// The combo: every merged group restarts a 3-second window; a turn end with three or more groups in
// the running combo starts a bonus on the board (the lowest cube gains one, or the three lowest go).
#include "platform/engine/behaviour.h"
#include "platform/engine/vec3.h"

class ComboView;

class ComboContronl : public platform::Behaviour {
 public:
  static ComboContronl* instance;

  float ComboTime = 3.0f;
  float CurrTime = 0.0f;
  bool ComboSwitch = false;
  int ExpCount = 0;
  int ignoreCount = 1;
  bool waitEffect = false;

  ComboView* view = nullptr;

  void AddComboCount();
  void PauseCombo();
  void ResumeCombo();
  void StartCombo();
  void StopCombo();
  // True when a bonus has just started (the game must not resume now).
  bool checkCallEffect();
  void CheckExpCount();
  void AddExpCount();
  void AddExpToObject(platform::Vec3 position);
  void AddCurrTime(float deltaTime);
  // The board has come to rest after its last refill: a resume that found it busy is made now.
  void BoardRested();
  // Replay: a bonus of the old board stops where it is.
  void CancelBonus();
  bool BonusRunning() const { return _bonusRunning; }

  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  platform::Routine BonusSequence(int n);
  bool _bonusRunning = false;
  // A resume found the board busy and withheld the taps; the board's rest gives them back.
  bool _resumeDeferred = false;
};
