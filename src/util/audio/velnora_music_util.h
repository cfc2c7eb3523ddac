#pragma once
// The cash-out module's audio manager: button and win sounds of the cash-out and reward screens.
// Its settings are its own; the settings screen does not touch them.
#include "platform/engine/lifetime.h"
#include "util/audio/local_music_info.h"
#include "util/audio/music_util_base.h"
#include "util/audio/shake_type.h"

namespace Velnora::ToolUtil {

using LocalMusicInfo = util::LocalMusicInfo;
using ShakeType = util::ShakeType;

class MusicUtil : public util::MusicUtilBase {
 public:
  static constexpr const char* MusicKey = "TnT-MusicInfo";

  MusicUtil() : MusicUtilBase(MusicKey, false) {}
  // Made at first use on a new persistent node "Music".
  static MusicUtil& Instance();

 protected:
  void Awake() override;

 private:
  static inline platform::WeakRef<MusicUtil> _instance;
};

}  // namespace Velnora::ToolUtil
