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

namespace {

int HighestNumber() {
  int highest = 0;
  for (const auto& column : BoardData::GameData_CubeList)
    for (const auto& record : column) highest = std::max(highest, record.CUBE_TYPE);
  return highest;
}

int CurrentHp() { return HPControl::instance ? HPControl::instance->CurrHp : 0; }

bool Ready() {
  // A popup still animating out covers the board and takes the press, as it would a player's.
  const GameScreen& screen = GameScreen::Current();
  for (const platform::Node* popup : {screen.setView, screen.loseView, screen.buyView})
    if (popup && popup->ActiveSelf()) return false;
  return TouchEvent::CanClick && GameManager::GameStart && GameControl::instance &&
         GameControl::instance->IsIdle();
}

}  // namespace

// Writes down every turn as it ends; the first turn to end after a tap is the tapped one, any later
// one before the next tap was played by a combo bonus. The hit points, coins and level of a turn are
// read once the frame of its end is over: a turn of two or more groups gives its last hit point back
// right after it has ended.
struct Autoplay::Listener {
  static constexpr EventEnum kWatched[] = {EventEnum::SubHp,   EventEnum::FreePP,
                                           EventEnum::FreeAM,  EventEnum::MergePP,
                                           EventEnum::MergeAM, EventEnum::CubeClearFinish};
  int turns = 0;
  int lastHp = 0;
  bool tapPending = false;
  bool open = false;  // the last entry of `ended` still waits for the end of its frame
  CellPos tapCell;
  std::string outcome;
  std::vector<TurnReport> ended;

  void On(EventEnum evt) {
    if (evt != EventEnum::CubeClearFinish) {
      if (outcome.empty()) outcome = ToolUtil::EventName(evt);
      return;
    }
    Close();
    TurnReport turn;
    turn.turn = ++turns;
    turn.bonus = !tapPending;
    if (tapPending) turn.cell = tapCell;
    tapPending = false;
    turn.groups = GameControl::instance ? GameControl::instance->ClearCombo : 0;
    turn.outcome = outcome.empty() ? "GameStart" : outcome;
    outcome.clear();
    ended.push_back(std::move(turn));
    open = true;
  }

  void Close() {
    if (!open) return;
    open = false;
    TurnReport& turn = ended.back();
    turn.hp = CurrentHp();
    turn.hpChange = turn.hp - lastHp;
    lastHp = turn.hp;
    turn.coins = PlayerDataInfo::Coin;
    turn.level = PlayerDataInfo::Level;
    turn.highest = HighestNumber();
  }
};

Autoplay::Autoplay(platform::HeadlessBackend& backend, uint64_t seed) : _backend(backend) {
  platform::Random::Seed(seed);
  _listener = new Listener();
  for (EventEnum evt : Listener::kWatched) {
    ToolUtil::EventDispatcher::Global().AddEventListener(
        evt, ToolUtil::EventHandler::Of([this, evt](const ToolUtil::EventArgs&) { _listener->On(evt); },
                                        _listener));
  }
}

Autoplay::~Autoplay() {
  for (EventEnum evt : Listener::kWatched)
    ToolUtil::EventDispatcher::Global().RemoveEventListener(
        evt, ToolUtil::EventHandler::Of([](const ToolUtil::EventArgs&) {}, _listener));
  delete _listener;
}

bool Autoplay::Start() {
  // The game screen comes with the first frame; until then no screen of an earlier run is looked at.
  GameScreen::Current() = GameScreen{};
  app::BuildGameScene();
  TapReport ignored;
  const bool ready = WaitUntilReady(5.0, ignored);
  _listener->lastHp = CurrentHp();
  return ready;
}

