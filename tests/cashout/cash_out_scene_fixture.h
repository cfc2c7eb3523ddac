#pragma once
// The cash-out module's scene objects on the headless backend: the state object with its manager and
// stand-in screens, local time in UTC, the redeem client's status chosen by the test, and the game
// events the manager raises.
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/node.h"
#include "redeem/jex_status.h"
#include "support/test_env.h"
#include "util/event_dispatcher.h"

namespace Velnora {
class CashOutManger;
class CashOutInstance;
}  // namespace Velnora

class CashOutSceneTest : public testsupport::QuietTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The state object and a manager below it with a stand-in node for each screen it shows.
  void BuildManager(JexNS::JexStatus status = JexNS::JexStatus::JEX_OPEN);
  static void SetStatus(JexNS::JexStatus status);
  // Seconds since 1970 of a UTC date "yyyy-MM-dd HH:mm:ss".
  static int64_t Utc(const std::string& text);
  static void Send(const char* message);

  std::unique_ptr<platform::HeadlessBackend> backend;
  platform::Node* root = nullptr;
  Velnora::CashOutManger* manager = nullptr;
  platform::Node* cashOutView = nullptr;
  platform::Node* paypalView = nullptr;
  platform::Node* amazonView = nullptr;
  platform::Node* receiptView = nullptr;
  platform::Node* signView = nullptr;
  platform::Node* phoneView = nullptr;
  platform::Node* onlineView = nullptr;
  platform::Node* flyView = nullptr;
  std::vector<std::string> gameEvents;

 private:
  std::string _oldTz;
  bool _hadTz = false;
};
