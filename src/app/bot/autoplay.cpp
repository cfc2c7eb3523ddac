#include "app/bot/autoplay.h"

#include <algorithm>
#include <ostream>

#include "app/scene/game_scene.h"
#include "app/screens/game_screen.h"
#include "game/board/board_data.h"
#include "game/board/board_rules.h"
#include "game/board/game_control.h"
#include "game/data/player_data_info.h"
#include "game/flow/game_manager.h"
#include "game/props/hp_control.h"
#include "game/ui/ui_view.h"
#include "game/view/touch_event.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "util/event_dispatcher.h"

using ToolUtil::EventEnum;

struct Autoplay::Listener {
  std::string outcome;
  int groups = 0;
  bool ended = false;

  static constexpr EventEnum kWatched[] = {EventEnum::SubHp,   EventEnum::FreePP,  EventEnum::FreeAM,
                                           EventEnum::MergePP, EventEnum::MergeAM, EventEnum::CubeClearFinish};
  void On(EventEnum evt) {
    if (evt == EventEnum::CubeClearFinish) {
      ended = true;
      if (GameControl::instance) groups = GameControl::instance->ClearCombo;
      if (outcome.empty()) outcome = "GameStart";
      return;
    }
    if (outcome.empty() || outcome == "GameStart") outcome = ToolUtil::EventName(evt);
  }
  void Reset() {
    outcome.clear();
    groups = 0;
    ended = false;
  }
};

namespace {

int HighestNumber() {
  int highest = 0;
  for (const auto& column : BoardData::GameData_CubeList)
    for (const auto& record : column) highest = std::max(highest, record.CUBE_TYPE);
  return highest;
}

bool Ready() {
  // A popup still animating out covers the board and takes the press, as it would a player's.
  const GameScreen& screen = GameScreen::Current();
  for (const platform::Node* popup : {screen.setView, screen.loseView, screen.buyView})
    if (popup && popup->ActiveSelf()) return false;
  return TouchEvent::CanClick && GameManager::GameStart && GameControl::instance && GameControl::instance->IsIdle();
}

}  // namespace

Autoplay::Autoplay(platform::HeadlessBackend& backend, uint64_t seed) : _backend(backend) {
  platform::Random::Seed(seed);
  _listener = new Listener();
  for (EventEnum evt : Listener::kWatched) {
    ToolUtil::EventDispatcher::Global().AddEventListener(
        evt, ToolUtil::EventHandler::Of([this, evt](const ToolUtil::EventArgs&) { _listener->On(evt); }, _listener));
  }
}

Autoplay::~Autoplay() {
  for (EventEnum evt : Listener::kWatched)
    ToolUtil::EventDispatcher::Global().RemoveEventListener(evt, ToolUtil::EventHandler::Of([](const ToolUtil::EventArgs&) {}, _listener));
  delete _listener;
}

bool Autoplay::Start() {
  app::BuildGameScene();
  bool replayed = false;
  return WaitUntilReady(5.0, replayed);
}

bool Autoplay::WaitUntilReady(double maxSeconds, bool& replayed) {
  const double step = _backend.StepSeconds();
  for (double waited = 0; waited <= maxSeconds; waited += step) {
    if (UIView::instance && UIView::instance->IsPopupOpen(GameScreen::Current().loseView)) {
      _backend.PressNode(GameScreen::Current().replayButton);
      replayed = true;
      continue;
    }
    if (Ready()) return true;
    _backend.Step();
  }
  return Ready();
}

TurnReport Autoplay::PlayTurn() {
  TurnReport report;
  report.turn = ++_turn;
  if (!WaitUntilReady(kMaxTurnSeconds, report.replayed)) return report;
  CellPos cell = BoardRules::FindTips();
  if (cell == kNoTips) cell = {platform::Random::Range(0, 4), platform::Random::Range(0, 4)};
  report.cell = cell;
  _listener->Reset();
  const platform::Vec3 board = GameScreen::Current().board->WorldPosition();
  const double start = platform::Engine::Instance().Time().unscaledTime;
  _backend.PressWorld(board.x + static_cast<float>(cell.x), board.y + static_cast<float>(cell.y));
  const double step = _backend.StepSeconds();
  for (double waited = 0; waited <= kMaxTurnSeconds; waited += step) {
    if (_listener->ended && GameControl::instance->IsIdle() && GameControl::instance->CanCheckFall) break;
    _backend.Step();
  }
  report.settled = _listener->ended && GameControl::instance->IsIdle();
  report.seconds = platform::Engine::Instance().Time().unscaledTime - start;
  report.groups = _listener->groups;
  report.outcome = _listener->outcome;
  report.hp = HPControl::instance ? HPControl::instance->CurrHp : 0;
  report.coins = PlayerDataInfo::Coin;
  report.level = PlayerDataInfo::Level;
  report.highest = HighestNumber();
  return report;
}

int RunAutoplay(int turns, uint64_t seed, std::ostream& out) {
  platform::Log::SetStderr(false);
  // The window's services, but nobody watches adverts here: the network has none to show, and the
  // bot's events stay out of the player's analytics.
  platform::Settings::Current().Set("ads.fill_rate", "0");
  platform::Settings::Current().Set("analytics.sink", "off");
  app::InstallServices();
  platform::HeadlessBackend backend;
  Autoplay bot(backend, seed);
  if (!bot.Start()) {
    out << "the game screen did not start\n";
    return 1;
  }
  int merges = 0, losses = 0, highest = 0, hung = 0;
  double longest = 0;
  for (int i = 0; i < turns; ++i) {
    TurnReport r = bot.PlayTurn();
    merges += r.groups;
    losses += r.replayed ? 1 : 0;
    highest = std::max(highest, r.highest);
    longest = std::max(longest, r.seconds);
    if (!r.settled) ++hung;
    out << "turn " << r.turn << " cell " << r.cell.ToString() << " groups " << r.groups << " outcome " << r.outcome
        << " hp " << r.hp << " coins " << r.coins << " level " << r.level << (r.settled ? "" : " HUNG") << "\n";
  }
  out << "summary turns " << turns << " groups " << merges << " replays " << losses << " highest " << highest
      << " coins " << PlayerDataInfo::Coin << " level " << PlayerDataInfo::Level << " longest_turn_s " << longest
      << " hung " << hung << "\n";
  return hung == 0 ? 0 : 1;
}
