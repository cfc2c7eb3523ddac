#pragma once
// The headless backend: a virtual clock for tests, bots and benchmarks. Every frame is one
// Engine::Tick(step) with a fixed step (1/60 s by default), so a run is deterministic (seed the random
// source too). Presses go through the same input path as the SDL backend: Input::QueuePointer with a
// screen position, then, in the next frame's input step, the camera's screen-to-world, the UI hit test
// and the button click dispatch.
//
//   platform::HeadlessBackend backend;       // Engine::Reset() is not called; the screen is set
//   backend.Advance(0.5);                    // 30 frames
//   backend.PressNode(closeButton);          // down, one frame, up, one frame
#include <cstdint>

#include "platform/engine/pointer_event.h"
#include "platform/engine/vec2.h"
#include "platform/engine/vec3.h"
#include "platform/net/network_pace.h"

namespace platform {

class Node;

class HeadlessBackend {
 public:
  static constexpr double kDefaultStep = 1.0 / 60.0;

  // Sets the engine's screen size (default 720 x 1334).
  explicit HeadlessBackend(int screenWidth = 720, int screenHeight = 1334);

  void SetStep(double seconds);  // <= 0 keeps the old step
  double StepSeconds() const { return _step; }
  void SetScreenSize(int width, int height);

  // One frame of the fixed step.
  void Step();
  // Runs whole frames until `seconds` of virtual real time have passed (the remainder below a step is
  // carried to the next call, so Advance(0.25) twice equals Advance(0.5)). Returns the frames run.
  int Advance(double seconds);
  // Runs `frames` frames.
  void StepFrames(int frames);
  int64_t FramesRun() const { return _frames; }

  // A click: pointer down at the position, one frame, up at the same position, one frame.
  void PressScreen(float x, float y, int pointerId = 0);
  void PressWorld(float x, float y, int pointerId = 0);
  // At the node's world centre (the centre of its RectSize when it has one). A null node is ignored.
  void PressNode(const Node* node, int pointerId = 0);
  // Queued only (applied in the next frame); no frame is run.
  void DownScreen(float x, float y, int pointerId = 0);
  void UpScreen(float x, float y, int pointerId = 0);
  void MoveScreen(float x, float y, int pointerId = 0);
  void DownNode(const Node* node, int pointerId = 0);
  // Down at `from`, moves in `steps` frames to `to`, up there (one frame each).
  void DragScreen(Vec2 from, Vec2 to, int steps = 5, int pointerId = 0);
  // Typed text / keys for the focused TextInput, applied in the next frame.
  void TypeText(const char* utf8);
  void PressKey(Key key);

  // Screen position of a world point / of a node's centre.
  static Vec2 WorldToScreen(Vec3 world);
  static Vec2 NodeScreenCentre(const Node* node);

 private:
  double _step = kDefaultStep;
  double _carry = 0.0;
  int64_t _frames = 0;
  NetworkPace _network;
};

}  // namespace platform
