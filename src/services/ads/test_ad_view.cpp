/*
 * Builds one panel with three buttons and uses it for both kinds of advert. An open call stores
 * the actions and shows the buttons of its kind; a press goes through Finish, which empties the
 * view and then runs the chosen action.
 */
#include "services/ads/test_ad_view.h"

#include "platform/ads/overlay_parts.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"

namespace Velnora::Util {
namespace {

using platform::Color;
using platform::OverlayParts;

constexpr Color kBackground{0.10f, 0.10f, 0.16f, 0.92f};
constexpr Color kGood{0.20f, 0.62f, 0.32f, 1.0f};
constexpr Color kBad{0.78f, 0.25f, 0.22f, 1.0f};
constexpr Color kNeutral{0.30f, 0.36f, 0.55f, 1.0f};

}  // namespace

TestAdView* TestAdView::Create() {
  platform::Node* root = OverlayParts::CreateCanvasRoot("TestAdView", OverlayParts::kFullScreenOrder);
  auto* view = root->AddComponent<TestAdView>();
  platform::Node* panel = OverlayParts::AddPanel(root, "Background", kBackground, {4000, 4000});
  view->_panel = panel;
  view->_title = OverlayParts::AddLabel(panel, "Title", "", 44, Color::White(), {0, 260}, {640, 100});
  // The button handlers hold a plain pointer to the view, so they are tied to its life.
  const platform::Lifetime life = view->Life();
  // Each handler passes the member itself, so a press runs the action stored at that moment, not
  // the empty one present while the panel is built.
  view->_success = OverlayParts::AddButton(
      panel, "SuccessButton", "Watched", kGood, {0, 60}, {360, 100},
      [view] { view->Finish(view->_successAction); }, life);
  view->_fail = OverlayParts::AddButton(
      panel, "FailButton", "Skip", kBad, {0, -90}, {360, 100}, [view] { view->Finish(view->_failAction); },
      life);
  // Close is 80 units from Watched and 70 from Skip, while each button is 100 high, so it overlaps
  // both. This works because Open never shows it together with them.
  view->_close = OverlayParts::AddButton(
      panel, "CloseButton", "Close", kNeutral, {0, -20}, {360, 100},
      [view] { view->Finish(view->_closeAction); }, life);
  panel->SetActive(false);
  return view;
}

void TestAdView::OpenReward(Action success, Action fail) {
  _successAction = std::move(success);
  _failAction = std::move(fail);
  // The other kind's action is cleared, so nothing from an earlier advert stays behind.
  _closeAction = nullptr;
  Open("Test rewarded advert", true);
}

void TestAdView::OpenInterstitial(Action close) {
  _successAction = nullptr;
  _failAction = nullptr;
  _closeAction = std::move(close);
  Open("Test interstitial", false);
}

// Also false once the panel's node has been destroyed.
bool TestAdView::IsOpen() const { return _panel && _panel->ActiveSelf(); }

void TestAdView::Open(const char* title, bool rewarded) {
  if (auto* text = _title.Get()) text->text = title;
  if (_success) _success->SetActive(rewarded);
  if (_fail) _fail->SetActive(rewarded);
  if (_close) _close->SetActive(!rewarded);
  // The panel comes last, so it appears with its title and buttons already set.
  if (_panel) _panel->SetActive(true);
}

void TestAdView::Finish(Action& chosen) {
  // Out of the view first: the action may open the view again.
  Action run = std::move(chosen);
  // `chosen` is one of these three members, and a moved-from function isn't guaranteed to be
  // empty, so all three are cleared explicitly.
  _successAction = nullptr;
  _failAction = nullptr;
  _closeAction = nullptr;
  if (_panel) _panel->SetActive(false);
  if (run) run();
}

}  // namespace Velnora::Util
