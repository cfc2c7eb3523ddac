/*
 * Shows the combo's state and holds none of its own: ComboContronl pushes the progress, the count
 * and the bonus targets through the view pointer that Start sets and OnDestroy clears. Scene
 * objects that are not assigned are skipped, so a partly wired panel still runs.
 */
#include "game/combo/combo_view.h"

#include <algorithm>
#include <string>

#include "game/combo/combo_contronl.h"
#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"

ComboView* ComboView::instance = nullptr;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register(
    "ComboView", [] { ComboView::instance = nullptr; });
}  // namespace

void ComboView::Awake() { instance = this; }

void ComboView::Start() {
  hideComboView();
  // If the controller has not set its instance by now, no link is made and its updates skip the
  // view.
  if (ComboContronl::instance) ComboContronl::instance->view = this;
}

void ComboView::OnDestroy() {
  if (instance == this) instance = nullptr;
  // The controller tests this pointer before each use, so it must be null once the view is gone.
  if (ComboContronl::instance && ComboContronl::instance->view == this)
    ComboContronl::instance->view = nullptr;
}

void ComboView::ShowComboView() {
  if (panel) panel->SetActive(true);
}

void ComboView::hideComboView() {
  if (panel) panel->SetActive(false);
}

void ComboView::UpdateComboProgress(float progress, int) {
  // The frame that ends the window can overshoot: 3.05 of 3 seconds gives about 1.02, shown as 1.
  if (progressBar) progressBar->fillAmount = std::clamp(progress, 0.0f, 1.0f);
}

void ComboView::UpdateExpCount(int index) {
  if (countText) countText->text = std::to_string(index);
}

void ComboView::ShowEffect(platform::Vec3 position) {
  if (!effect || !progressBar) return;
  // Under the bar's own parent, so that the bar's local position is where the flight starts.
  platform::Node* bar = progressBar->node();
  platform::Node* fly = platform::Node::Instantiate(effect, bar->Parent());
  fly->localScale = effect->localScale;
  fly->localPosition = bar->localPosition;
  fly->SetActive(true);
  platform::NodeRef ref(fly);
  // The 0.8 second flight and the 0.2 second rest add up to the one second BonusSequence waits
  // before it changes the board.
  platform::Tweens::Move(fly, position, 0.8f)
      ->OnComplete(
          [ref] {
            platform::Engine::Instance().After(
                0.2,
                [ref] {
                  if (!ref) return;
                  ref->SetActive(false);
                  platform::Node::Destroy(ref.Get());
                },
                platform::Clock::Game, ref.Get()->Life());
          },
          fly->Life());
}
