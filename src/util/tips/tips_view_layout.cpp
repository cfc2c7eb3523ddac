/*
 * Assembles, under one panel node, the two subtrees that a TipsView works with: a toast strip with
 * its text and a loading overlay with its mark. BuildTipsView creates the panel, lets each helper
 * hang its part below it, and adds the TipsView component last, when both children already exist.
 * Both parts are left inactive, and nothing here switches them on.
 */
#include "util/tips/tips_view_layout.h"

#include "platform/engine/canvas.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/resources.h"
#include "platform/engine/text.h"

namespace Velnora::ToolUtil {
namespace {

// Applies when the caller passes no UI root; that canvas then draws above canvases with a lower
// order.
constexpr int kOwnCanvasOrder = 1000;

platform::Node* BuildToastTemplate(platform::Node* panel) {
  platform::Node* tips = platform::Node::Create("TipsUI", panel);
  tips->AddComponent<platform::RectSize>(560.0f, 80.0f);
  auto* strip = tips->AddComponent<platform::Image>();
  strip->color = platform::Color(0, 0, 0, 0);  // fades in to half opacity
  strip->raycastTarget = false;                // a toast never blocks a press

  platform::Node* label = platform::Node::Create("Text", tips);
  label->AddComponent<platform::RectSize>(540.0f, 72.0f);
  auto* text = label->AddComponent<platform::Text>();
  // Alpha 0, like the strip, so an activated toast shows nothing until both have been faded in.
  text->color = platform::Color(1, 1, 1, 0);
  text->fontSize = 30;
  tips->SetActive(false);
  return tips;
}

platform::Node* BuildLoadingOverlay(platform::Node* panel) {
  platform::Node* overlay = platform::Node::Create("LoadUI", panel);
  overlay->AddComponent<platform::RectSize>(5000.0f, 5000.0f);
  overlay->AddComponent<platform::Image>()->color = platform::Color(0, 0, 0, 0.5f);

  platform::Node* mark = platform::Node::Create("loading", overlay);
  mark->AddComponent<platform::RectSize>(96.0f, 96.0f);
  auto* image = mark->AddComponent<platform::Image>();
  if (platform::Resources::HasSprite("loading")) {
    image->sprite = platform::Resources::Sprite("loading");
  } else {
    // Without a picture: a three-quarter disc, which reads as spinning.
    image->fillMethod = platform::FillMethod::Radial360;
    // 0.75 of a full turn leaves a 90 degree gap, without which the disc's rotation could not be
    // seen.
    image->fillAmount = 0.75f;
  }
  // Presses on the mark fall through to the overlay image behind it.
  image->raycastTarget = false;
  overlay->SetActive(false);
  return overlay;
}

}  // namespace

TipsView* BuildTipsView(platform::Node* uiRoot) {
  if (!uiRoot) {
    uiRoot = platform::Node::Create("TipsCanvas");
    uiRoot->AddComponent<platform::Canvas>();
    uiRoot->sortingOrder = kOwnCanvasOrder;
  }
  platform::Node* panel = platform::Node::Create("TipsView", uiRoot);
  BuildToastTemplate(panel);
  BuildLoadingOverlay(panel);
  return panel->AddComponent<TipsView>();
}

}  // namespace Velnora::ToolUtil
