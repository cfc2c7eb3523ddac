#pragma once
// The audio manager shared by the game's MusicUtil and the cash-out module's: background music and
// pooled effects by clip name, the music, effect and vibration switches and the two volumes,
// remembered under the instance's own preference key. Lives on a persistent node "Music".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/behaviour.h"
#include "util/audio/local_music_info.h"
#include "util/audio/shake_type.h"

namespace util {

class MusicUtilBase : public platform::Behaviour {
 public:
  // Clips come from this resource folder: clip "bgm1" is the resource "Audio/bgm1".
  static constexpr const char* ResoureAuidoPath = "Audio";
  static constexpr size_t kInitialEffectSources = 10;

  void PlayBGMusic(const std::string& clipName);
  void PlayEffectMusic(const std::string& clipName, bool isCover = false);
  // Stops every recorded effect; the records stay until the next finish check.
  void StopAllEffectMusic();
  void StopTargetEffectMusic(const std::string& clipName);
  void SetBgMusicSwitch(bool isOpen);
  void SetEffectMusicSwitch(bool isOpen);
  void SetShakeSwitch(bool isOpen);
  // Volumes are clamped to 0..1.
  void SetBgMusicValue(float value, bool isKeep = true);
  void SetEffectMusicValue(float value, bool isKeep = true);
  void SetBgMute(bool mute);
  void SetEffectMute(bool mute);
  // Mutes every source; the switches stay as they are.
  void StopAllMusic();
  // Vibration is done by the advert facade's vibrateShort after testing MusicInfo.IsShake.
  void PlayShake(ShakeType type);

  const std::string& MusicKey() const { return _musicKey; }

  // Clips found so far in the resource folder, by name.
  std::map<std::string, const platform::AudioClip*> AllClip;
  std::unique_ptr<platform::AudioSource> BgSource;
  std::vector<std::unique_ptr<platform::AudioSource>> AllEffectSources;
  // Sources started for each effect clip and not yet seen finished.
  std::map<std::string, std::vector<platform::AudioSource*>> CurrEffectPlayingSources;
  LocalMusicInfo MusicInfo;

 protected:
  // Loads the settings, makes the sources and applies the mutes. `isGame`: the game's instance writes
  // its creation and effect lines, the cash-out module's its music-switch line.
  MusicUtilBase(std::string musicKey, bool isGame);
  // The node a new instance lives on: "Music", top level.
  static platform::Node* NewMusicNode();
  // Keeps the manager's node across scene changes.
  void Awake() override;
  // The finish check, once per frame.
  void Update(float dt) override;

 private:
  void LoadLocalData();
  void SetLocalData();
  void CheckMusicInfo();
  const platform::AudioClip* FindClip(const std::string& clipName);
  platform::AudioSource* IdleEffectSource();
  std::unique_ptr<platform::AudioSource> NewEffectSource();
  void Forget(const platform::AudioSource* source);

  std::string _musicKey;
  bool _isGame;
};

}  // namespace util
