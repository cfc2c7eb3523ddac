#pragma once
// A simulated player in front of the real game: looks at what is on screen a few times a second
// and presses what a person would. The board gets a tap at the player's pace (a merging cell when
// there is one: at once, or once the game's hint shows it with --hint-on-screen); a receipt is
// claimed directly, or through its advert when the player accepts it; an advert shown is watched to
// its end; the daily sign-in, the online-time rewards and the phone
// panel's free spin and daily step are taken on a look every few minutes; once the balance covers
// the cheapest redemption item the player asks for it and then works through its advert tasks.
// The bonus offer of a receipt, the flying cash, the treasure chests and the props are left alone.
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "game/board/cell_pos.h"
#include "platform/engine/vec2.h"
#include "player_result.h"
#include "sim_options.h"

namespace platform {
class HeadlessBackend;
class Node;
class ScriptedAdBridge;
class ScrollArea;
}  // namespace platform

namespace economysim {

class SimClock;

class PlayerModel {
 public:
  // `result` collects what happens; it may already hold earlier days.
  PlayerModel(platform::HeadlessBackend& backend, platform::ScriptedAdBridge& bridge, SimClock& clock,
              const PlayerHabits& habits, uint64_t seed, PlayerResult& result);
  ~PlayerModel();
  PlayerModel(const PlayerModel&) = delete;
  PlayerModel& operator=(const PlayerModel&) = delete;

  // Runs until the game takes taps (the module open and its first sign-in shown, when it opens).
  // False when the game did not come up.
  bool WaitForGame(double maxSeconds);
  // Plays `seconds` of virtual time.
  void Play(double seconds);

 private:
  // One look at the screen; presses at most one thing.
  void Look();
  bool HandleAdvert();
  bool HandleReceipt();
  bool HandlePiecePopup();
  bool HandlePhonePanel();
  bool HandleSignIn();
  bool HandleRedemption();
  bool HandleLoseScreen();
  bool HandleBoard();
  // The cell the player taps next, or none while a person would still look for it.
  std::optional<CellPos> NextCell();
  // What takes a tap at `screen` before the board does ("" when nothing is over the board there).
  static std::string TakenBy(platform::Vec2 screen);
  // Counts the last tap as a turn started or as missed, once the game has had a frame to take it.
  void SettleTap();
  // Once the minutes are over: the advert being watched is watched to its end and a credited
  // receipt's coins land; what is still open after that is counted as open at the end.
  void WindDown();
  void StartRounds();
  bool StartRedemption(const std::string& currency);
  void PaidOut(const std::string& currency, int index);
  // Presses the node (when on screen); false when it is not. `why` goes to the log.
  bool Press(const char* why, const platform::Node* node);
  // The same for a button that closes the popup: the player then waits for it to go.
  bool Close(const char* why, const platform::Node* button);
  // True while the popup `screen` pops in or out (a new showing starts when another popup is seen).
  bool Settling(const platform::Node* screen);
  // Drags `area` so that `target` comes into it; false once the player has dragged enough.
  bool ScrollTowards(const platform::ScrollArea* area, const platform::Node* target);
  // Whether the advert the player is about to start has loaded, drawn by the fill rate; a miss
  // counts as no fill.
  void DrawFill();
  bool Chance(double p);
  void Observe();
  double PlayMinutes() const;

  platform::HeadlessBackend& _backend;
  platform::ScriptedAdBridge& _bridge;
  SimClock& _clock;
  PlayerHabits _habits;
  std::mt19937_64 _random;
  PlayerResult& _result;
  double _minutesBefore;  // of the earlier days
  double _sessionStart;   // engine time at the start of this day's play
  double _usdSeen = 0, _amazonSeen = 0, _piecesSeen = 0;
  double _nextSample = 0;  // play minute of the next balance sample

  // What the player is in the middle of.
  size_t _advertsHandled = 0;
  double _advertStarted = -1;
  double _lastTap = -1e9;
  int _turnsStarted = 0;     // taps the board took (its click events)
  int _turnsAtTap = 0;       // ... before the last tap
  bool _tapPending = false;  // the last tap is not counted yet
  std::string _tapTakenBy;   // what covered the last tap's point, if anything
  double _nextRound = 0;     // engine time of the next look at the side features
  bool _signRound = false, _phoneRound = false, _redeemRound = false;
  bool _spunToday = false;
  double _screenSince = -1;  // engine time the current popup came up
  const platform::Node* _screenSeen = nullptr;
  bool _decided = false;
  double _closedAt = -1;
  const platform::Node* _lastPressed = nullptr;
  const platform::Node* _lastCovered = nullptr;
  int _presses = 0;
  int _pressesAtLastLook = 0;
  int _tapsTried = 0;  // taps at the board, taken or not
  int _tapsAtLastLook = 0;
  double _quietSince = 0;
  bool _stallLogged = false;
  int _samePresses = 0;
  int _scrolls = 0;
  int _redeemAdverts = 0;
  bool _redeemCardPressed = false;
  double _redeemStarted = -1;
  struct Screens;
  Screens* _screens;
  struct Receipts;
  Receipts* _receipts;
  struct Turns;
  Turns* _turns;
};

}  // namespace economysim
