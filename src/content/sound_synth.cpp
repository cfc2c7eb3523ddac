/*
 * Builds each sound as sample arithmetic. Make picks a recipe by name; the recipe opens a Track of
 * fixed length, adds notes and noise to it, and calls Finish, which scales the sum to a chosen
 * peak and converts it to interleaved 16-bit samples. A note is made by three Oscillators and
 * written through Add, which decides what happens past the end of the track. Since Finish
 * rescales, the gains in a recipe set the balance between its layers, not the final loudness.
 */
#include "content/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {
namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr double kRate = PcmClip::kSampleRate;

// Equal-tempered pitch of a MIDI note (69 = A4 = 440 Hz).
double Pitch(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Deterministic white noise in [-1, 1]: sound design must not draw from the game's random source.
double Noise(uint32_t n) {
  n = (n << 13) ^ n;
  n = n * (n * n * 15731u + 789221u) + 1376312589u;
  // The mask keeps 31 bits, so the quotient runs from 0 to just under 2 and the result from 1 down
  // to just above -1.
  return 1.0 - static_cast<double>(n & 0x7fffffff) / 1073741824.0;
}

enum class Voice {
  Bell,     // bright partials, long ring: chimes, coins
  Marimba,  // woody partials, short: combo notes, arpeggios
  Pluck,    // sine with a touch of second harmonic: melody
  Pad,      // slow attack, soft triangle-like tone: chords
  Bass,
};

// A sine by rotation (two multiplies a sample instead of a sin call); `Retune` changes the pitch.
class Oscillator {
 public:
  Oscillator(double step, double phase) : _c(std::cos(phase)), _s(std::sin(phase)) { Retune(step); }
  // Only the turn per sample changes and the current point on the circle stays where it is, so a
  // glide bends the pitch without a jump in the wave.
  void Retune(double step) {
    _rc = std::cos(step);
    _rs = std::sin(step);
  }
  double Next() {
    double c = _c * _rc - _s * _rs;
    _s = _s * _rc + _c * _rs;
    _c = c;
    return _s;
  }

 private:
  double _c, _s, _rc = 1, _rs = 0;
};

// The notes of one clip, mixed in doubles. A silent track keeps only its length: its notes are not
// synthesised and it finishes as that many silent samples.
class Track {
 public:
  // The initialisers build on one another, so the members must stay declared in this order: _left
  // needs _silent and _frames, and _right copies the size of _left. A silent track has empty
  // mixing buffers.
  Track(SoundSynth::Pcm pcm, double seconds, bool loops)
      : _silent(pcm == SoundSynth::Pcm::Silent),
        _loops(loops),
        _frames(static_cast<size_t>(seconds * kRate)),
        _left(_silent ? 0 : _frames),
        _right(_left.size()) {}

  // A note; `glide` multiplies the pitch over the note (1 = steady). Envelopes and the glide run as
  // per-sample multipliers, and a decaying note stops once it can no longer be heard.
  void Note(double start, double length, double freq, Voice voice, double gain, double pan = 0,
            double glide = 1) {
    if (_silent) return;
    const double attack = voice == Voice::Pad ? 0.25 : 0.004;
    const double release = voice == Voice::Pad ? 0.5 : 0.03;
    const double decay = voice == Voice::Bell      ? 2.2
                         : voice == Voice::Marimba ? 9.0
                         : voice == Voice::Pluck   ? 4.5
                         : voice == Voice::Bass    ? 3.0
                                                   : 0.0;
    const double overtoneDecay = voice == Voice::Bell ? 3.0 : voice == Voice::Marimba ? 25.0 : 5.0;
    const size_t first = static_cast<size_t>(start * kRate);
    // The note sounds past its length by the release time: a 0.25 s marimba note runs for up to
    // 0.28 s.
    const size_t count = static_cast<size_t>((length + release) * kRate);
    const size_t held = static_cast<size_t>(length * kRate);
    // The per-sample factor is the root that multiplies up to `glide` over the held part: a glide
    // of 0.5 over 0.25 s applies 0.5^(1/11025) 11025 times. The lower bound of 1 avoids dividing
    // by zero for a note without length.
    const double glideStep = std::pow(glide, 1.0 / std::max(1.0, length * kRate));
    // One second of these factors multiplies to exp(-decay): a bell's body is down to about 0.11,
    // a marimba's to about 0.0001. The pad's decay of 0 gives a factor of 1, so it holds its level
    // until the release.
    const double fall = std::exp(-decay / kRate), overtoneFall = std::exp(-overtoneDecay / kRate);
    double step = kTau * freq / kRate;
    // Partials: multiples of the base pitch, and for the pad a slightly detuned copy.
    const double ratio2 = voice == Voice::Marimba ? 3.99 : voice == Voice::Pad ? 3.0 : 2.0;
    const double ratio3 = voice == Voice::Pad ? 1.003 : 3.01;
    Oscillator base(step, step), second(step * ratio2, step * ratio2),
        third(step * ratio3, voice == Voice::Pad ? 1.0 : 0.0);
    double body = 1, overtone = 1;
    for (size_t i = 0; i < count; ++i) {
      double t = static_cast<double>(i) / kRate;
      if (glide != 1 && i < held) {
        step *= glideStep;
        base.Retune(step);
        second.Retune(step * ratio2);
        third.Retune(step * ratio3);
      }
      double s1 = base.Next(), s2 = second.Next(), s3 = third.Next();
      body *= fall;
      overtone *= overtoneFall;
      double env = std::min(1.0, t / attack) * body;
      // From the end of the held part the level falls in a straight line to zero, so the cut at
      // `count` makes no click.
      if (i >= held) env *= std::max(0.0, 1.0 - (t - length) / release);
      // The test waits for the attack to end, because the envelope starts at 0 and would otherwise
      // stop each note on its first sample.
      if (t > attack && env * gain < 1e-5) break;
      double s = 0;
      switch (voice) {
        case Voice::Bell: s = s1 + 0.45 * s2 * overtone + 0.25 * s3 * overtone * overtone; break;
        case Voice::Marimba: s = s1 + 0.3 * s2 * overtone; break;
        case Voice::Pluck: s = s1 + 0.25 * s2 * overtone; break;
        case Voice::Pad: s = s1 + 0.11 * s2 + 0.5 * s3; break;
        case Voice::Bass: s = s1 + 0.2 * s2; break;
      }
      Add(first + i, s * env * gain, pan);
    }
  }

  // Filtered noise: `brightness` 0 (dull rumble) to 1 (hiss).
  void Noise(double start, double length, double gain, double brightness, double pan = 0) {
    if (_silent) return;
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    double low = 0;
    // The share of the gap to the new noise value that `low` closes at each sample: a brightness
    // of 0.35 gives about 0.13, 0.95 about 0.83. A small share smooths the high frequencies away.
    double k = 0.02 + 0.9 * brightness * brightness;
    for (size_t i = 0; i < count; ++i) {
      double t = static_cast<double>(i) / count;
      // The noise is indexed by position in the track, so bursts at different starts differ while
      // a rebuilt clip comes out the same.
      low += k * (content::Noise(static_cast<uint32_t>(first + i)) - low);
      double env = std::min(1.0, t * 40) * std::pow(1 - t, 2.0);
      Add(first + i, low * env * gain, pan);
    }
  }

  PcmClip Finish(std::string name, double peak) {
    PcmClip clip;
    clip.name = std::move(name);
    clip.loops = _loops;
    if (_silent) {
      clip.samples.assign(_frames * PcmClip::kChannels, 0);
      return clip;
    }
    // Starts above zero so that a track with nothing in it does not divide by zero below.
    double loudest = 1e-9;
    for (size_t i = 0; i < _left.size(); ++i)
      loudest = std::max({loudest, std::abs(_left[i]), std::abs(_right[i])});
    // Puts the loudest sample of either side at `peak` of full scale: 0.6 gives about 19660. One
    // factor serves both sides, so the panning is kept.
    double scale = peak * 32767.0 / loudest;
    // Effects end with a short fade so the last sample is silent; the music loop needs none.
    const size_t fade = _loops ? 0 : std::min<size_t>(_left.size(), static_cast<size_t>(0.005 * kRate));
    clip.samples.resize(_left.size() * 2);
    for (size_t i = 0; i < _left.size(); ++i) {
      double edge = 1.0;
      // With the usual 220 fade frames the first of them is scaled by 219/220 and the last sample
      // by exactly 0.
      if (fade > 0 && i + fade >= _left.size()) edge = static_cast<double>(_left.size() - 1 - i) / fade;
      clip.samples[i * 2] = static_cast<int16_t>(std::lround(_left[i] * scale * edge));
      clip.samples[i * 2 + 1] = static_cast<int16_t>(std::lround(_right[i] * scale * edge));
    }
    return clip;
  }

 private:
  void Add(size_t index, double value, double pan) {
    // A loop wraps a tail round to its start so that the ring carries on over the seam; a
    // single-shot clip drops what runs past its end.
    if (_loops)
      index %= _left.size();
    else if (index >= _left.size())
      return;
    _left[index] += value * (1 - pan) * 0.5;
    _right[index] += value * (1 + pan) * 0.5;
  }

  bool _silent;
  bool _loops;
  size_t _frames;
  std::vector<double> _left;
  std::vector<double> _right;
};

PcmClip Click(SoundSynth::Pcm pcm, std::string name, int midi, double gain) {
  Track t(pcm, 0.12, false);
  t.Note(0, 0.05, Pitch(midi), Voice::Marimba, gain, 0, 0.8);
  t.Note(0, 0.02, Pitch(midi + 12), Voice::Pluck, gain * 0.3);
  return t.Finish(std::move(name), 0.55);
}

PcmClip Connect(SoundSynth::Pcm pcm, std::string name, int step) {
  // Combo notes climb a major pentatonic scale.
  static const int kScale[] = {72, 74, 76, 79, 81, 84, 86, 88};
  int note = kScale[std::clamp(step, 1, 8) - 1];
  Track t(pcm, 0.45, false);
  t.Note(0, 0.25, Pitch(note), Voice::Marimba, 1.0, -0.1);
  t.Note(0.0, 0.3, Pitch(note + 12), Voice::Bell, 0.25, 0.2);
  t.Note(0.06, 0.2, Pitch(note + 7), Voice::Marimba, 0.35, 0.2);
  return t.Finish(std::move(name), 0.6);
}

PcmClip Merge(SoundSynth::Pcm pcm, std::string name) {
  Track t(pcm, 0.5, false);
  t.Note(0, 0.12, Pitch(67), Voice::Pluck, 0.8, 0, 1.6);  // bubbly upward pop
  t.Note(0.07, 0.3, Pitch(84), Voice::Bell, 0.35, -0.3);
  t.Note(0.11, 0.3, Pitch(91), Voice::Bell, 0.25, 0.3);
  t.Noise(0, 0.08, 0.15, 0.8);
  return t.Finish(std::move(name), 0.6);
}

PcmClip Boom(SoundSynth::Pcm pcm, std::string name) {
  Track t(pcm, 0.9, false);
  t.Note(0, 0.25, Pitch(40), Voice::Bass, 1.0, 0, 0.5);  // thump
  t.Noise(0, 0.35, 0.5, 0.35);
  int sparkle[] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i)
    t.Note(0.08 + i * 0.05, 0.35, Pitch(sparkle[i]), Voice::Bell, 0.22, i % 2 ? 0.4 : -0.4);
  return t.Finish(std::move(name), 0.62);
}

