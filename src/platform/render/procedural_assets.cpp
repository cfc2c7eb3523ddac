/*
 * Makes the pictures and sound clips in memory on background threads, then hands them to the
 * engine's Resources. MakeAsync collects both sets in one Made; Register moves their pixels and
 * samples into engine types and files them by name, clips under "Audio/". RegisterAll runs the two
 * in a row and blocks until everything is made.
 */
#include "platform/render/procedural_assets.h"

#include <chrono>

#include "platform/core/log.h"
#include "platform/engine/resources.h"
#include "platform/render/art_book.h"
#include "platform/render/sound_synth.h"

namespace platform::render {

std::future<ProceduralAssets::Made> ProceduralAssets::MakeAsync() {
  // The caller must keep the returned future: one that comes from std::async waits in its
  // destructor, so dropping it would block right there.
  return std::async(std::launch::async, [] {
    auto started = std::chrono::steady_clock::now();
    // The music loop is the longest job: the clips run beside the art, which uses every core.
    auto clips = std::async(std::launch::async, [] {
      std::vector<PcmClip> out;
      for (std::string_view name : SoundSynth::ClipNames()) out.push_back(SoundSynth::Make(name));
      return out;
    });
    Made made;
    made.art = ArtBook::BuildAll();
    // Waits for the clips, so the time taken below covers both jobs.
    made.clips = clips.get();
    made.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return made;
  });
}

void ProceduralAssets::Register(Made made) {
  for (ArtPiece& piece : made.art) {
    Sprite sprite;
    sprite.name = piece.name;
    sprite.width = piece.image.Width();
    sprite.height = piece.image.Height();
    sprite.pixels = std::move(piece.image.Pixels());
    sprite.pixelsPerUnit = piece.pixelsPerUnit;
    for (int i = 0; i < 4; ++i) sprite.border[i] = piece.border[i];
    Resources::RegisterSprite(piece.name, std::move(sprite));
  }
  for (PcmClip& pcm : made.clips) {
    AudioClip clip;
    clip.name = pcm.name;
    clip.sampleRate = PcmClip::kSampleRate;
    clip.channels = PcmClip::kChannels;
    clip.samples = std::move(pcm.samples);
    std::string key = "Audio/" + clip.name;
    Resources::RegisterAudioClip(key, std::move(clip));
  }
  // The counts still hold: only the contents of the elements were moved out, not the elements.
  Log::Info("assets: " + std::to_string(made.art.size()) + " pictures and " +
            std::to_string(made.clips.size()) + " clips made in " +
            std::to_string(static_cast<int>(made.milliseconds)) + " ms");
}

void ProceduralAssets::RegisterAll() { Register(MakeAsync().get()); }

}  // namespace platform::render
