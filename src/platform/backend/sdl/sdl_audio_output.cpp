/*
 * Hands out mixer channels to sources and converts clips to the device's format. Channel numbers
 * are plain bookkeeping until OpenDevice, so sources can be made before it; the mixer is then
 * given as many channels as were counted. Sources that started early sit in the waiting list, and
 * OpenDevice replays them through OnPlay. Converted clips are cached by the clip's address and
 * version.
 */
#include "platform/backend/sdl/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>

#include "platform/backend/sdl/sdl_audio_source.h"
#include "platform/core/log.h"

namespace platform {

SdlAudioOutput::SdlAudioOutput() : _channels(16) {
  // Pushed from high to low because NewChannel takes from the back: channel 0 goes out first.
  for (int c = _channels - 1; c >= 0; --c) _free.push_back(c);
}

bool SdlAudioOutput::OpenDevice() {
  // The device is tried once; later calls repeat the first answer, even after a failure.
  if (_tried) return _opened;
  _tried = true;
  // The list is emptied before anything is replayed. As _tried is already set, Pending() is false
  // and OnPlay below plays the clip instead of queueing it again.
  std::vector<SdlAudioSource*> waiting = std::move(_waiting);
  _waiting.clear();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warn(std::string("audio: no audio system (") + SDL_GetError() + "); the game runs silent");
    for (SdlAudioSource* source : waiting) source->_pending = nullptr;
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warn(std::string("audio: no audio device (") + Mix_GetError() + "); the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    for (SdlAudioSource* source : waiting) source->_pending = nullptr;
    return false;
  }
  _opened = true;
  // ChunkOf converts to the format reported here, which may differ from the one requested.
  Mix_QuerySpec(&_frequency, &_format, &_deviceChannels);
  Mix_AllocateChannels(_channels);
  Log::Info("audio: " + std::to_string(_frequency) + " Hz, " + std::to_string(_deviceChannels) + " channels");
  for (SdlAudioSource* source : waiting) {
    const AudioClip* clip = source->_pending;
    source->_pending = nullptr;
    if (clip) source->OnPlay(*clip);
  }
  return true;
}

void SdlAudioOutput::Wait(SdlAudioSource* source, bool waiting) {
  // A source is listed at most once, so playing twice before the device opens still starts it
  // once.
  auto at = std::find(_waiting.begin(), _waiting.end(), source);
  if (waiting && at == _waiting.end()) _waiting.push_back(source);
  if (!waiting && at != _waiting.end()) _waiting.erase(at);
}

SdlAudioOutput::~SdlAudioOutput() {
  // Comes first, so sources that outlive the output find their weak pointer expired and leave it
  // alone.
  _alive.reset();
  if (!_opened) return;
  Mix_HaltChannel(-1);
  for (auto& [clip, converted] : _chunks) {
    Mix_FreeChunk(converted.chunk);
    // Mix_QuickLoad_RAW only borrows the samples, so freeing the chunk leaves this buffer to be
    // freed separately.
    SDL_free(converted.buffer);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioSource> SdlAudioOutput::CreateSource() {
  return std::make_unique<SdlAudioSource>(*this, NewChannel());
}

int SdlAudioOutput::NewChannel() {
  if (_free.empty()) {
    // Grow by a handful at once: Mix_AllocateChannels stops and re-creates nothing that plays.
    int more = 8;
    if (_opened) Mix_AllocateChannels(_channels + more);
    // When the first 16 are taken, 23 down to 16 are pushed, 16 is handed out next and the count
    // becomes 24.
    for (int c = _channels + more - 1; c >= _channels; --c) _free.push_back(c);
    _channels += more;
  }
  int channel = _free.back();
  _free.pop_back();
  return channel;
}

void SdlAudioOutput::ReleaseChannel(int channel) {
  if (_opened) Mix_HaltChannel(channel);
  _free.push_back(channel);
}

Mix_Chunk* SdlAudioOutput::ChunkOf(const AudioClip& clip) {
  // Creates an empty entry for a new clip. A failed conversion leaves it empty, so the next call
  // tries again.
  Converted& converted = _chunks[&clip];
  if (converted.chunk && converted.version == clip.version) return converted.chunk;
  if (converted.chunk) {
    // A chunk must not be freed while a channel plays it.
    for (int c = 0; c < _channels; ++c)
      if (Mix_GetChunk(c) == converted.chunk) Mix_HaltChannel(c);
    Mix_FreeChunk(converted.chunk);
    SDL_free(converted.buffer);
    converted = {};
  }
  if (clip.samples.empty() || clip.channels <= 0 || clip.sampleRate <= 0) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate, _format,
                        static_cast<Uint8>(_deviceChannels), _frequency) < 0) {
    Log::Warn("audio: cannot convert clip " + clip.name + ": " + SDL_GetError());
    return nullptr;
  }
  size_t bytes = clip.samples.size() * sizeof(int16_t);
  cvt.len = static_cast<int>(bytes);
  // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
  // the input.
  cvt.buf = static_cast<Uint8*>(SDL_malloc(bytes * static_cast<size_t>(cvt.len_mult)));
  if (!cvt.buf) return nullptr;
  SDL_memcpy(cvt.buf, clip.samples.data(), bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Warn("audio: cannot convert clip " + clip.name + ": " + SDL_GetError());
    SDL_free(cvt.buf);
    return nullptr;
  }
  converted.buffer = cvt.buf;
  // len_cvt is the size after conversion; without one the samples keep their original length.
  converted.chunk = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len));
  converted.version = clip.version;
  if (!converted.chunk) {
    SDL_free(cvt.buf);
    converted = {};
  }
  return converted.chunk;
}

}  // namespace platform
