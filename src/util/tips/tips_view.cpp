/*
 * Runs toasts and a loading overlay on one panel, independently of each other. A toast is a copy
 * of the template that fades in while moving, then is faded out and destroyed through two chained
 * delays. The overlay is a single child switched on and off, and Update turns its mark while the
 * flag is set.
 */
#include "util/tips/tips_view.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"
#include "util/localization/language_mgr.h"
#include "util/wait_to_do_something.h"

namespace Velnora::ToolUtil {

void TipsView::Start() { FindParts(); }

// Each lookup is repeated while its reference is empty, so a part missing earlier can still be
// found by a later call.
void TipsView::FindParts() {
  if (!_tipsUI) {
    if (platform::Node* tips = node()->FindChild("TipsUI")) {
      _tipsUI = tips->GetComponent<platform::Image>();
      _tipsText = tips->GetComponentInChildren<platform::Text>(true);
    }
  }
  if (!_loadUI) {
    _loadUI = node()->FindChild("LoadUI");
    if (_loadUI) _loading = _loadUI->FindChild("loading");
  }
}

void TipsView::OpenTipsView(const std::string& tips) {
  FindParts();
  if (!_tipsUI || !_tipsText) {
    platform::Log::Warn("TipsView: no toast template \"TipsUI\" with a text; toast not shown: " + tips);
    return;
  }
  platform::Node* toast = platform::Node::Instantiate(_tipsUI->node(), node());
  toast->SetActive(true);
  toast->localPosition = _startPos;
  auto* image = toast->GetComponent<platform::Image>();
  auto* text = toast->GetComponentInChildren<platform::Text>(true);
  text->text = LanguageMgr::Instance()->GetValueToKey(tips);

  // Both fade-ins end at 1 s. The fade-out starts at 1.5 s and lasts 0.5 s, so it ends together
  // with the 2 s move; change these times together.
  platform::Tweens::Fade(image, 0.5f, 1.0f);
  platform::Tweens::Fade(text, 1.0f, 1.0f);
  platform::Tweens::LocalMove(toast, _endPos, 2.0f)->SetEase(platform::Ease::OutQuad);
  platform::NodeRef ref = toast;
  WaitToDoSomething::Instance()->WaitForTimeToDo(
      1.5f, [ref] { FadeOutAndDestroy(ref.Get()); }, toast->Life());
}

void TipsView::FadeOutAndDestroy(platform::Node* toast) {
  platform::Tweens::Fade(toast->GetComponent<platform::Image>(), 0.0f, 0.5f);
  platform::Tweens::Fade(toast->GetComponentInChildren<platform::Text>(true), 0.0f, 0.5f);
  platform::NodeRef ref = toast;
  WaitToDoSomething::Instance()->WaitForTimeToDo(
      0.5f,
      [ref] {
        // The move ends at about this moment too, so the node's tweens are ended before it is
        // destroyed.
        platform::Tweens::KillNode(ref.Get(), false, true);
        platform::Node::Destroy(ref.Get());
      },
      toast->Life());
}

void TipsView::OpenLoadUI() {
  FindParts();
  if (!_loadUI) {
    platform::Log::Warn("TipsView: no loading overlay \"LoadUI\"");
    return;
  }
  _loadUI->SetActive(true);
  _loadingAnim = true;
}

void TipsView::CloseLoadUI() {
  FindParts();
  if (_loadUI) _loadUI->SetActive(false);
  // The angle is kept, so the mark resumes from there at the next opening.
  _loadingAnim = false;
}

void TipsView::Update(float dt) {
  if (!_loadingAnim) return;
  // Kept within a turn so the angle stays exact however long the overlay stays open.
  _loadingZ = std::fmod(_loadingZ + kSpinSpeed * dt, 360.0f);
  if (_loading) _loading->localRotation.z = _loadingZ;
}

}  // namespace Velnora::ToolUtil
