/*
 * Drives the whole game the way a player would: steps the headless backend until a condition
 * holds, then presses nodes or cells and reads the labels. SetUp gives an empty process, Launch
 * installs the store, backend, services and advert bridge in that order and then builds the scene,
 * and Quit saves and takes it all down. The data folder outlives Quit, so the next Launch reads
 * the same preferences. The helpers look nodes up by name at each call, because a pointer kept
 * across a restart would dangle.
 */
#include "support/flow/flow_fixture.h"

#include "app/scene/game_scene.h"
#include "cashout/cash_out_ads.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_manger.h"
#include "cashout/cash_out_view.h"
#include "cashout/currency_cash_view.h"
#include "cashout/currency_condition_view.h"
#include "cashout/currency_type_view.h"
#include "cashout/currency_view.h"
#include "game/board/board_data.h"
#include "game/board/game_control.h"
#include "game/flow/game_manager.h"
#include "game/view/game_view.h"
#include "game/view/touch_event.h"
#include "platform/analytics/analytics_service.h"
#include "platform/core/app_data.h"
#include "platform/core/settings.h"
#include "platform/core/static_state.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/scroll_area.h"
#include "platform/engine/text.h"
#include "platform/engine/text_input.h"
#include "platform/engine/ui_hit_test.h"
#include "platform/net/http_client.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "redeem/jex_sdk.h"
#include "rewards/iphone12_panel.h"
#include "rewards/recvie_view.h"
#include "rewards/sign_view.h"
#include "services/ads/c_ad.h"
#include "services/analytics/c_data.h"
#include "services/startup/velnora_sdk.h"
#include "support/redeem/loopback_redeem_server.h"
#include "support/sample_redeem_document.h"
#include "util/localization/language_mgr.h"
#include "util/localization/language_tool.h"
#include "util/message_center.h"
#include "util/tips/tips_view.h"

namespace {

constexpr const char* kKey = "fl0w-test-16-key";
// Launch hands this to every new bridge, so a restarted app finds itself on the same device.
constexpr const char* kDeviceInfo =
    R"({"gameName":"mergecubes","pn":"com.velnora.mergecubes","appVersion":"1.0.0",
  "deviceid":"flow-device-1","platform":"android","idfa":"flow-idfa-1","uid":"flow-uid"})";

}  // namespace

// Defined here, where RedeemServer is a complete type: the header only declares it, and the
// unique_ptr member cannot be destroyed without its definition.
FlowTest::FlowTest() = default;
FlowTest::~FlowTest() = default;

void FlowTest::SetUp() {
  QuietTest::SetUp();
  _utc = std::make_unique<testsupport::UtcZone>();
  platform::Settings::Current().Clear();
  // The store and the analytics file live in the data folder, as on a phone.
  platform::Settings::Current().Set("analytics.sink", "off");
  // A fixed country code, so that results do not depend on the machine the tests run on.
  Velnora::ToolUtil::LanguageTool::SetCountryCodeSource([] { return std::string("US"); });
  ResetProcessState();
}

void FlowTest::TearDown() {
  // Quit comes first because it saves the preferences, which live in the data folder. It does
  // nothing when the test has already quit.
  Quit();
  StopServer();
  Velnora::ToolUtil::LanguageTool::SetCountryCodeSource(nullptr);
  platform::Settings::Current().Clear();
  _utc.reset();
  QuietTest::TearDown();
}

void FlowTest::StartServer(const std::string& paypalItems) {
  StartServerWith(testsupport::SampleRedeemDocument(paypalItems));
}

void FlowTest::StartServerWith(const std::string& document) {
  server = testsupport::StartLoopbackRedeemServer(dataDir->Path(), kKey, document);
  ASSERT_NE(server, nullptr);
}

void FlowTest::StopServer() {
  if (!server) return;
  server->Stop();
  server.reset();
  // The address stays configured: the client asks and finds nobody.
}

