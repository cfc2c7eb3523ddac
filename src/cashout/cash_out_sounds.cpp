/*
 * Plays the module's button click through the shared MusicUtil instance.
 */
#include "cashout/cash_out_sounds.h"

#include "util/audio/velnora_music_util.h"

namespace Velnora {

void CashOutSounds::Click() { ToolUtil::MusicUtil::Instance().PlayEffectMusic(kClick); }

}  // namespace Velnora
