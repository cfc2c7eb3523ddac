/*
 * Keeps the hit points between 0 and MaxHp and mirrors them in the heart nodes, opening the lose
 * view when the last one goes.
 */
#include "game/props/hp_control.h"

#include "game/ui/ui_view.h"
#include "platform/core/static_state.h"
#include "platform/engine/node.h"

HPControl* HPControl::instance = nullptr;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register(
    "HPControl", [] { HPControl::instance = nullptr; });
}  // namespace

void HPControl::Awake() { instance = this; }
void HPControl::Start() { ShowHp(); }
void HPControl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void HPControl::AddHP() {
  if (CurrHp < MaxHp) ++CurrHp;
  ShowHp();
}

void HPControl::SubHP() {
  if (CurrHp > 0) {
    --CurrHp;
    ShowHp();
    // Reached only on the step from 1 to 0; further calls at 0 just redraw, so the lose view is
    // not opened twice.
    if (CurrHp == 0 && UIView::instance) UIView::instance->ShowLoseView();
    return;
  }
  ShowHp();
}

void HPControl::ResetHp() {
  CurrHp = MaxHp;
  ShowHp();
}

void HPControl::ShowHp() {
  if (!HP_Parent) return;
  // With CurrHp at 3, children 0 to 2 are shown and the rest hidden.
  for (size_t i = 0; i < HP_Parent->ChildCount(); ++i)
    HP_Parent->Child(i)->SetActive(static_cast<int>(i) < CurrHp);
}
