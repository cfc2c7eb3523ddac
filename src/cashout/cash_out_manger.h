#pragma once
// The switchboard of the cash-out module: switches it on or off from the redeem client's status,
// shows the screens other parts ask for, keeps the module's clock, runs one reward receipt at a
// time and counts the open cash-out forms (the game is paused while any is open). The game reads
// the two flags `CashOutBool` and `FormCount`.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "util/date_time_util.h"
#include "util/message_center.h"

namespace Velnora {

class ServerClock;

class CashOutManger : public platform::Behaviour {
 public:
  static bool CashOutBool;           // the module is on (the redeem client is open)
  static bool CashOutMangerBool;     // a manager exists
  static std::string CurrencyType;   // currency of the reward being received
  static std::string CurrencyState;  // event name of the reward being received
  static int FormCount;              // cash-out forms open now
  // The live manager, if any.
  static platform::WeakRef<CashOutManger> instance;

  static constexpr const char* TAG = "<Velnora>  CashOutManger";

  CashOutManger();
  ~CashOutManger() override;

  // The screens, set by the scene (any may be absent: its request is logged and skipped).
  platform::NodeRef _cashOutView;
  platform::NodeRef _amazonView;
  platform::NodeRef _paypalView;
  platform::NodeRef _RecvieView;
  platform::NodeRef _Iphone12View;
  platform::NodeRef _signView;
  platform::NodeRef _onlineOften;
  platform::NodeRef _cash;  // the treasure-chest panel
  platform::NodeRef _flyCash;
  platform::NodeRef _timeleftView;
  // What the manager needs of the time-left screen and the treasure chests, set with them.
  std::function<void()> _timeleftSaveStamp;
  std::function<bool()> _timeleftIsOpen;  // its waiting period is running or over
  std::function<void(platform::Node*)> _reasureChestsAnim;

  // The module's time: the server's once fetched, else the device clock.
  Util::DateTime getDataTimeNetwork() const;
  // > 0 once the server time is known (seconds).
  int64_t getTimestampNetwork() const;
  void SetNextLevel() { _isNextLevel = true; }
  bool IsRecvieView() const { return _isRecvieView; }
  bool IsNextLevel() const { return _isNextLevel; }
  // The answer of the clock request; also what a test uses to set the server's time.
  void OnServerTime(int64_t seconds);

  void Awake() override;
  void OnDestroy() override;

  // Message handlers.
  void OpenCashOutView(const ToolUtil::MessageEntity* entity);
  void OpenAmazonView(const ToolUtil::MessageEntity* entity);
  void OpenPaypalView(const ToolUtil::MessageEntity* entity);
  void OpenSignView(const ToolUtil::MessageEntity* entity);
  void OpenRecvieView(const ToolUtil::MessageEntity* entity);
  void RecvieViewFinish(const ToolUtil::MessageEntity* entity);
  void ReasureChestsAnim(const ToolUtil::MessageEntity* entity);
  void OnCashOutFormCount(const ToolUtil::MessageEntity* entity);

 private:
  void RequestServerTime();
  void OpenSignViewOncePerDay();
  void SaveTimeleftStamp();
  void Handlers(bool add);

  bool _isNextLevel = false;
  bool _isRecvieView = false;
  bool _receiptOfInstance = false;  // the showing receipt is the cash-out state's pending one
  bool _timeRequested = false;
  bool _registered = false;
  std::unique_ptr<ServerClock> _clock;
  std::set<int64_t> _openForms;
  int _anonymousForms = 0;
};

}  // namespace Velnora
