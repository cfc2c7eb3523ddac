// The player's stored values (puzzle data and audio settings) holding any text: read without harm,
// and a value that reads is stored and read back the same.
#include "fuzz_target.h"
#include "game/data/local_data_model.h"
#include "platform/store/preference_store.h"
#include "util/audio/local_music_info.h"

namespace {

template <class T>
void ReadAndStoreBack(LocalDataKey key, const std::string& text) {
  platform::Prefs().SetString(LocalDataModel::StoreKey(key), text);
  LocalDataModel::LackKey.clear();
  const T value = LocalDataModel::GetLocalDataByKey<T>(key);
  if (!LocalDataModel::LackKey.empty()) return;
  LocalDataModel::SetLocalDataByKey<T>(key, value);
  fuzz::Check(LocalDataModel::GetLocalDataByKey<T>(key) == value, "a stored value reads back the same");
}

}  // namespace

MC_FUZZ_TARGET(player_data) {
  const std::string text(input);
  ReadAndStoreBack<int>(LocalDataKey::Coin, text);
  ReadAndStoreBack<float>(LocalDataKey::Exp, text);
  ReadAndStoreBack<bool>(LocalDataKey::Level, text);
  LocalDataModel::LackKey.clear();
  if (auto music = util::LocalMusicInfo::FromJson(text)) {
    auto again = util::LocalMusicInfo::FromJson(music->ToJson());
    fuzz::Check(again.has_value(), "written audio settings read back");
    fuzz::Check(again->BGValue == music->BGValue && again->EffectValue == music->EffectValue &&
                    again->IsBgMusic == music->IsBgMusic && again->IsEffectMusic == music->IsEffectMusic &&
                    again->IsShake == music->IsShake,
                "audio settings read back the same");
  }
}
