/*
 * Runs a round of the chest game: the slots are noted, the chests fly in, and the Deal coroutine
 * turns them, gathers them and sends them to shuffled slots. Each chest's own turn sequence
 * unlocks its taps. _pos and _dealing link the start, the coroutine and OnDisable, which restores
 * the slots when the panel is hidden too early.
 */
#include "rewards/reasure_chest_mrg.h"

#include "cashout/cash_out_info.h"
#include "cashout/cash_out_sounds.h"
#include "platform/engine/button.h"
#include "platform/engine/node.h"
#include "platform/engine/tween.h"
#include "rewards/reasure_chest.h"
#include "util/log_utility.h"
#include "util/message_center.h"
#include "util/tool.h"

namespace Velnora {

namespace {
// The deal's timed steps (the hops and the turns), so that a close in the middle stops them all.
constexpr const char* kDealTag = "ReasureChestDeal";
}  // namespace

void ReasureChestMrg::Start() {
  if (platform::Button* close = _closeBtn.Get()) close->AddListener([this] { OnClickClose(); }, Life());
}

void ReasureChestMrg::OnEnable() {
  // The way out is there from the start: closing offers nothing and asks for no advert.
  if (platform::Button* close = _closeBtn.Get()) close->node()->SetActive(true);
}

void ReasureChestMrg::OnDisable() {
  if (!_dealing) return;
  // Closed before the deal: the chests go back to their slots, so the next game finds them there.
  StopAllCoroutines();
  // The tag stops the hops and turns, and KillNode below stops the untagged moves and scales; one
  // left running would pull a chest out of its restored slot.
  platform::Tweens::KillTag(kDealTag);
  _dealing = false;
  for (size_t i = 0; i < _reasureChests.size() && i < _pos.size(); ++i) {
    ReasureChest* chest = _reasureChests[i].Get();
    if (!chest) continue;
    platform::Tweens::KillNode(chest->node());
    chest->node()->localPosition = _pos[i];
    chest->node()->localScale = {1, 1, 1};
  }
}

void ReasureChestMrg::OnClickClose() {
  CashOutSounds::Click();
  node()->SetActive(false);
  // Sent whether or not a chest was opened, so leaving the game also starts the wait.
  ToolUtil::MessageCenter::DispatchMessage(CashOutInfo::ReasureChestSetStartTime);
}

void ReasureChestMrg::ReasureChestsAnim(platform::Node*) {
  if (_reasureChests.size() != kChests) {
    LogUtility::instance.Log("<Velnora>  ReasureChestMrg the chest game needs four chests, has " +
                             std::to_string(_reasureChests.size()));
    return;
  }
  StopAllCoroutines();
  // Slots are read from where the chests stand now, so they must be at rest in the row when a
  // round starts.
  _pos.clear();
  const platform::Node* start = _startpos.Get();
  for (int i = 0; i < kChests; ++i) {
    ReasureChest* chest = _reasureChests[static_cast<size_t>(i)].Get();
    platform::Node* chestNode = chest ? chest->node() : nullptr;
    // A missing chest still takes an entry, which keeps _pos[i] in step with chest i.
    _pos.push_back(chestNode ? chestNode->localPosition : platform::Vec3{0, 0, 0});
    if (!chestNode) continue;
    platform::Tweens::KillNode(chestNode);
    chest->_selfPos = chestNode->localPosition;
    if (start) chestNode->SetWorldPosition(start->WorldPosition());
    // Shown with the panel, it has asked the rules already; one refused then asks again here.
    chestNode->SetActive(true);
    chest->SetTappable(false);
    if (chestNode->ActiveSelf())
      FlyIn(chest, i);
    else
      chestNode->localPosition = chest->_selfPos;  // refused: it keeps its slot for the next game
  }
  _dealing = true;
  StartCoroutine(Deal());
}

void ReasureChestMrg::FlyIn(ReasureChest* chest, int index) {
  platform::Node* n = chest->node();
  // The chest at index 3 waits 1.2 s, flies 0.8 s and lands at 2.0 s, one second before the
  // turning starts.
  const float delay = kFlyDelay * static_cast<float>(index);
  const platform::Vec3 slot = chest->_selfPos;
  platform::Tweens::Scale(n, platform::Vec3{1, 1, 1}, kFlySeconds)->SetDelay(delay);
  platform::Tweens::LocalMoveX(n, slot.x, kFlySeconds)->SetDelay(delay);
  // A hop into place.
  platform::Tweens::NewSequence()
      ->AppendInterval(delay)
      ->Append(platform::Tweens::LocalMoveY(n, _hopY, kFlySeconds / 2))
      ->Append(platform::Tweens::LocalMoveY(n, slot.y, kFlySeconds / 2))
      ->SetTag(kDealTag)
      ->SetLink(n->Life());
}

// The lid is swapped while the X scale is zero, so the change of face is not seen. The three steps
// take 1.5 s, and only then can the chest be tapped.
void ReasureChestMrg::TurnAndGather(ReasureChest* chest) {
  platform::Node* n = chest->node();
  auto ref = platform::WeakRef<ReasureChest>(chest);
  platform::Tweens::NewSequence()
      ->Append(platform::Tweens::ScaleX(n, 0, kTurnSeconds))
      ->AppendCallback([ref] {
        if (ReasureChest* c = ref.Get()) c->SetFaceDown(true);
      })
      ->Append(platform::Tweens::ScaleX(n, 1, kTurnSeconds))
      ->Append(platform::Tweens::LocalMove(n, platform::Vec3{0, 0, 0}, kTurnSeconds))
      ->AppendCallback([ref] {
        if (ReasureChest* c = ref.Get()) c->SetTappable(true);
      })
      ->SetTag(kDealTag)
      ->SetLink(n->Life());
}

// Counted from the start, the turn begins at 3.0 s, the deal at 5.0 s, and the end is 5.5 s.
// kDealAfter has to stay above the turn's 1.5 s, or two tweens would move one chest.
platform::Routine ReasureChestMrg::Deal() {
  co_await platform::Wait(kFaceDownAt);
  for (auto& ref : _reasureChests)
    if (ReasureChest* chest = ref.Get(); chest && chest->node()->ActiveSelf()) TurnAndGather(chest);
  co_await platform::Wait(kDealAfter);
  // Used as a shuffle of the slot indexes: an order of 2, 0, 3, 1 sends chest 0 to slot 2.
  const std::vector<int> order = ToolUtil::Tool::RandomTheNum(kChests);
  for (int i = 0; i < kChests; ++i) {
    ReasureChest* chest = _reasureChests[static_cast<size_t>(i)].Get();
    if (!chest) continue;
    const platform::Vec3 slot = _pos[static_cast<size_t>(order[static_cast<size_t>(i)])];
    if (chest->node()->ActiveSelf())
      platform::Tweens::LocalMove(chest->node(), slot, kTurnSeconds);
    else
      chest->node()->localPosition = slot;
  }
  co_await platform::Wait(kTurnSeconds);
  _dealing = false;
}

}  // namespace Velnora
