/*
 * Returns the known audio manager or creates one on a new "Music" node; a manager that wakes
 * registers itself.
 */
#include "util/audio/velnora_music_util.h"

#include "platform/engine/node.h"

namespace Velnora::ToolUtil {

MusicUtil& MusicUtil::Instance() {
  if (MusicUtil* known = _instance.Get()) return *known;
  MusicUtil* made = NewMusicNode()->AddComponent<MusicUtil>();
  _instance = made;
  return *made;
}

void MusicUtil::Awake() {
  _instance = this;
  MusicUtilBase::Awake();
}

}  // namespace Velnora::ToolUtil
