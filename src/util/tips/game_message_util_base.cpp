/*
 * Shows a toast by copying a template under a UI root and starting its rise and fades at once; the
 * end of the rise destroys the copy. Both public calls check their template and then share
 * ShowCopy. The sprite call afterwards sets and sizes the picture on the returned copy. Nothing is
 * queued, so toasts requested close together run side by side.
 */
#include "util/tips/game_message_util_base.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"

namespace util {
namespace {

// The largest box of the sprite's proportions that fits the template's box.
void FitInto(platform::RectSize& box, const platform::Sprite& sprite) {
  // A zero size would divide by zero below, so the box then keeps the template's size. Otherwise
  // the smaller ratio wins: a 128 x 32 sprite in a 64 x 64 box gets scale 0.5 and becomes 64 x 16.
  // Smaller sprites are enlarged.
  if (sprite.width <= 0 || sprite.height <= 0) return;
  const float scale = std::min(box.width / sprite.width, box.height / sprite.height);
  box.width = sprite.width * scale;
  box.height = sprite.height * scale;
}

}  // namespace

GameMessageUtilBase::GameMessageUtilBase(std::string uiRootName, bool resetScale)
    : _uiRootName(std::move(uiRootName)), _resetScale(resetScale) {}

void GameMessageUtilBase::Awake() {
  platform::Node::DontDestroyOnLoad(node());
  node()->SetWorldPosition({0, 0, 0});
}

platform::Node* GameMessageUtilBase::ShowCopy(const platform::Node* original, const std::string& rootName,
                                              const std::string& info) {
  // Looked up for each toast, since this component outlives scene changes and a remembered root
  // might not.
  platform::Node* root = platform::Node::FindInScene(rootName);
  if (!root) {
    platform::Log::Warn("GameMessageUtil: no UI root \"" + rootName + "\"; message not shown: " + info);
    return nullptr;
  }
  platform::Node* toast = platform::Node::Instantiate(original, root);
  toast->SetActive(true);
  if (auto* text = toast->GetComponentInChildren<platform::Text>(true)) text->text = info;
  toast->localPosition = {0, 0, 0};
  if (_resetScale) toast->localScale = {1, 1, 1};

  platform::NodeRef ref = toast;
  platform::Tweens::LocalMoveY(toast, kRiseHeight, kSeconds)->OnComplete([ref] {
    platform::Node::Destroy(ref.Get());
  });
  // The fades last as long as the rise, so the parts have faded out when the copy is destroyed.
  // Deeper descendants would not fade.
  for (platform::Node* child : toast->Children()) {
    if (auto* image = child->GetComponent<platform::Image>()) platform::Tweens::Fade(image, 0.0f, kSeconds);
    if (auto* text = child->GetComponent<platform::Text>()) platform::Tweens::Fade(text, 0.0f, kSeconds);
  }
  return toast;
}

void GameMessageUtilBase::ShowNormalMessage(const std::string& info) {
  if (!NormalTipsObj) {
    platform::Log::Warn("GameMessageUtil: no text toast template; message not shown: " + info);
    return;
  }
  ShowCopy(NormalTipsObj.Get(), _uiRootName, info);
}

void GameMessageUtilBase::ShowSpriteMessage(const platform::Sprite* sprite, const std::string& info) {
  if (!SpriteTipsObj || !sprite) {
    platform::Log::Warn("GameMessageUtil: no picture toast template or no picture; message not shown: " +
                        info);
    return;
  }
  // Picture toasts go under "Canvas", whatever root name the constructor was given.
  platform::Node* toast = ShowCopy(SpriteTipsObj.Get(), "Canvas", info);
  if (!toast) return;
  platform::Node* picture = toast->FindChild("image");
  auto* image = picture ? picture->GetComponent<platform::Image>() : nullptr;
  // The toast is already running here, so it still shows its text, just without the sprite.
  if (!image) {
    platform::Log::Warn("GameMessageUtil: the picture toast template has no \"image\"");
    return;
  }
  image->sprite = sprite;
  if (auto* box = picture->GetComponent<platform::RectSize>()) FitInto(*box, *sprite);
}

}  // namespace util