PcmClip Arpeggio(SoundSynth::Pcm pcm, std::string name, std::initializer_list<int> notes, double step,
                 double ring, Voice voice) {
  // Room for the notes, the last ring and its release: five notes 0.08 s apart ringing 0.6 s give
  // 1.2 s, and the last note ends at 0.95 s.
  Track t(pcm, static_cast<double>(notes.size()) * step + ring + 0.2, false);
  double at = 0;
  int i = 0;
  for (int note : notes) {
    double pan = (i++ % 2 == 0) ? -0.25 : 0.25;
    t.Note(at, ring, Pitch(note), voice, 0.8, pan);
    t.Note(at, ring * 0.6, Pitch(note - 12), Voice::Pluck, 0.25, -pan);
    at += step;
  }
  return t.Finish(std::move(name), 0.6);
}

PcmClip Coin(SoundSynth::Pcm pcm, std::string name) {
  Track t(pcm, 0.55, false);
  t.Noise(0, 0.12, 0.15, 0.9);  // swish
  t.Note(0.08, 0.08, Pitch(88), Voice::Bell, 0.5, 0.2);
  t.Note(0.14, 0.3, Pitch(93), Voice::Bell, 0.7, 0.2);
  return t.Finish(std::move(name), 0.55);
}

PcmClip Swoosh(SoundSynth::Pcm pcm, std::string name, double from, double to, double length) {
  Track t(pcm, length + 0.1, false);
  t.Note(0, length, from, Voice::Pluck, 0.7, 0, to / from);
  t.Noise(0, length, 0.12, 0.6);
  return t.Finish(std::move(name), 0.5);
}

