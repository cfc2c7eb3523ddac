#pragma once
// The phone-prize panel: the pieces collected towards the phone with the order button, a seven-step
// phone sign-in (one step per day), the lucky spin (a free spin per calendar day, more after an
// advert), five level tasks, the piece popup through which every piece reward is taken, and the
// order window in which a set number of adverts completes the order.
#include <array>
#include <chrono>
#include <functional>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "redeem/can_show_result.h"
#include "util/date_time_util.h"

namespace platform {
class Button;
class Image;
class RectSize;
class ScrollArea;
class Text;
struct Sprite;
}  // namespace platform

namespace Velnora {

class PhoneOrderDoneView;

class Iphone12Panel : public platform::Behaviour {
 public:
  using Span = std::chrono::milliseconds;
  using Action = std::function<void()>;

  static constexpr const char* TAG = "<Velnora>  Iphone12Panel";
  static constexpr const char* kPhone = "iPhone12";
  static constexpr float kBarWidth = 730;
  static constexpr float kBarHeight = 62;
  static constexpr int kSignSteps = 7;
  static constexpr int kTasks = 5;
  // What the order's completion screen says.
  static constexpr const char* kDone =
      "Congratulation！The iPhone 12 Pro will deliver after 30 working days.";

  // The player's game level, set by the player data at load and at each level-up.
  static int TestLevel;
  // Sets it and the level a "cp_level" redemption condition shows ("QuorrinLevel").
  static void SetTestLevel(int level);

  platform::NodeRef _cashOutView;  // hidden while the panel shows
  platform::NodeRef MovePos;       // where piece coins fly
  const platform::Sprite* Img = nullptr;
  platform::WeakRef<platform::Text> _fillText;
  platform::WeakRef<platform::Text> _puzzleAmountText;
  platform::WeakRef<platform::RectSize> _fillImg;
  platform::WeakRef<platform::Button> _acquireBtn;
  platform::NodeRef _orderDeliveryTime;
  float _targetAD = 0;
  platform::WeakRef<platform::Text> _adText;
  platform::WeakRef<platform::Text> _targetADText;
  bool _isOrderTime = false;
  Span _orderTime{0};
  Util::DateTime _orderLastTime{};
  platform::WeakRef<platform::Text> _orderText;
  platform::WeakRef<platform::RectSize> _orderTask;
  int _signIndex = 0;
  platform::WeakRef<platform::Button> _signBtn;
  platform::WeakRef<platform::Text> _getText;
  bool _isShowTimer = false;
  std::array<platform::NodeRef, kSignSteps> iphoneSignItems;
  Util::DateTime _lastTime{};
  Span _signTime{0};
  JexNS::CanShowResult _canShowResult;
  std::string _currency;
  std::string _state;
  platform::NodeRef iphone12AdObj;
  platform::NodeRef flashLight;
  platform::NodeRef multipleObj;
  platform::NodeRef iphone12Trans;
  platform::WeakRef<platform::Button> noADBtn;
  platform::WeakRef<platform::Button> watchAdBtn;
  platform::WeakRef<platform::Button> closeBtn;
  platform::WeakRef<platform::Text> puzzleCountText;
  platform::WeakRef<platform::Text> increaseText;
  int _multiple = 1;
  platform::WeakRef<platform::ScrollArea> scrollRect;
  platform::WeakRef<platform::Button> backBtn;
  std::array<platform::WeakRef<platform::Image>, 8> spinItems;
  platform::WeakRef<platform::Button> spinBtn;
  float _timeOffset = 0.01f;
  platform::NodeRef adObj;
  platform::NodeRef spinTextObj;
  int _spinCount = 0;
  std::array<platform::WeakRef<platform::RectSize>, kTasks> iphoneTasks;
  std::array<platform::WeakRef<platform::Button>, kTasks> iphoneTasksBtns;
  std::array<float, kTasks> taske{7, 9, 12, 15, 20};
  Action _del;  // the completion of the sign-in step or task claim in progress
  // Shown once, when the order's last advert completes it.
  platform::WeakRef<PhoneOrderDoneView> _orderDoneView;

  // The piece popup for (currency, event); `completion` runs once when that reward is taken.
  void InitIphone12Ad(const std::string& currency, const std::string& event, Action completion = nullptr);
  // The acquire button: the order's bonus pieces ("iPhone12Rv") are offered through the piece
  // popup by their pick condition, at most once before each order (the taken mark is stored with
  // the pieces); then the shopping form opens.
  void OnClickAcquire();
  // An order is on its way (sent, its adverts not all watched) or the phone was delivered: no
  // second order.
  static bool OrderPlaced();
  static constexpr const char* kOrderBonusKey = "IPhone12RvTaken";
  // The phone order was sent and accepted: the order window starts.
  void OrderDelivery();
  void StartOrderDelivery() { OrderDelivery(); }
  // Redraws the advert progress of the order and completes the order at its target.
  void SetOrderDeliveryShowAD();
  // Runs the spin of `steps` steps (the spin button draws them). What it wins is stored before it
  // turns and offered again when the panel shows, until it is taken or turned down.
  void RunSpin(int steps);
  static constexpr const char* kSpinAwardKey = "LuckySpinAward";
  bool IsSpinning() const { return _spinning; }

  void OnClickSign();
  void OnClickSpin();
  void OnClickTask(int index);
  void OnClickNoAD();
  void OnClickWatchAd();
  void OnClickClose();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;

 private:
  void RefreshPieces();
  void SignSetUp();
  void SignTimer();
  void SignStepTaken();
  void FreeSpin();
  void SpinFace();
  platform::Routine Spin(int steps);
  void AwardSegment(int segment);
  // A spin's award stored by an earlier run (or a spin whose popup was hidden) is offered again.
  void OfferKeptSpinAward();
  static void SpinAwardEnded();
  void TaskSetUp();
  void ReadTargetAD();
  void OrderTimer();
  void TakeReward();
  void RunCompletion();
  // The popup is done with (taken, closed, missed or refused): what waits for it runs.
  void EndPopup();
  Action _afterPopup;

  bool _spinning = false;
  int _popupShown = 0;  // counts popups, so an earlier popup's delayed close button stays its own
};

}  // namespace Velnora
