#include "platform/backend/sdl/sdl_audio_output.h"

#include <SDL.h>

#include "platform/backend/sdl/sdl_audio_source.h"
#include "platform/core/log.h"

namespace platform {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warn(std::string("audio: no audio system (") + SDL_GetError() + "); the game runs silent");
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warn(std::string("audio: no audio device (") + Mix_GetError() + "); the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
  Mix_QuerySpec(&output->_frequency, &output->_format, &output->_deviceChannels);
  Mix_AllocateChannels(16);
  output->_channels = 16;
  for (int c = 15; c >= 0; --c) output->_free.push_back(c);
  Log::Info("audio: " + std::to_string(output->_frequency) + " Hz, " + std::to_string(output->_deviceChannels) +
            " channels");
  return output;
}

SdlAudioOutput::~SdlAudioOutput() {
  _alive.reset();
  Mix_HaltChannel(-1);
  for (auto& [clip, converted] : _chunks) {
    Mix_FreeChunk(converted.chunk);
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
    Mix_AllocateChannels(_channels + more);
    for (int c = _channels + more - 1; c >= _channels; --c) _free.push_back(c);
    _channels += more;
  }
  int channel = _free.back();
  _free.pop_back();
  return channel;
}

void SdlAudioOutput::ReleaseChannel(int channel) {
  Mix_HaltChannel(channel);
  _free.push_back(channel);
}

Mix_Chunk* SdlAudioOutput::ChunkOf(const AudioClip& clip) {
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
  cvt.buf = static_cast<Uint8*>(SDL_malloc(bytes * static_cast<size_t>(cvt.len_mult)));
  if (!cvt.buf) return nullptr;
  SDL_memcpy(cvt.buf, clip.samples.data(), bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Warn("audio: cannot convert clip " + clip.name + ": " + SDL_GetError());
    SDL_free(cvt.buf);
    return nullptr;
  }
  converted.buffer = cvt.buf;
  converted.chunk = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len));
  converted.version = clip.version;
  if (!converted.chunk) {
    SDL_free(cvt.buf);
    converted = {};
  }
  return converted.chunk;
}

}  // namespace platform
