#pragma once
// The whole game as it starts on a phone, on the headless backend: the first scene and the game
// scene built by the app's own wiring, the preference store on disk in the data folder, the
// scripted advert bridge (attribution delivered at once) and the reference redeem server on
// loopback. A restart ends every object, forgets every in-memory value and starts again from the
// same data folder.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/scripted_ad_bridge.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/lifetime.h"
#include "support/test_env.h"
#include "support/utc_zone.h"

namespace platform {
class Button;
class Node;
class Text;
class TextInput;
}  // namespace platform
namespace Velnora {
class CashOutView;
class CurrencyCashView;
class CurrencyConditionView;
class CurrencyView;
class Iphone12Panel;
class RecvieView;
}  // namespace Velnora
namespace redeemserver {
class RedeemServer;
}

class FlowTest : public testsupport::QuietTest {
 protected:
  // One PayPal item of $10, open once the player has been active one day and has watched two
  // adverts since asking for it.
  static constexpr const char* kTenDollarItem = R"([
    {"item_name": "PayPal 10", "value": "10", "item_conditions": [
      {"name": "active_day", "param": "1", "op": ">="}, {"name": "show_ad_number", "param": "2", "op": ">="}]}
  ])";

  FlowTest();
  ~FlowTest() override;
  void SetUp() override;
  void TearDown() override;

  // The server with the sample document; `paypalItems` (a JSON item_configs array) replaces its
  // PayPal items when not empty.
  void StartServer(const std::string& paypalItems = "");
  void StartServerWith(const std::string& document);
  // Nothing listens at the server's address any more.
  void StopServer();
  // The app starts: services, first scene, game scene; runs until the board takes taps.
  void Launch();
  // The app ends (store saved) and starts again on the same data folder.
  void Restart();
  void Quit();

  bool RunUntil(const std::function<bool()>& done, double seconds = 60);
  // Runs until the module is on; the daily sign-in, which opens with it on the first start of a
  // day, is closed with its close button (as a player would). False when the module did not open.
  bool OpenModule();
  static bool SignInShown();
  void Press(const platform::Node* node);
  // A press on a board cell (column, row; row 0 at the bottom).
  void TapCell(int column, int row);
  // The first turn of a player that merges (three cubes in the bottom row); returns once the turn has
  // taken the board.
  void PlayFirstMergingTurn();
  static Velnora::RecvieView* Receipt();
  // The rewarded advert asked for last is watched to the end.
  void FinishAdvert();

  // The phone-prize panel; its entry button pressed and the panel given time to show.
  static Velnora::Iphone12Panel* Panel();
  void OpenPanel();
  // The player scrolls the panel until `button` shows and takes the press.
  void PressInPanel(const platform::WeakRef<platform::Button>& button);
  // A press at the middle of `node` reaches it.
  static bool Hits(const platform::Node* node);

  // A toast with the text of `key` on screen now.
  static bool ToastShown(const std::string& key);
  bool GameReady() const;
  bool ModuleOn() const;
  static std::string TextOf(const platform::Node* node);
  static std::string TextOf(const platform::Text* label);
  // A balance label's amount without its markup ("<size=40>$</size>1.50" -> "1.50").
  static std::string Amount(const platform::Text* label);
  // The node `path` below the active object `top` (inactive ones included).
  static platform::Node* Find(const std::string& top, const std::string& path = "");

  // The cash-out strip and the cash screen (null while the module has not built them), and the cash
  // screen's parts: its condition panel, its account entry, its item card `index`.
  static Velnora::CashOutView* Strip();
  static Velnora::CurrencyView* CashScreen();
  static Velnora::CurrencyConditionView* ConditionPanel();
  static Velnora::CurrencyCashView* AccountEntry();
  static platform::Node* Card(int index);
  // The strip's cash pill pressed, the screen given time to open.
  void OpenCashScreen();
  // A press on the field, then `text` typed into it.
  void Type(platform::TextInput* field, const char* text);

  std::unique_ptr<platform::HeadlessBackend> backend;
  platform::ScriptedAdBridge* bridge = nullptr;
  std::unique_ptr<redeemserver::RedeemServer> server;

 private:
  void ResetProcessState();
  std::unique_ptr<testsupport::UtcZone> _utc;
  bool _running = false;
};
