#pragma once
// The cash-out module's audio manager: button and win sounds of the cash-out and reward screens.
// Its settings are its own; the settings screen does not touch them.
#include "util/audio/local_music_info.h"
#include "util/audio/music_util_instance.h"
#include "util/audio/shake_type.h"

namespace Velnora::ToolUtil {

using LocalMusicInfo = util::LocalMusicInfo;
using ShakeType = util::ShakeType;

class MusicUtil : public util::MusicUtilInstance<MusicUtil> {
 public:
  static constexpr const char* MusicKey = "TnT-MusicInfo";

  MusicUtil() : MusicUtilInstance(MusicKey, false) {}
};

}  // namespace Velnora::ToolUtil
