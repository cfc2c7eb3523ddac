#pragma once
// The game's audio manager: used by the puzzle screens and the settings screen.
#include "platform/engine/lifetime.h"
#include "util/audio/local_music_info.h"
#include "util/audio/music_util_base.h"
#include "util/audio/shake_type.h"

namespace ToolUtil {

using LocalMusicInfo = util::LocalMusicInfo;
using ShakeType = util::ShakeType;

class MusicUtil : public util::MusicUtilBase {
 public:
  static constexpr const char* MusicKey = "ssss-MusicInfo";

  MusicUtil() : MusicUtilBase(MusicKey, true) {}
  // Made at first use on a new persistent node "Music".
  static MusicUtil& Instance();

 protected:
  void Awake() override;

 private:
  static inline platform::WeakRef<MusicUtil> _instance;
};

}  // namespace ToolUtil