// What a new process starts with: no objects, no pending timers, every static flag at its start value.
// (The pending receipt lives on the module's state object and ends with it.)
void FlowTest::ResetProcessState() {
  // Quit runs this before it drops the backend, so the engine's objects go first.
  platform::Engine::Instance().Reset(false);
  Velnora::ToolUtil::MessageCenter::ClearMsgListener();
  Velnora::Ad::CAd::instance().Shutdown();
  Velnora::CashOutAds::Install(nullptr);
  VelnoraSDK::IsVelnoraSDK = false;
  Velnora::Analytics::CData::isOK = false;
  JexNS::JexSdk::jexStatus = JexNS::JexStatus::NOT_INIT;
  platform::StaticState::ResetAll();
  platform::AdBridge::Install(nullptr);
  platform::AnalyticsService::Install(nullptr);
  platform::HttpClient::Install(nullptr);  // no connection kept from the last run
  // Nothing read between two runs may come from the last run's open store.
  platform::PreferenceStore::Install(std::make_unique<platform::MemoryStore>());
}

void FlowTest::Launch() {
  auto store = platform::SqliteStore::Open(platform::AppData::PathOf("prefs.db"));
  // A store held only in memory would lose at a restart what the next Launch has to find again.
  ASSERT_TRUE(store->IsOnDisk());
  platform::PreferenceStore::Install(std::move(store));
  backend = std::make_unique<platform::HeadlessBackend>();
  app::InstallServices();
  // The phone's advert bridge: adverts ready, the device described, the install attributed.
  auto scripted = std::make_unique<platform::ScriptedAdBridge>();
  // Ownership moves to AdBridge below. This plain pointer serves the tests until ResetProcessState
  // installs null, after which Quit clears it.
  bridge = scripted.get();
  bridge->SetStaticInfo(kDeviceInfo);
  bridge->SetDebug(true);  // the redeem client logs what it does
  bridge->SetRewardedLoaded(true);
  bridge->DeliverAttribution({"organic", ""});
  platform::AdBridge::Install(std::move(scripted));
  app::BuildGameScene();
  // Set before the wait, so that Quit still cleans up when the board is not ready within 10
  // seconds.
  _running = true;
  ASSERT_TRUE(RunUntil([this] { return GameReady(); }, 10));
}

void FlowTest::Quit() {
  if (!_running) return;
  _running = false;
  // Must precede the reset, which replaces this store with an empty one in memory.
  platform::Prefs().Save();
  ResetProcessState();
  backend.reset();
  bridge = nullptr;
}

void FlowTest::Restart() {
  Quit();
  Launch();
}

// Time is the sum of the backend's steps, not a clock. The condition is tested before each step,
// so one that already holds costs no step. With steps of 0.25 and a limit of 0.5 it is tested at 0
// and 0.25, and once more after the second step.
bool FlowTest::RunUntil(const std::function<bool()>& done, double seconds) {
  for (double t = 0; t < seconds; t += backend->StepSeconds()) {
    if (done()) return true;
    backend->Step();
  }
  // Catches a condition that the last step made true.
  return done();
}

bool FlowTest::SignInShown() {
  const platform::Node* signIn = Find("SignView");
  return signIn && signIn->ActiveInHierarchy();
}

bool FlowTest::OpenModule() {
  if (!RunUntil([this] { return ModuleOn(); }, 10)) return false;
  // No sign-in within half a second counts as success: it does not open on every start.
  if (!RunUntil([] { return SignInShown(); }, 0.5)) return true;
  backend->Advance(0.5);  // popped in
  Press(Find("SignView")->GetComponent<Velnora::SignView>()->_colseBtn->node());
  // Waits for the board as well, so that the caller can tap at once.
  return RunUntil([this] { return !SignInShown() && GameReady(); }, 3);
}

// Accepts the result of a lookup unchecked: a null node fails the test instead of crashing. Being
// active does not mean the node can be reached by a press; PressInPanel checks that too.
void FlowTest::Press(const platform::Node* node) {
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(node->ActiveInHierarchy()) << node->Name() << " is not on screen";
  backend->PressNode(node);
}

