/*
 * Plays two reward effects made of short-lived image nodes moved by tweens. Both scatter their
 * pieces with BurstPoint. The coins then gather at one position and share a counter, so that the
 * last to land runs the caller's action and removes their common holder. The ribbons are
 * independent of one another: each shrinks on a timer and is destroyed when its own move ends.
 */
#include "util/velnora_ca_tool.h"

#include <cmath>
#include <memory>

#include "platform/core/random.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/sequence.h"
#include "platform/engine/tween.h"
#include "util/wait_to_do_something.h"

namespace Velnora::ToolUtil {
namespace {

// A burst point within (width, height) of the centre: about half of the points mirrored on each axis.
platform::Vec3 BurstPoint(float width, float height) {
  float x = std::ceil(platform::Random::RangeFloat(0, 1) * width);
  // Doubling and rounding up gives 1 for draws above 0 up to 0.5 and 2 for larger ones, hence the
  // even split of signs.
  bool negativeX = std::ceil(2 * platform::Random::RangeFloat(0, 1)) == 1;
  float y = std::ceil(platform::Random::RangeFloat(0, 1) * height);
  bool negativeY = std::ceil(2 * platform::Random::RangeFloat(0, 1)) == 1;
  return {negativeX ? -x : x, negativeY ? -y : y, 0};
}

}  // namespace

void CATool::CreatorGoldEffect(platform::Node* parent, const platform::Sprite* tex,
                               std::function<void()> call, const platform::Node* target) {
  platform::Node* holder = platform::Node::Create("mask", parent);
  holder->AddComponent<platform::RectSize>(5000.0f, 5000.0f)->raycastTarget = true;
  holder->AddComponent<platform::Button>()->transition = false;
  // Read once, before the coins start, so a target that moves later is not followed. Without a
  // target the coins return to the holder's own position.
  platform::Vec3 targetPos = target ? target->WorldPosition() : holder->WorldPosition();
  auto& engine = platform::Engine::Instance();
  float halfWidth = engine.ScreenWidth() * 0.5f, halfHeight = engine.ScreenHeight() * 0.5f;

  // The counter and the action are shared by the callbacks, which run long after this function has
  // returned.
  auto landed = std::make_shared<int>(0);
  platform::NodeRef holderRef(holder);
  auto finish = std::make_shared<std::function<void()>>(std::move(call));
  for (int i = 0; i < kGoldCount; ++i) {
    platform::Node* coin = platform::Node::Create("goldEffect", holder);
    coin->AddComponent<platform::Image>(tex);
    coin->AddComponent<platform::RectSize>(100.0f, 100.0f);
    platform::Vec3 burst = BurstPoint(halfWidth, halfHeight);
    platform::NodeRef coinRef(coin);
    // Coin i takes (0.5 + 0.01i) + 0.2 + (0.5 + 0.02i) = 1.2 + 0.03i seconds, so the coins land
    // one after another: the first at 1.2 s, the last (i = 21) at 1.83 s.
    platform::Tweens::NewSequence()
        ->Append(platform::Tweens::LocalMove(coin, burst, 0.5f + 0.01f * i)->SetEase(platform::Ease::OutBack))
        ->Append(platform::Tweens::Scale(coin, platform::Vec3{1, 1, 1}, 0.2f))
        ->Append(platform::Tweens::Move(coin, targetPos, 0.5f + 0.02f * i)->SetEase(platform::Ease::InBack))
        ->OnComplete([coinRef, landed, holderRef, finish] {
          platform::Node::Destroy(coinRef.Get());
          if (++*landed < kGoldCount) return;
          // The holder goes after the action, so presses stay blocked while the action runs.
          if (*finish) (*finish)();
          platform::Node::Destroy(holderRef.Get());
        });
  }
}

void CATool::CreateRibbonEffect(platform::Node* parent, const std::vector<const platform::Sprite*>& tex,
                                const std::function<void()>&, const platform::Node*) {
  // With no pictures the draw below would have no valid index.
  if (tex.empty()) return;
  auto& engine = platform::Engine::Instance();
  // On a 1080 x 1920 screen the pieces end up to 636 units sideways and 640 up or down from the
  // centre.
  float width = engine.ScreenWidth() / 1.7f, height = engine.ScreenHeight() / 3.0f;
  for (int i = 0; i < kRibbonCount; ++i) {
    platform::Node* piece = platform::Node::Create("goldEffect", parent);
    auto* image = piece->AddComponent<platform::Image>(
        tex[platform::Random::Range(0, static_cast<int>(tex.size()) - 1)]);
    image->SetNativeSize();
    // Decoration only: presses go through to the board and the buttons below.
    image->raycastTarget = false;
    float s = platform::Random::RangeFloat(0.3f, 0.8f);
    piece->localScale = {s, s, s};
    platform::NodeRef pieceRef(piece);
    platform::Tweens::LocalMove(piece, BurstPoint(width, height), 1.5f)
        ->SetEase(platform::Ease::OutQuint)
        ->OnComplete([pieceRef] { platform::Node::Destroy(pieceRef.Get()); });
    float shrink = platform::Random::RangeFloat(0.3f, 0.7f);
    // Shrinking starts at 0.7 s and lasts 0.3 to 0.7 s, so it is over by 1.4 s, ahead of the 1.5 s
    // move that destroys the piece. Passing the piece's life drops the action if the piece is gone
    // sooner, for instance with its parent.
    WaitToDoSomething::Instance()->WaitForTimeToDo(
        0.7f, [pieceRef, shrink] { platform::Tweens::Scale(pieceRef.Get(), 0.0f, shrink); }, piece->Life());
  }
}

}  // namespace Velnora::ToolUtil
