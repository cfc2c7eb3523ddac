// A node with a behaviour that runs a coroutine and tweens, on the headless virtual clock.
//
//   ./build/default/examples/example_engine_tour
//
// The behaviour pops a "cube" in (scale 0 -> 0.7 with an out-back ease after 0.03 s), waits 0.5 s of
// game time, drops it one cell with a bounce and prints where it is at a few moments.
#include <cstdio>

#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/tween.h"

using namespace platform;

class Cube : public Behaviour {
 public:
  bool landed = false;

  void Start() override { StartCoroutine(Show()); }

  Routine Show() {
    node()->localScale = {0, 0, 1};
    Tweens::Scale(node(), Vec3(0.7f, 0.7f, 1), 0.2f)->SetDelay(0.03f)->SetEase(Ease::OutBack);
    co_await Wait(0.5);
    std::printf("t=%.3f  popped in, scale %.2f\n", Engine::Instance().Time().time, node()->localScale.x);
    Tweens::LocalMoveY(node(), node()->localPosition.y - 1, 0.3f)
        ->SetEase(Ease::OutBounce)
        ->OnComplete([this] { landed = true; }, Life());  // skipped if the cube is gone by then
  }
};

int main() {
  HeadlessBackend backend;  // 720 x 1334, 1/60 s frames
  Node* cube = Node::Create("Cube");
  cube->localPosition = {2, 4, 0};
  Cube* c = cube->AddComponent<Cube>();

  backend.Advance(0.6);
  std::printf("t=%.3f  falling, y %.3f\n", Engine::Instance().Time().time, cube->localPosition.y);
  backend.Advance(0.3);
  std::printf("t=%.3f  landed=%s, y %.3f\n", Engine::Instance().Time().time, c->landed ? "yes" : "no",
              cube->localPosition.y);
  return (c->landed && cube->localPosition.y == 3.0f) ? 0 : 1;
}