// Cells lie one world unit apart, with cell (0, 0) at the board node's own position: TapCell(2, 0)
// presses at origin.x + 2, origin.y.
void FlowTest::TapCell(int column, int row) {
  platform::Node* board = Find("GameParent");
  ASSERT_NE(board, nullptr);
  const platform::Vec3 origin = board->WorldPosition();
  backend->PressWorld(origin.x + static_cast<float>(column), origin.y + static_cast<float>(row));
}

void FlowTest::FinishAdvert() {
  // The game must have asked for an advert before this is called.
  ASSERT_FALSE(bridge->RewardedShows().empty());
  bridge->FinishRewarded(platform::ScriptedAdBridge::RewardedOutcome::Watched);
  bridge->SetRewardedLoaded(true);  // the network loads the next one
  backend->Step();
}

void FlowTest::PlayFirstMergingTurn() {
  // A board without two equal neighbours ((c + 2r) mod 4 + 1), but for two 2s beside a 1 in the
  // bottom row: the tap on the 1 merges three cubes.
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r) BoardData::GameData_CubeList[c][r].CUBE_TYPE = (c + 2 * r) % 4 + 1;
  // The formula gives the bottom row 1 2 3 4 1; these three writes turn it into 2 2 1 4 1.
  BoardData::GameData_CubeList[0][0].CUBE_TYPE = 2;
  BoardData::GameData_CubeList[1][0].CUBE_TYPE = 2;
  BoardData::GameData_CubeList[2][0].CUBE_TYPE = 1;
  // The cubes were written straight into the board data, so the view has to be told to show them.
  GameView::instance->UpdateGameCubeInfo();
  TapCell(2, 0);
  // Waits for the board to become busy, which shows that the tap was taken. The turn is still
  // running on return; a test that needs its result waits for GameReady again.
  ASSERT_TRUE(RunUntil([this] { return !GameReady(); }, 2));
}

Velnora::Iphone12Panel* FlowTest::Panel() {
  platform::Node* node = Find("Iphone12View", "Iphone12Panel");
  return node ? node->GetComponent<Velnora::Iphone12Panel>() : nullptr;
}

void FlowTest::OpenPanel() {
  // The entry button comes with the module.
  ASSERT_TRUE(RunUntil(
      [] {
        // Looked up anew at each check, since the node may not exist when the wait begins.
        const platform::Node* entry = Find("Iphone12View", "EntryArea/Entry/IphoneBtn");
        return entry && entry->ActiveInHierarchy();
      },
      3));
  Press(Find("Iphone12View", "EntryArea/Entry/IphoneBtn"));
  backend->Advance(0.6);  // the piece bar has grown
  ASSERT_TRUE(Panel()->node()->ActiveInHierarchy());
}

// Drags the panel's scroll area until a press would land on the button, at most 12 times. The
// button's position is read again on each pass, because every drag may move it.
void FlowTest::PressInPanel(const platform::WeakRef<platform::Button>& button) {
  ASSERT_NE(button.Get(), nullptr);
  const platform::Node* node = button->node();
  const platform::Vec2 middle = platform::HeadlessBackend::NodeScreenCentre(Panel()->scrollRect->node());
  for (int drag = 0; drag < 12 && !Hits(node); ++drag) {
    // The drag runs 300 units through the middle, away from the button's side, to pull the button
    // in. With the middle at y 800 and the button at 1200, `up` is -1 and the drag goes from 950
    // to 650.
    const float up = platform::HeadlessBackend::NodeScreenCentre(node).y > middle.y ? -1.0f : 1.0f;
    backend->DragScreen({middle.x, middle.y - up * 150}, {middle.x, middle.y + up * 150}, 8);
    backend->Advance(0.3);
  }
  ASSERT_TRUE(Hits(node)) << node->Name() << " cannot be reached";
  Press(node);
}

// The raycast may land on a child, such as a button's label, so the parents are climbed until
// `node` turns up. Something else lying over the centre gives false.
bool FlowTest::Hits(const platform::Node* node) {
  for (platform::Node* hit = platform::UiHitTest::Raycast(platform::HeadlessBackend::NodeScreenCentre(node));
       hit; hit = hit->Parent())
    if (hit == node) return true;
  return false;
}

