#pragma once
// Experience and level: 10 per merged group, a bar that fills a step at a time, a level-up that
// queues the interstitial advert for the game's next pause point.
#include "platform/engine/behaviour.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

class ExpContronl : public platform::Behaviour {
 public:
  static ExpContronl* instance;
  static constexpr float LevelExpBase = 100.0f;
  static constexpr float LevelExpRatio = 1.2f;
  static bool isNeedCallAnyway;

  float Target = 0.0f;
  float CurrExpPercent = 0.0f;
  float GameTime = 0.0f;
  platform::Image* Exp_Bar = nullptr;
  platform::Text* CurrLevel = nullptr;
  platform::Text* NextLevel = nullptr;

  static float NeedExp(int level);
  void AddExp(float exp);
  void UpdateExpView(bool init = false);
  void LevelUp();

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void ShowFill(float fill);
  // The bar's fill in hundredths, so a hundred steps fill it exactly.
  int _steps = 0;
};
