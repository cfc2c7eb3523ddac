/*
 * Gives the cash-out tests a small scene: a manager wired to bare nodes that stand for its
 * screens, a headless backend to advance time, and a list of the pause and start events sent to
 * the game. SetUp pins the time zone and resets the shared state; a test then calls BuildManager
 * once its starting status is known. TearDown undoes all this, because the engine, the event
 * dispatcher, the module's switch and counter and the status outlive the test.
 */
#include "cashout/cash_out_scene_fixture.h"

#include <cstdlib>
#include <ctime>

#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_manger.h"
#include "platform/engine/engine.h"
#include "redeem/jex_sdk.h"
#include "util/date_time_util.h"
#include "util/message_center.h"

namespace {

// The names land in `out` in the order of dispatch, so tests can compare whole sequences.
void WatchEvent(std::vector<std::string>* out, ToolUtil::EventEnum evt, const char* name) {
  ToolUtil::EventDispatcher::Global().AddEventListener(
      evt,
      ToolUtil::EventHandler::Of([out, name](const ToolUtil::EventArgs&) { out->push_back(name); }, out));
}

platform::Node* Screen(const char* name, platform::Node* parent) {
  platform::Node* node = platform::Node::Create(name, parent);
  // Hidden at first, so a screen found active was opened by the code under test.
  node->SetActive(false);
  return node;
}

}  // namespace

void CashOutSceneTest::SetUp() {
  QuietTest::SetUp();
  // Remembers whether TZ was set at all, since an unset variable must be unset again, not restored
  // as an empty one.
  if (const char* tz = std::getenv("TZ")) {
    _hadTz = true;
    _oldTz = tz;
  }
  setenv("TZ", "UTC", 1);
  // Makes the C library read TZ again; without it local time could still follow the former zone.
  tzset();
  platform::Engine::Instance().Reset();
  backend = std::make_unique<platform::HeadlessBackend>();
  Velnora::CashOutManger::CashOutBool = false;
  Velnora::CashOutManger::FormCount = 0;
  WatchEvent(&gameEvents, ToolUtil::EventEnum::GamePause, "GamePause");
  WatchEvent(&gameEvents, ToolUtil::EventEnum::GameStart, "GameStart");
}

void CashOutSceneTest::TearDown() {
  // Comes before the switch and the counter are cleared, so changes that the reset sets off in
  // them are wiped too.
  platform::Engine::Instance().Reset();
  // The listeners write into this test's gameEvents and must be gone before it is destroyed.
  ToolUtil::EventDispatcher::Global().ClearEvent(ToolUtil::EventEnum::GamePause);
  ToolUtil::EventDispatcher::Global().ClearEvent(ToolUtil::EventEnum::GameStart);
  Velnora::CashOutManger::CashOutBool = false;
  Velnora::CashOutManger::FormCount = 0;
  SetStatus(JexNS::JexStatus::NOT_INIT);
  if (_hadTz)
    setenv("TZ", _oldTz.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  QuietTest::TearDown();
}

void CashOutSceneTest::SetStatus(JexNS::JexStatus status) { JexNS::JexSdk::jexStatus = status; }

void CashOutSceneTest::BuildManager(JexNS::JexStatus status) {
  // The manager reads the status as it wakes, so it has to be set first.
  SetStatus(status);
  root = platform::Node::Create("CashOutInstance");
  root->AddComponent<Velnora::CashOutInstance>();
  cashOutView = Screen(Velnora::CashOutInstance::kCashOutViewName, root);
  paypalView = Screen("PaypalView", root);
  amazonView = Screen("AmazonView", root);
  receiptView = Screen("RecvieView", root);
  signView = Screen("SignView", root);
  phoneView = Screen(Velnora::CashOutInstance::kIphone12Name, root);
  onlineView = Screen("OnlineOften", root);
  flyView = Screen(Velnora::CashOutInstance::kCurrencyFlyName, root);
  // Screens are set before the manager wakes, as the scene does.
  platform::Node* holder = platform::Node::Create(Velnora::CashOutInstance::kManagerName, root);
  // While the holder is inactive, adding the component does not wake it; the SetActive(true) at
  // the end does, with all the fields filled in.
  holder->SetActive(false);
  manager = holder->AddComponent<Velnora::CashOutManger>();
  manager->_cashOutView = cashOutView;
  manager->_paypalView = paypalView;
  manager->_amazonView = amazonView;
  manager->_RecvieView = receiptView;
  manager->_signView = signView;
  manager->_Iphone12View = phoneView;
  manager->_onlineOften = onlineView;
  manager->_flyCash = flyView;
  holder->SetActive(true);
}

// Text that is not a date gives -1. The result counts as UTC because SetUp has pinned the time
// zone.
int64_t CashOutSceneTest::Utc(const std::string& text) {
  auto when = Velnora::Util::DateTimeUtil::Parse(text);
  return when ? Velnora::Util::DateTimeUtil::DateTimeToTimeStamp(*when) : -1;
}

void CashOutSceneTest::Send(const char* message) {
  Velnora::ToolUtil::MessageCenter::DispatchMessage(message);
}