PcmClip LevelBar(SoundSynth::Pcm pcm, std::string name) {
  Track t(pcm, 0.6, false);
  for (int i = 0; i < 5; ++i) t.Note(i * 0.06, 0.12, Pitch(72 + i * 2), Voice::Marimba, 0.6, -0.4 + i * 0.2);
  t.Note(0.3, 0.25, Pitch(84), Voice::Bell, 0.4);
  return t.Finish(std::move(name), 0.55);
}

PcmClip Win(SoundSynth::Pcm pcm, std::string name) {
  Track t(pcm, 1.6, false);
  int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) t.Note(i * 0.1, 0.5, Pitch(notes[i]), Voice::Bell, 0.6, i % 2 ? 0.3 : -0.3);
  for (int n : {72, 76, 79}) t.Note(0.45, 0.8, Pitch(n), Voice::Pad, 0.3);
  for (int i = 0; i < 6; ++i)
    t.Note(0.5 + i * 0.07, 0.25, Pitch(96 + (i % 3) * 3), Voice::Bell, 0.15, i % 2 ? 0.5 : -0.5);
  return t.Finish(std::move(name), 0.62);
}

// A gentle 19.2 s loop: C - G - Am - F twice at 100 beats a minute, pad, bass, arpeggio, a
// pentatonic melody the second time round and soft off-beat shakers. Tails wrap to the start.
PcmClip Music(SoundSynth::Pcm pcm, std::string name) {
  constexpr double kBeat = 0.6;
  constexpr int kBars = 8;
  Track t(pcm, kBars * 4 * kBeat, true);
  const int chords[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
  const int melody[16] = {76, 79, 81, 79, 74, 79, 74, 71, 72, 76, 79, 76, 77, 76, 72, 69};
  for (int bar = 0; bar < kBars; ++bar) {
    const int* chord = chords[bar % 4];
    double start = bar * 4 * kBeat;
    // Each pad chord is held for 2.3 s of the 2.4 s bar and released over 0.5 s, so it overlaps
    // the next chord, and the last one overlaps the first by wrapping.
    for (int k = 0; k < 3; ++k)
      t.Note(start, 4 * kBeat - 0.1, Pitch(chord[k]), Voice::Pad, 0.12, -0.3 + 0.3 * k);
    t.Note(start, 1.5 * kBeat, Pitch(chord[0] - 24), Voice::Bass, 0.45);
    t.Note(start + 2 * kBeat, 1.5 * kBeat, Pitch(chord[0] - 24), Voice::Bass, 0.35);
    for (int e = 0; e < 8; ++e) {
      // Three chord tones, the same three an octave up, then the first two again: the C bar plays
      // 72 76 79 84 88 91 72 76 once the 12 below is added.
      int note = chord[e % 3] + (e >= 3 && e < 6 ? 12 : 0);
      t.Note(start + e * kBeat / 2, kBeat / 2, Pitch(note + 12), Voice::Marimba, 0.16, e % 2 ? 0.35 : -0.35);
      if (e % 2 == 1) t.Noise(start + e * kBeat / 2, 0.06, 0.05, 0.95, 0.2);
    }
    if (bar >= 4) {
      for (int n = 0; n < 4; ++n) {
        // Bars 4 to 7 read the sixteen melody notes in order, one a beat: bar 5 with n = 2 is
        // index 6.
        t.Note(start + n * kBeat, kBeat * 0.9, Pitch(melody[(bar - 4) * 4 + n]), Voice::Pluck, 0.3, 0.1);
      }
    }
  }
  return t.Finish(std::move(name), 0.42);
}

}  // namespace

