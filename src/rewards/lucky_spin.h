#pragma once
// The ring of the phone panel's lucky spin: the light walks the eight segment images in the order
// 0, 6, 2, 3, 4, 5, 1, 7 (steps 1 and 6 swapped), one image per step, and stops after 26 to 37 steps.
namespace Velnora {

class LuckySpin {
 public:
  static constexpr int kSegments = 8;
  static constexpr int kMinSteps = 26;
  static constexpr int kMaxSteps = 37;
  static constexpr float kFirstDelay = 0.01f;  // the step delay grows by this much each step
  static constexpr float kEndPause = 0.5f;

  // The segment image lit at ring position `k` (0 to 7).
  static int Segment(int k) { return k == 1 ? 6 : k == 6 ? 1 : k; }
  // The segment a spin of `steps` steps ends on.
  static int Award(int steps) { return Segment((steps - 1) % kSegments); }
};

}  // namespace Velnora