Velnora::RecvieView* FlowTest::Receipt() {
  platform::Node* node = Find("RecvieView");
  return node ? node->GetComponent<Velnora::RecvieView>() : nullptr;
}

// Compares with the localized text of `key`, so tests need not spell out the words of a language.
bool FlowTest::ToastShown(const std::string& key) {
  const std::string text = Velnora::ToolUtil::LanguageMgr::Instance()->GetValueToKey(key);
  platform::Node* panel = Velnora::ToolUtil::TipsView::Instance()->node();
  for (platform::Node* child : panel->Children()) {
    // A toast on its way out can still be in the list of children; it no longer counts.
    if (!child->ActiveSelf() || child->IsDestroying() || child->Name() != "TipsUI") continue;
    if (auto* label = child->GetComponentInChildren<platform::Text>(true); label && label->text == text)
      return true;
  }
  return false;
}

// The instance is tested before IsIdle because this is polled while the scene may not have a
// GameControl yet.
bool FlowTest::GameReady() const {
  return TouchEvent::CanClick && GameManager::GameStart && GameControl::instance &&
         GameControl::instance->IsIdle();
}

// The flag alone is not enough: the strip must also be visible before a test can press it.
bool FlowTest::ModuleOn() const {
  const platform::Node* strip = Find(Velnora::CashOutInstance::kCashOutViewName);
  return Velnora::CashOutManger::CashOutBool && strip && strip->ActiveInHierarchy();
}

// The placeholder turns a missing label into a readable mismatch in the test's output instead of a
// crash.
std::string FlowTest::TextOf(const platform::Text* label) { return label ? label->text : "(no label)"; }

std::string FlowTest::Amount(const platform::Text* label) {
  std::string text = TextOf(label);
  // Everything up to the last '>' goes, including a currency sign between tags. Text without
  // markup, such as the "(no label)" placeholder, stays whole.
  const size_t tag = text.rfind('>');
  if (tag != std::string::npos) text.erase(0, tag + 1);
  // When nothing but spaces is left, the search returns npos and the whole text is erased, giving
  // "".
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

// The node's own label wins; otherwise the first one below it is read, even if inactive.
std::string FlowTest::TextOf(const platform::Node* node) {
  if (!node) return "(no node)";
  if (auto* own = node->GetComponent<platform::Text>()) return own->text;
  return TextOf(node->GetComponentInChildren<platform::Text>(true));
}

// Null when either `top` or `path` is not found, so callers can poll for nodes that come later.
platform::Node* FlowTest::Find(const std::string& top, const std::string& path) {
  platform::Node* node = platform::Node::FindInScene(top, true);
  if (!node || path.empty()) return node;
  return node->Find(path);
}

Velnora::CashOutView* FlowTest::Strip() {
  platform::Node* node = Find("CashOutView");
  return node ? node->GetComponent<Velnora::CashOutView>() : nullptr;
}

Velnora::CurrencyView* FlowTest::CashScreen() {
  platform::Node* node = Find("PaypalView");
  return node ? node->GetComponent<Velnora::CurrencyView>() : nullptr;
}

// This, AccountEntry and Card go through CashScreen() without a null check, so the module must
// have built the screen first.
Velnora::CurrencyConditionView* FlowTest::ConditionPanel() { return CashScreen()->_currency2.Get(); }

Velnora::CurrencyCashView* FlowTest::AccountEntry() { return CashScreen()->_currencyLogin.Get(); }

// The cards are named by their index, so Card(0) is the child called "0".
platform::Node* FlowTest::Card(int index) {
  return CashScreen()->_currency1->_list->FindChild(std::to_string(index));
}

void FlowTest::OpenCashScreen() {
  Press(Strip()->_paypalBtn.Get());
  backend->Advance(0.6);
  ASSERT_TRUE(CashScreen()->node()->ActiveInHierarchy());
}

// TypeText names no field: the press before it chooses where the text goes.
void FlowTest::Type(platform::TextInput* field, const char* text) {
  ASSERT_NE(field, nullptr);
  Press(field->node());
  backend->TypeText(text);
  backend->Step();
}
