#include "app/screens/currency_fly_cash_layout.h"

#include "app/screens/game_band.h"
#include "app/screens/widgets.h"
#include "platform/engine/button.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/text.h"
#include "rewards/currency_fly_cash.h"
#include "rewards/currency_light.h"

using platform::Color;
using platform::Node;
using namespace screens;

Velnora::CurrencyFlyCash* BuildCurrencyFlyCash(Node* slot) {
  // Rests at the band's left end, clear of the board, the combo panel and the other entries, then
  // drifts to the right across the board.
  slot->localPosition = {band::kFlyCashX, band::kY, 0};
  Node* glow = Picture("light", slot, "glow", {0, 0}, {180, 180});
  glow->AddComponent<Velnora::CurrencyLight>()->_isScale = true;
  Node* note = Picture("note", slot, "rounded", {0, 0}, {150, 84});
  note->GetComponent<platform::Image>()->color = Color{0.3f, 0.72f, 0.35f, 1};
  Picture("inner", note, "rounded", {0, 0}, {132, 66})->GetComponent<platform::Image>()->color = Color{
      0.55f, 0.86f, 0.5f, 1};
  Picture("cash", note, "cash", {-40, 0}, {56, 56});
  Label("dollar", note, "$", {30, 0}, 46, Color{0.1f, 0.42f, 0.15f, 1}, {60, 66});
  // The whole note takes the tap.
  slot->AddComponent<platform::RectSize>(150.0f, 84.0f)->raycastTarget = true;
  slot->AddComponent<platform::Button>();
  auto* fly = slot->AddComponent<Velnora::CurrencyFlyCash>();
  fly->_flyCashBtn = slot;
  fly->_dir = {1, -1, 0};
  fly->_speed = 60;
  fly->_rotateSpeed = 1;
  return fly;
}
