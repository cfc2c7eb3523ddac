#pragma once
// The game's audio manager: used by the puzzle screens and the settings screen.
#include "util/audio/local_music_info.h"
#include "util/audio/music_util_instance.h"
#include "util/audio/shake_type.h"

namespace ToolUtil {

using LocalMusicInfo = util::LocalMusicInfo;
using ShakeType = util::ShakeType;

class MusicUtil : public util::MusicUtilInstance<MusicUtil> {
 public:
  static constexpr const char* MusicKey = "ssss-MusicInfo";

  MusicUtil() : MusicUtilInstance(MusicKey, true) {}
};

}  // namespace ToolUtil
