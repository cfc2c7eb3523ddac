/*
 * Fills a kSize by kSize board with backgrounds and numbered cubes, then turns pointer presses
 * into cell hits. Awake fills two parallel vectors, the numbers and the cube nodes, and creates
 * the audio sources. Update maps a press to a column and row, and Raise uses those to find the
 * matching entries in both vectors. Awake must therefore have run before a press can be handled.
 */
#include "app/demo/demo_board.h"

#include <cmath>
#include <string>

#include "content/merge_palette.h"
#include "platform/audio/audio_output.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/node.h"
#include "platform/engine/particle_burst.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui_hit_test.h"

namespace app {
namespace {

constexpr float kCubeScale = 0.7f;

}  // namespace

void DemoBoard::Awake() {
  using namespace platform;
  for (int row = 0; row < kSize; ++row) {
    for (int col = 0; col < kSize; ++col) {
      Node* slot = Node::Create("RectBg", node());
      slot->localPosition = {static_cast<float>(col), static_cast<float>(row), 0};
      slot->localScale = {kCubeScale, kCubeScale, 1};
      slot->sortingOrder = 1;
      slot->AddComponent<SpriteRenderer>(Resources::Sprite("rect_bg"));
    }
  }
  for (int col = 0; col < kSize; ++col) {
    for (int row = 0; row < kSize; ++row) {
      // The two bonuses never meet, since on row 4 the diagonal falls on column 0: a cell gets +6
      // on the diagonal, +12 at columns 3 and 4 of row 4, or nothing.
      int number = Random::Range(1, 4) + (col + row == 4 ? 6 : 0) + (row == 4 && col > 2 ? 12 : 0);
      // Pushed column by column, which Raise relies on for its index; swapping the two loops would
      // make taps change the wrong cube.
      _numbers.push_back(number);
      Node* cube = Node::Create("Cube", node());
      cube->localPosition = {static_cast<float>(col), static_cast<float>(row), 0};
      cube->localScale = {0, 0, 1};
      cube->sortingOrder = 3;
      cube->AddComponent<SpriteRenderer>(Resources::Sprite("num_" + std::to_string(number)));
      // The delay grows along the diagonal, from 0 at (0, 0) to 0.24 s at (4, 4), so the cubes pop
      // in as a wave.
      Tweens::Scale(cube, Vec3{kCubeScale, kCubeScale, 1}, 0.25f)
          ->SetDelay(0.03f * (col + row))
          ->SetEase(Ease::OutBack);
      _cubes.push_back(cube);
    }
  }
  _sound = AudioOutput::Current().CreateSource();
  _music = AudioOutput::Current().CreateSource();
  if (const AudioClip* clip = Resources::AudioClip("Audio/bgm1")) {
    _music->SetLoop(true);
    _music->SetVolume(0.6f);
    _music->Play(*clip);
  }
}

void DemoBoard::Update(float) {
  using namespace platform;
  if (!Input::PointerDown()) return;
  Vec2 screen = Input::PointerPosition();
  if (UiHitTest::IsPointerOverUI(screen)) return;
  Vec2 local = node()->InverseTransformPoint(Camera::Main().ScreenToWorld(screen).XY());
  // Cells are centred on whole coordinates, so rounding also accepts the gaps between cubes: 2.4
  // gives 2, -0.4 gives 0, and 4.6 gives 5, which is rejected below.
  int col = static_cast<int>(std::lround(local.x)), row = static_cast<int>(std::lround(local.y));
  if (col < 0 || row < 0 || col >= kSize || row >= kSize) return;
  Raise(col, row);
}

void DemoBoard::Raise(int column, int row) {
  using namespace platform;
  const int cell = column * kSize + row;
  const size_t index = static_cast<size_t>(cell);
  int number = ++_numbers[index];
  Node* cube = _cubes[index];
  // With no picture for the new number the cube keeps its old one, though the stored number has
  // still gone up.
  if (const Sprite* sprite = Resources::Sprite("num_" + std::to_string(number)))
    cube->GetComponent<SpriteRenderer>()->sprite = sprite;
  // A cube tapped during its entrance or an earlier punch may be at another size, so the resting
  // scale is restored first.
  cube->localScale = {kCubeScale, kCubeScale, 1};
  Tweens::PunchScale(cube, Vec3{0.18f, 0.18f, 0}, 0.3f, 6, 0.6f);

  Node* burstNode = Node::Create("FxBlockBoom", node());
  burstNode->localPosition = cube->localPosition;
  burstNode->sortingOrder = 4;
  auto* burst = burstNode->AddComponent<ParticleBurst>();
  burst->count = 18;
  burst->lifetime = 0.55f;
  burst->size = 0.28f;
  burst->sizeEnd = 0.05f;
  burst->gravity = 3.0f;
  // The number rises with each tap, so repeated taps on one cell get different seeds: 5 at column
  // 2, row 3 gives 655 + 34 + 3 = 692.
  burst->seed = static_cast<uint32_t>(number * 131 + column * 17 + row);
  burst->startColor = content::MergePalette::Of(number - 1);
  burst->endColor = burst->startColor;
  burst->endColor.a = 0;
  burst->destroyWhenDone = true;
  if (const AudioClip* clip = Resources::AudioClip("Audio/game_merge1")) _sound->Play(*clip);
  Log::Debug("demo: cube (" + std::to_string(column) + ", " + std::to_string(row) + ") is now " +
             std::to_string(number));
}

}  // namespace app