// A name added here needs a branch in Make, or it gets a clip without samples. The list is built
// once, on the first call.
const std::vector<std::string_view>& SoundSynth::ClipNames() {
  static const std::vector<std::string_view> names = {
      "butoon",        "2048boom",      "bgm1",          "game_connect1", "game_connect2", "game_connect3",
      "game_connect4", "game_connect5", "game_connect6", "game_connect7", "game_connect8", "game_entry",
      "game_levelbar", "game_merge1",   "level_up",      "pp_fly",        "ui_btn_click",  "ui_pop_close",
      "DL_Btn",        "DL_Win",        "Click_Butoon"};
  return names;
}

PcmClip SoundSynth::Make(std::string_view name, Pcm pcm) {
  std::string n(name);
  if (n == "butoon") return Click(pcm, n, 79, 1.0);
  if (n == "ui_btn_click") return Click(pcm, n, 84, 1.0);
  if (n == "Click_Butoon") return Click(pcm, n, 81, 1.0);
  if (n == "DL_Btn") return Click(pcm, n, 76, 1.0);
  if (n == "2048boom") return Boom(pcm, n);
  if (n == "bgm1") return Music(pcm, n);
  // The length is tested before the thirteenth character is read, so a shorter name cannot index
  // past its end.
  if (n.starts_with("game_connect") && n.size() == 13 && n[12] >= '1' && n[12] <= '8')
    return Connect(pcm, n, n[12] - '0');
  if (n == "game_entry") return Arpeggio(pcm, n, {67, 72, 76}, 0.09, 0.4, Voice::Bell);
  if (n == "game_levelbar") return LevelBar(pcm, n);
  if (n == "game_merge1") return Merge(pcm, n);
  if (n == "level_up") return Arpeggio(pcm, n, {72, 76, 79, 84, 88}, 0.08, 0.6, Voice::Bell);
  if (n == "pp_fly") return Coin(pcm, n);
  if (n == "ui_pop_close") return Swoosh(pcm, n, 520, 880, 0.16);
  if (n == "DL_Win") return Win(pcm, n);
  PcmClip none;
  none.name = n;
  return none;
}

}  // namespace content
