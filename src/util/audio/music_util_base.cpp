/*
 * Plays one looping background track and any number of overlapping effects, with switches and
 * volumes held in MusicInfo and stored as JSON in the preferences. AllEffectSources owns the
 * effect sources, while CurrEffectPlayingSources merely borrows pointers to them, grouped by clip
 * name so that one effect can be stopped. PlayEffectMusic adds those records and Update removes
 * the finished ones. The switches act as mutes on the sources, and PlayEffectMusic also refuses to
 * start anything while effects are off.
 */
#include "util/audio/music_util_base.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_output.h"
#include "platform/core/decimal_text.h"
#include "platform/core/log.h"
#include "platform/engine/node.h"
#include "platform/engine/resources.h"
#include "platform/store/preference_store.h"
#include "util/log_utility.h"

namespace util {
namespace {

// The shortest text that reads back as the value: 1 -> "1", 0.7f -> "0.7".
std::string FloatText(float value) { return platform::DecimalText::Shortest(value); }

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

// Everything but the node's persistence is ready at construction, so the manager works even on a node
// that has not been activated yet.
MusicUtilBase::MusicUtilBase(std::string musicKey, bool isGame)
    : _musicKey(std::move(musicKey)), _isGame(isGame) {
  LoadLocalData();
  BgSource = platform::AudioOutput::Current().CreateSource();
  BgSource->SetLoop(true);
  for (size_t i = 0; i < kInitialEffectSources; ++i) AllEffectSources.push_back(NewEffectSource());
  // Has to come last: it needs both the loaded switches and the sources made above.
  CheckMusicInfo();
  if (_isGame) Velnora::LogUtility::instance.Log(BoolText(MusicInfo.IsBgMusic));
}

platform::Node* MusicUtilBase::NewMusicNode() { return platform::Node::Create("Music"); }

void MusicUtilBase::Awake() { platform::Node::DontDestroyOnLoad(node()); }

void MusicUtilBase::LoadLocalData() {
  const std::string stored = platform::Prefs().GetString(_musicKey);
  if (!stored.empty()) {
    if (auto parsed = LocalMusicInfo::FromJson(stored)) {
      MusicInfo = *parsed;
      return;
    }
    // Only this system writes the key, but a damaged store must not leave the sound in an odd state.
    platform::Log::Warn("audio: the settings under " + _musicKey + " do not parse; using the defaults");
  }
  // Reached when nothing is stored or the text does not parse; the defaults are written back so
  // that the next start finds readable settings.
  MusicInfo = LocalMusicInfo{};
  SetLocalData();
}

void MusicUtilBase::SetLocalData() { platform::Prefs().SetString(_musicKey, MusicInfo.ToJson()); }

// Derives every mute from the switches and so overrides SetBgMute, SetEffectMute and StopAllMusic:
// after StopAllMusic, changing either the music or the effect switch makes whatever is switched on
// audible again.
void MusicUtilBase::CheckMusicInfo() {
  BgSource->SetMute(!MusicInfo.IsBgMusic);
  for (auto& source : AllEffectSources) source->SetMute(!MusicInfo.IsEffectMusic);
}

// Remembers only clips that were found, under the bare name; a missing one is looked up again on
// each request. Callers must handle null.
const platform::AudioClip* MusicUtilBase::FindClip(const std::string& clipName) {
  if (auto it = AllClip.find(clipName); it != AllClip.end()) return it->second;
  const std::string key = std::string(ResoureAuidoPath) + "/" + clipName;
  // An unknown name is ignored without a log line.
  if (!platform::Resources::HasAudioClip(key)) return nullptr;
  const platform::AudioClip* clip = platform::Resources::AudioClip(key);
  if (clip) AllClip.emplace(clipName, clip);
  return clip;
}

std::unique_ptr<platform::AudioSource> MusicUtilBase::NewEffectSource() {
  auto source = platform::AudioOutput::Current().CreateSource();
  source->SetLoop(false);
  return source;
}

// Searches from the back, so with all ten sources idle the tenth is taken first. The result is not
// null, and pointers handed out earlier survive the pool's growth because the vector moves the
// owning pointers, not the sources.
platform::AudioSource* MusicUtilBase::IdleEffectSource() {
  for (auto it = AllEffectSources.rbegin(); it != AllEffectSources.rend(); ++it)
    if (!(*it)->IsPlaying()) return it->get();
  // Every source is busy: the pool grows by one.
  AllEffectSources.push_back(NewEffectSource());
  return AllEffectSources.back().get();
}

// Searches the lists of all clips, since the caller does not know which clip the source last
// played.
void MusicUtilBase::Forget(const platform::AudioSource* source) {
  for (auto& [name, sources] : CurrEffectPlayingSources) std::erase(sources, source);
}

void MusicUtilBase::PlayBGMusic(const std::string& clipName) {
  const platform::AudioClip* clip = FindClip(clipName);
  // Leaving before Stop means an unknown name lets the current track play on.
  if (!clip) return;
  BgSource->Stop();
  BgSource->SetVolume(MusicInfo.IsBgMusic ? MusicInfo.BGValue : 0.0f);
  BgSource->Play(*clip);
}

// The switch and the clip are checked before isCover takes effect, so a call that cannot play
// anything does not silence the effects already running.
void MusicUtilBase::PlayEffectMusic(const std::string& clipName, bool isCover) {
  if (!MusicInfo.IsEffectMusic) return;
  const platform::AudioClip* clip = FindClip(clipName);
  if (!clip) return;
  if (isCover) StopAllEffectMusic();
  platform::AudioSource* source = IdleEffectSource();
  // A source that finished since the last finish check may still be recorded under its old clip;
  // stopping that clip later must not cut this one.
  Forget(source);
  source->SetVolume(MusicInfo.EffectValue);
  source->Play(*clip);
  // A list, because the same clip can be started again while an earlier one still sounds.
  CurrEffectPlayingSources[clipName].push_back(source);
  if (_isGame) Velnora::LogUtility::instance.Log("音效:" + FloatText(MusicInfo.EffectValue));
}

void MusicUtilBase::StopAllEffectMusic() {
  for (auto& [name, sources] : CurrEffectPlayingSources)
    for (auto* source : sources) source->Stop();
}

void MusicUtilBase::StopTargetEffectMusic(const std::string& clipName) {
  auto it = CurrEffectPlayingSources.find(clipName);
  if (it == CurrEffectPlayingSources.end()) return;
  for (auto* source : it->second) source->Stop();
  // Drops only the record; the sources stay in the pool for later effects.
  CurrEffectPlayingSources.erase(it);
}

// Emptied lists keep their key, so the map grows with the number of different clips played, not
// with the number of plays.
void MusicUtilBase::Update(float) {
  for (auto& [name, sources] : CurrEffectPlayingSources)
    std::erase_if(sources, [](const platform::AudioSource* source) { return !source->IsPlaying(); });
}

void MusicUtilBase::SetBgMusicSwitch(bool isOpen) {
  MusicInfo.IsBgMusic = isOpen;
  SetLocalData();
  CheckMusicInfo();
  if (!_isGame) Velnora::LogUtility::instance.Log(std::string("BGMusic)switch:") + BoolText(isOpen));
}

void MusicUtilBase::SetEffectMusicSwitch(bool isOpen) {
  MusicInfo.IsEffectMusic = isOpen;
  SetLocalData();
  CheckMusicInfo();
  Velnora::LogUtility::instance.Log("音效)switch:" + FloatText(MusicInfo.EffectValue));
}

void MusicUtilBase::SetShakeSwitch(bool isOpen) {
  MusicInfo.IsShake = isOpen;
  SetLocalData();
}

// A value of 1.4 is kept as 1.0. With isKeep false the volume applies at once but is not stored
// yet; the next setter that stores writes it too, because the settings are saved as a whole.
void MusicUtilBase::SetBgMusicValue(float value, bool isKeep) {
  if (std::isnan(value)) {
    platform::Log::Warn("audio: ignoring a music volume that is not a number");
    return;
  }
  MusicInfo.BGValue = LocalMusicInfo::ClampVolume(value, MusicInfo.BGValue);
  BgSource->SetVolume(MusicInfo.BGValue);
  if (isKeep) SetLocalData();
}

// Heard from the next effect on: PlayEffectMusic reads the volume when it starts a source, and
// effects already playing keep theirs.
void MusicUtilBase::SetEffectMusicValue(float value, bool isKeep) {
  if (std::isnan(value)) {
    platform::Log::Warn("audio: ignoring an effect volume that is not a number");
    return;
  }
  MusicInfo.EffectValue = LocalMusicInfo::ClampVolume(value, MusicInfo.EffectValue);
  if (isKeep) SetLocalData();
}

// Leaves MusicInfo alone, so the mute is not remembered between runs.
void MusicUtilBase::SetBgMute(bool mute) { BgSource->SetMute(mute); }

void MusicUtilBase::SetEffectMute(bool mute) {
  for (auto& source : AllEffectSources) source->SetMute(mute);
}

// Nothing is halted: the track and the effects run on in silence.
void MusicUtilBase::StopAllMusic() {
  SetBgMute(true);
  SetEffectMute(true);
}

void MusicUtilBase::PlayShake(ShakeType) {}

}  // namespace util
