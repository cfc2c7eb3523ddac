/*
 * Polls the emitter every frame and destroys its own node once the emitter is missing or no longer
 * playing.
 */
#include "game/view/boom_effect.h"

#include "platform/engine/node.h"
#include "platform/engine/particle_burst.h"

void BoomEffect::Update(float) {
  platform::Node* emitter = node()->FindChild("FxBlockBoom");
  auto* burst = emitter ? emitter->GetComponent<platform::ParticleBurst>() : nullptr;
  if (!burst || !burst->IsPlaying()) platform::Node::Destroy(node());
}
