/*
 * Keeps the process-wide audio output in one owning pointer that starts with a silent output and
 * is never empty, because Install turns null away.
 */
#include "platform/audio/audio_output.h"

#include "platform/audio/silent_audio_output.h"
#include "platform/core/log.h"

namespace platform {
namespace {

std::unique_ptr<AudioOutput>& Installed() {
  static std::unique_ptr<AudioOutput> output = std::make_unique<SilentAudioOutput>();
  return output;
}

}  // namespace

AudioOutput& AudioOutput::Current() { return *Installed(); }

void AudioOutput::Install(std::unique_ptr<AudioOutput> output) {
  if (!output) {
    Log::Warn("audio: ignoring an empty audio output");
    return;
  }
  // The former output is destroyed here.
  Installed() = std::move(output);
}

}  // namespace platform
