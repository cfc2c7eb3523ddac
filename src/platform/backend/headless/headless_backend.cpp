/*
 * Runs the engine one fixed step at a time and feeds it queued pointer, text and key input.
 * Advance, StepFrames, the presses and the drag all run their frames through Step. World and node
 * positions become screen positions before they are queued. The Down, Up and Move calls only
 * queue, so their caller has to run a frame afterwards.
 */
#include "platform/backend/headless/headless_backend.h"

#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/node.h"
#include "platform/engine/screen_box.h"

namespace platform {
namespace {
void Queue(PointerEventType type, float x, float y, int id) { Input::QueuePointer({type, id, {x, y}}); }
}  // namespace

HeadlessBackend::HeadlessBackend(int screenWidth, int screenHeight) {
  SetScreenSize(screenWidth, screenHeight);
}

void HeadlessBackend::SetStep(double seconds) {
  // A NaN fails this test too, so the step stays above zero and Advance can divide by it.
  if (seconds > 0) _step = seconds;
}

void HeadlessBackend::SetScreenSize(int width, int height) {
  Engine::Instance().SetScreenSize(width, height);
}

void HeadlessBackend::Step() {
  _network.BeforeFrame(_step);
  Engine::Instance().Tick(_step);
  ++_frames;
}

int HeadlessBackend::Advance(double seconds) {
  // Negated so that NaN is refused along with zero and negatives; the carry is left as it was.
  if (!(seconds > 0)) return 0;
  double total = _carry + seconds;
  // Whole steps (a hair of tolerance so 0.5 / (1/60) counts 30 frames, not 29).
  int frames = static_cast<int>(std::floor(total / _step + 1e-7));
  // At 1/60 s, five calls of Advance(0.02) run 1, 1, 1, 1 and 2 frames: 6 for 0.1 s.
  _carry = total - frames * _step;
  // The tolerance can grant a frame slightly early, which leaves a tiny negative remainder.
  if (_carry < 0) _carry = 0;
  for (int i = 0; i < frames; ++i) Step();
  return frames;
}

void HeadlessBackend::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

Vec2 HeadlessBackend::WorldToScreen(Vec3 world) { return Camera::Main().WorldToScreen(world); }

Vec2 HeadlessBackend::NodeScreenCentre(const Node* node) {
  if (!node) return {};
  return ScreenBox::Of(node).Centre();
}

void HeadlessBackend::DownScreen(float x, float y, int id) { Queue(PointerEventType::Down, x, y, id); }
void HeadlessBackend::UpScreen(float x, float y, int id) { Queue(PointerEventType::Up, x, y, id); }
void HeadlessBackend::MoveScreen(float x, float y, int id) { Queue(PointerEventType::Move, x, y, id); }

void HeadlessBackend::DownNode(const Node* node, int id) {
  if (!node) return;
  Vec2 s = NodeScreenCentre(node);
  DownScreen(s.x, s.y, id);
}

void HeadlessBackend::PressScreen(float x, float y, int id) {
  DownScreen(x, y, id);
  Step();
  UpScreen(x, y, id);
  Step();
}

void HeadlessBackend::PressWorld(float x, float y, int id) {
  Vec2 s = WorldToScreen({x, y, 0});
  PressScreen(s.x, s.y, id);
}

void HeadlessBackend::PressNode(const Node* node, int id) {
  if (!node) return;
  Vec2 s = NodeScreenCentre(node);
  PressScreen(s.x, s.y, id);
}

void HeadlessBackend::DragScreen(Vec2 from, Vec2 to, int steps, int id) {
  if (steps < 1) steps = 1;
  DownScreen(from.x, from.y, id);
  Step();
  for (int i = 1; i <= steps; ++i) {
    // With 5 steps k runs 0.2, 0.4 up to 1, so the last move reaches `to` before the release; the
    // whole drag takes 7 frames.
    float k = static_cast<float>(i) / static_cast<float>(steps);
    MoveScreen(from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, id);
    Step();
  }
  UpScreen(to.x, to.y, id);
  Step();
}

void HeadlessBackend::TypeText(const char* utf8) {
  if (utf8) Input::QueueText(utf8);
}

void HeadlessBackend::PressKey(Key key) { Input::QueueKey(key); }

}  // namespace platform
