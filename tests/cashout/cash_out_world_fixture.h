#pragma once
// The cash-out module as the game builds it, on the headless backend, against the reference redeem
// server on loopback: the redeem client, the scripted advert bridge behind the advert facade, the
// toasts, and the module's screens.
#include <functional>
#include <memory>
#include <string>

#include "app/screens/cash_out_layout.h"
#include "platform/ads/scripted_ad_bridge.h"
#include "platform/backend/headless/headless_backend.h"
#include "support/test_env.h"
#include "support/utc_zone.h"

namespace redeemserver {
class RedeemServer;
}

class CashOutWorldTest : public testsupport::QuietTest {
 protected:
  CashOutWorldTest();
  ~CashOutWorldTest() override;
  void SetUp() override;
  void TearDown() override;

  // The server with the sample document whose PayPal items are replaced by `paypalItems` (the
  // JSON text of an item_configs array); empty keeps the sample's.
  void StartServer(const std::string& paypalItems = "");
  // The redeem client opened, the module on and the server time known.
  void StartModule();
  // Frames until `done` (virtual seconds at most); each frame waits a little for the server.
  bool RunUntil(const std::function<bool()>& done, double seconds = 60);
  // A rewarded advert watched to the end, through the advert facade.
  void WatchAdvert();
  void SetBalance(const std::string& currency, float amount);
  void Tap(const platform::Node* node);
  // Runs `seconds` of virtual time in big steps (the module's clock counts them all).
  void Skip(double seconds, double step = 1.0);
  int Submissions() const;
  // Toasts with the text of `key` on screen now.
  int ToastsShown(const std::string& key) const;

  std::unique_ptr<platform::HeadlessBackend> backend;
  platform::ScriptedAdBridge* bridge = nullptr;
  std::unique_ptr<redeemserver::RedeemServer> server;
  CashOutScreens screens;
  platform::Node* sdkNode = nullptr;

 private:
  std::unique_ptr<testsupport::UtcZone> _utc;
};
