/*
 * Makes the pictures and sounds on helper threads and then hands them to the engine's resource
 * registry. MakeAsync returns a future holding both sets, Register consumes that result, and
 * RegisterAll does the two in one blocking call. RegisterUndrawn goes another way: it registers
 * through the same helpers, but with empty pixels and silent samples.
 */
#include "content/procedural_assets.h"

#include <algorithm>
#include <chrono>

#include "content/art_book.h"
#include "content/sound_synth.h"
#include "platform/core/background_work.h"
#include "platform/core/log.h"
#include "platform/engine/resources.h"

namespace content {
using platform::AudioClip;
using platform::Log;
using platform::Resources;
using platform::Sprite;

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point started) {
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

// Each clip on a thread of its own: the music loop takes most of the time, the effects are short.
std::vector<PcmClip> MakeClips() {
  // The futures sit in the order of ClipNames and are collected in that order, so the clips come
  // out in list order whichever thread ends first. Each job holds only a view of its name, which
  // works because the views point into string literals.
  std::vector<std::future<PcmClip>> jobs;
  for (std::string_view name : SoundSynth::ClipNames())
    jobs.push_back(platform::BackgroundWork::Start([name] { return SoundSynth::Make(name); }));
  std::vector<PcmClip> out;
  out.reserve(jobs.size());
  for (std::future<PcmClip>& job : jobs) out.push_back(job.get());
  return out;
}

void RegisterSprite(const std::string& name, int width, int height, std::vector<uint8_t> pixels, float ppu,
                    const float (&border)[4]) {
  Sprite sprite;
  sprite.name = name;
  sprite.width = width;
  sprite.height = height;
  sprite.pixels = std::move(pixels);
  sprite.pixelsPerUnit = ppu;
  std::copy(std::begin(border), std::end(border), std::begin(sprite.border));
  Resources::RegisterSprite(name, std::move(sprite));
}

void LogMade(size_t pictures, size_t clips, double milliseconds) {
  Log::Info("assets: " + std::to_string(pictures) + " pictures and " + std::to_string(clips) +
            " clips made in " + std::to_string(static_cast<int>(milliseconds)) + " ms");
}

}  // namespace

std::future<ProceduralAssets::Made> ProceduralAssets::MakeAsync() {
  return platform::BackgroundWork::Start([] {
    auto started = Clock::now();
    // The clips run beside the art, which uses every core.
    auto clips = platform::BackgroundWork::Start(MakeClips);
    Made made;
    made.art = ArtBook::BuildAll();
    // Waits for the sounds if the art finished first; the time is read after this, so it is the
    // wall time of both together, not their sum.
    made.clips = clips.get();
    made.milliseconds = MillisecondsSince(started);
    return made;
  });
}

void ProceduralAssets::Register(Made made) {
  for (ArtPiece& piece : made.art)
    RegisterSprite(piece.name, piece.image.Width(), piece.image.Height(), std::move(piece.image.Pixels()),
                   piece.pixelsPerUnit, piece.border);
  // Counted before the move below, which leaves the vector without its clips. The art needs no
  // such copy, because only the pixels are moved out of its pieces.
  const size_t clips = made.clips.size();
  RegisterClips(std::move(made.clips));
  LogMade(made.art.size(), clips, made.milliseconds);
}

void ProceduralAssets::RegisterAll() { Register(MakeAsync().get()); }

void ProceduralAssets::RegisterClips(std::vector<PcmClip> clips) {
  for (PcmClip& pcm : clips) {
    AudioClip clip;
    clip.name = pcm.name;
    clip.sampleRate = PcmClip::kSampleRate;
    clip.channels = PcmClip::kChannels;
    clip.samples = std::move(pcm.samples);
    // The key is built before the clip is moved away, since it needs the clip's name.
    std::string key = "Audio/" + clip.name;
    Resources::RegisterAudioClip(key, std::move(clip));
  }
}

void ProceduralAssets::RegisterUndrawn() {
  const std::vector<ArtRecipe> art = ArtBook::Recipes();
  for (const ArtRecipe& recipe : art)
    RegisterSprite(recipe.name, recipe.width, recipe.height, {}, recipe.pixelsPerUnit, recipe.border);
  std::vector<PcmClip> clips;
  for (std::string_view name : SoundSynth::ClipNames())
    clips.push_back(SoundSynth::Make(name, SoundSynth::Pcm::Silent));
  Log::Info("assets: " + std::to_string(art.size()) + " pictures sized, " + std::to_string(clips.size()) +
            " clips timed (neither drawn nor synthesised)");
  RegisterClips(std::move(clips));
}

}  // namespace content