bool Autoplay::WaitUntilReady(double maxSeconds, TapReport& report) {
  const double step = _backend.StepSeconds();
  for (double waited = 0; waited <= maxSeconds; waited += step) {
    _listener->Close();
    if (UIView::instance && UIView::instance->IsPopupOpen(GameScreen::Current().loseView)) {
      _backend.PressNode(GameScreen::Current().replayButton);
      report.replayed = true;
      report.replayAfter = static_cast<int>(_listener->ended.size());
      report.hpAfterReplay = CurrentHp();
      _listener->lastHp = report.hpAfterReplay;
      continue;
    }
    if (Ready()) return true;
    _backend.Step();
  }
  _listener->Close();
  return Ready();
}

TapReport Autoplay::PlayTurn() {
  TapReport report;
  // A turn that ended in frames run outside the bot is closed before its entry goes.
  _listener->Close();
  _listener->ended.clear();
  if (WaitUntilReady(kMaxTurnSeconds, report)) {
    CellPos cell = BoardRules::FindTips();
    if (cell == kNoTips) cell = {platform::Random::Range(0, 4), platform::Random::Range(0, 4)};
    _listener->tapPending = true;
    _listener->tapCell = cell;
    const platform::Vec3 board = GameScreen::Current().board->WorldPosition();
    const double start = platform::Engine::Instance().Time().unscaledTime;
    _backend.PressWorld(board.x + static_cast<float>(cell.x), board.y + static_cast<float>(cell.y));
    report.settled = WaitUntilReady(kMaxTurnSeconds, report);
    report.seconds = platform::Engine::Instance().Time().unscaledTime - start;
  }
  report.turns = std::move(_listener->ended);
  _listener->ended.clear();
  if (_listener->tapPending) {
    // The tap's own turn never ended: reported all the same, so that no tap goes missing.
    TurnReport lost;
    lost.turn = ++_listener->turns;
    lost.cell = _listener->tapCell;
    lost.hp = CurrentHp();
    lost.ended = false;
    report.turns.push_back(lost);
    _listener->tapPending = false;
  }
  return report;
}

namespace {

void PrintTurn(std::ostream& out, const TurnReport& r, bool settled) {
  out << "turn " << r.turn << (r.bonus ? " bonus" : " tap " + r.cell.ToString()) << " groups " << r.groups
      << " outcome " << (r.outcome.empty() ? "-" : r.outcome) << " hp " << r.hp;
  if (r.hpChange != 0) out << (r.hpChange > 0 ? " (+" : " (") << r.hpChange << ")";
  out << " coins " << r.coins << " level " << r.level;
  if (!r.ended) out << (settled ? " NO TURN" : " HUNG");
  out << "\n";
}

}  // namespace

int RunAutoplay(int taps, uint64_t seed, std::ostream& out) {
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
  int turns = 0, bonus = 0, merges = 0, hpLost = 0, replays = 0, highest = 0, failed = 0;
  double longestWait = 0;
  for (int i = 0; i < taps; ++i) {
    const TapReport tap = bot.PlayTurn();
    for (size_t t = 0; t <= tap.turns.size(); ++t) {
      if (tap.replayed && tap.replayAfter == static_cast<int>(t)) {
        ++replays;
        out << "replay hp " << tap.hpAfterReplay << "\n";
      }
      if (t == tap.turns.size()) break;
      const TurnReport& r = tap.turns[t];
      PrintTurn(out, r, tap.settled);
      ++turns;
      bonus += r.bonus ? 1 : 0;
      merges += r.groups;
      hpLost += std::max(0, -r.hpChange);
      highest = std::max(highest, r.highest);
      if (!r.ended) ++failed;
    }
    if (!tap.settled && (tap.turns.empty() || tap.turns.back().ended)) ++failed;
    longestWait = std::max(longestWait, tap.seconds);
  }
  out << "summary turns " << turns << " taps " << taps << " bonus " << bonus << " groups " << merges
      << " hp_lost " << hpLost << " replays " << replays << " highest " << highest << " coins "
      << PlayerDataInfo::Coin << " level " << PlayerDataInfo::Level << " longest_wait_s " << longestWait
      << " hung " << failed << "\n";
  return failed == 0 ? 0 : 1;
}
