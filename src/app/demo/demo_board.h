#pragma once
// The demo's board: a 5 x 5 grid of cubes in the world; a tap on a cube (not on the UI) raises its
// number with a pop, a burst in its merge colour and a sound. It also plays the music loop.
#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/behaviour.h"

namespace platform {
class Node;
}

namespace app {

class DemoBoard : public platform::Behaviour {
 public:
  static constexpr int kSize = 5;

  void Awake() override;
  void Update(float dt) override;

 private:
  void Raise(int column, int row);
  std::vector<int> _numbers;
  std::vector<platform::Node*> _cubes;
  std::unique_ptr<platform::AudioSource> _sound;
  std::unique_ptr<platform::AudioSource> _music;
};

}  // namespace app
