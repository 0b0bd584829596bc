/*
 * Synthesises the game's sound effects, ambiences and menu tune from sine waves, sawtooths and
 * seeded noise. The constructor only files a maker function under each name; clip() runs that
 * maker on the first request, under a lock, and keeps the result for later ones. The makers share
 * small building blocks: noise and filters that carry state from sample to sample, envelopes that
 * depend on time alone, and a final scaling to a chosen peak. Because of that state, the samples
 * of a clip have to be made in order. Looping ambiences are rendered slightly too long so that
 * their tail can be blended into their start. animalCall() maps an animal to a clip name and then
 * goes through clip() too.
 */
#include "content/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <mutex>
#include <numbers>
#include <random>
#include <set>

#include "core/log.h"
#include "core/statics.h"

namespace game {

namespace {

constexpr double kRate = SoundBank::kSampleRate;
constexpr double kTau = 2.0 * std::numbers::pi;

using Samples = std::vector<float>;

// Rounds to the nearest whole sample. The time must not be negative, as the cast to an unsigned
// type would turn it into a huge count.
std::size_t count(double seconds) {
  return std::size_t(std::lround(seconds * kRate));
}

// A source of white noise that is the same on every run.
class Noise {
 public:
  // The standard fixes the sequence mt19937 gives for a seed, so a seed pins down the whole noise.
  // Each next() or unit() uses up one draw, so an extra call in a maker shifts all the noise after
  // it.
  explicit Noise(std::uint32_t seed) : generator_(seed) {}
  float next() { return float(generator_()) / float(std::mt19937::max()) * 2.0f - 1.0f; }
  // A uniform real in [0, 1].
  float unit() { return float(generator_()) / float(std::mt19937::max()); }

 private:
  std::mt19937 generator_;
};

// One-pole low-pass filter with its cut-off in hertz.
class LowPass {
 public:
  explicit LowPass(double hertz) { setCutoff(hertz); }
  // The share of the gap to the input that is closed in one sample, from the usual RC formula. A
  // cut-off at a hundredth of the sample rate gives 1 - exp(-0.0628), about 0.061; a higher one
  // brings it nearer to 1, which would pass the input unchanged.
  void setCutoff(double hertz) { a_ = float(1.0 - std::exp(-kTau * hertz / kRate)); }
  // Moves the remembered output towards x and returns it. The output starts at 0, so a filter must
  // be stepped once for each sample and needs its own object for each signal.
  float step(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 1.0f;
  float y_ = 0.0f;
};

// Band of noise or tone around a centre: a low-pass minus a lower low-pass.
class BandPass {
 public:
  BandPass(double low, double high) : low_(low), high_(high) {}
  // Both filters have to see every sample, or their states drift apart and the difference is no
  // longer a band. One-pole slopes are gentle, so sound outside the band is softened and not
  // removed.
  float step(float x) { return high_.step(x) - low_.step(x); }

 private:
  LowPass low_;
  LowPass high_;
};

// Attack in seconds, then exponential decay with a time constant in seconds.
float hit(double t, double attack, double decay) {
  // Silence before zero lets a caller delay a hit by passing t minus the delay, as the echo in
  // rifleShot() does.
  if (t < 0.0) return 0.0f;
  if (t < attack) return float(t / attack);
  // Falls to 37% after one decay time and to about 0.25% after six, which is how the makers judge
  // how long a sound needs. The decay must not be zero.
  return float(std::exp(-(t - attack) / decay));
}

// Rises over `in`, holds, falls over `out`, over a total length.
float swell(double t, double length, double in, double out) {
  if (t < 0.0 || t > length) return 0.0f;
  // The lowest of the three wins: the rise, the full level 1 and the fall. With length 0.35, in
  // 0.03 and out 0.2, t = 0.25 gives min(1, 8.3, 0.5) = 0.5. The 1e-6 floor avoids a division by
  // zero when a ramp is given as 0.
  return float(std::min({1.0, t / std::max(in, 1e-6), (length - t) / std::max(out, 1e-6)}));
}

// Scales the samples so the loudest one is `peak`.
void normalise(Samples& samples, float peak) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  // Silent or empty samples are left alone, since there is no loudest value to divide by.
  if (loudest <= 0.0f) return;
  for (float& s : samples) s *= peak / loudest;
}

// Folds the extra tail onto the start so the clip loops without a seam: `samples` holds
// the loop length plus `overlap` samples.
Samples loopJoin(const Samples& samples, std::size_t overlap) {
  // The overlap must not exceed half of the samples: the subtraction would wrap if it passed the
  // whole size, and the blend below writes to the first `overlap` samples of the loop.
  const std::size_t length = samples.size() - overlap;
  Samples loop(samples.begin(), samples.begin() + std::ptrdiff_t(length));
  for (std::size_t i = 0; i < overlap; ++i) {
    // At i = 0 the loop starts on samples[length], the very sample that followed the loop's last
    // one, so playback runs on across the join. The weights add up to 1, so blending cannot raise
    // the peak set by an earlier normalise().
    const float fade = float(i) / float(overlap);
    loop[i] = samples[i] * fade + samples[length + i] * (1.0f - fade);
  }
  return loop;
}

// A band-limited-enough sawtooth from a running phase (0..1).
float saw(double phase) {
  return float(2.0 * (phase - std::floor(phase)) - 1.0);
}

Samples rifleShot() {
  Samples out(count(1.4));
  Noise noise(11);
  LowPass crack(6000.0);
  LowPass body(900.0);
  LowPass tail(400.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    // One noise value feeds all three filters, so the crack, body and echo are differently dulled
    // and timed copies of the same burst.
    const float n = noise.next();
    const float c = crack.step(n) * hit(t, 0.0005, 0.012) * 1.2f;
    const float b = body.step(n) * hit(t, 0.001, 0.09) * 1.6f;
    // The shot rolling back off the hills.
    const float r = tail.step(n) * hit(t - 0.12, 0.08, 0.45) * 0.5f;
    // The boom slides from 55 Hz down to 33 Hz over the first 0.3 s and then stays there. Adding
    // up the phase sample by sample keeps the wave continuous while its pitch changes.
    phase += 55.0 * (1.0 - 0.4 * std::min(t / 0.3, 1.0)) / kRate;
    const float boom = float(std::sin(kTau * phase)) * hit(t, 0.002, 0.16);
    out[i] = c + b + r + boom;
  }
  normalise(out, 0.95f);
  return out;
}

// A short metallic click at `at` seconds: a ring at `pitch` over a burst of noise.
void addClick(Samples& out, double at, double pitch, float level, std::uint32_t seed) {
  Noise noise(seed);
  BandPass band(pitch * 0.5, pitch * 1.5);
  const std::size_t start = count(at);
  // Adds to what is already in the buffer and stops at its end, so a click placed late is cut
  // short and one placed past the end adds nothing. After 0.08 s the ring, with its decay of 0.012
  // s, is down to about 0.1%.
  for (std::size_t i = start; i < std::min(out.size(), start + count(0.08)); ++i) {
    const double t = double(i - start) / kRate;
    const float ring = float(std::sin(kTau * pitch * t)) * hit(t, 0.0003, 0.012);
    out[i] += level * (band.step(noise.next()) * hit(t, 0.0002, 0.006) * 2.0f + ring * 0.5f);
  }
}

// A slide of metal on metal between two times.
void addSlide(Samples& out, double from, double to, float level, std::uint32_t seed) {
  Noise noise(seed);
  BandPass band(1500.0, 4500.0);
  for (std::size_t i = count(from); i < std::min(out.size(), count(to)); ++i) {
    const double t = double(i) / kRate;
    // The band noise has a zero mean level at both ends thanks to the swell, which fades it in
    // over 0.02 s and out over 0.03 s so the slide does not start or stop with a click.
    out[i] += level * band.step(noise.next()) * swell(t - from, to - from, 0.02, 0.03);
  }
}

Samples bolt() {
  Samples out(count(0.6));
  // Times are seconds from the start, and levels matter only relative to each other because
  // normalise() rescales the sum. Each part has its own seed so that no two share the same noise.
  addClick(out, 0.0, 2600.0, 1.0f, 21);
  addSlide(out, 0.03, 0.2, 0.5f, 22);
  addSlide(out, 0.28, 0.42, 0.5f, 23);
  addClick(out, 0.44, 3100.0, 1.0f, 24);
  normalise(out, 0.7f);
  return out;
}

Samples reload() {
  Samples out(count(1.3));
  addClick(out, 0.0, 1800.0, 0.8f, 31);
  addSlide(out, 0.1, 0.35, 0.4f, 32);
  addClick(out, 0.45, 2200.0, 0.6f, 33);
  addClick(out, 0.7, 2400.0, 0.6f, 34);
  addClick(out, 0.95, 2000.0, 0.9f, 35);
  addSlide(out, 1.0, 1.15, 0.4f, 36);
  addClick(out, 1.2, 3000.0, 1.0f, 37);
  normalise(out, 0.7f);
  return out;
}

Samples impact(double lowHz, double highHz, double decay, double thumpHz, std::uint32_t seed) {
  // The length follows from the decay: 0.05 s gives a clip of 0.3 s, by which time the thump has
  // died away.
  Samples out(count(decay * 6.0));
  Noise noise(seed);
  BandPass band(lowHz, highHz);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    // The factor inside the sine lowers the pitch as time passes. The frequency heard is the slope
    // of the phase, thumpHz * (1 - 0.6 t), so a 90 Hz thump has sunk to about 74 Hz after 0.3 s.
    const float thump =
        float(std::sin(kTau * thumpHz * t * (1.0 - 0.3 * t))) * hit(t, 0.001, decay);
    out[i] = band.step(noise.next()) * hit(t, 0.0005, decay * 0.5) * 2.0f + thump;
  }
  normalise(out, 0.8f);
  return out;
}

// A voiced call: a sawtooth whose pitch follows `pitch(t)` through a low-pass, with a breath
// of noise, shaped by `level(t)`.
Samples voiced(double seconds, const std::function<double(double)>& pitch,
               const std::function<float(double)>& level, double brightness, float breath,
               std::uint32_t seed, float peak = 0.8f) {
  Samples out(count(seconds));
  Noise noise(seed);
  LowPass tone(brightness);
  LowPass air(brightness * 0.6);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    // The phase is summed because the pitch varies; computing pitch(t) * t would bend the pitch
    // further than asked. pitch() is called exactly once per sample and in order, which roar()
    // relies on for its stateful jitter.
    phase += pitch(t) / kRate;
    const float v = tone.step(saw(phase)) + air.step(noise.next()) * breath;
    out[i] = v * level(t);
  }
  normalise(out, peak);
  return out;
}

// A roar: low, rough, rising then falling.
Samples roar(double seconds, double basePitch, double brightness, std::uint32_t seed) {
  // The roughness is noise slowed to about 8 Hz that bends the pitch. Both objects are captured by
  // reference, which works because voiced() finishes before they go out of scope.
  Noise wobble(seed + 1);
  LowPass jitter(8.0);
  return voiced(
      seconds,
      [=, &wobble, &jitter](double t) {
        // Half a sine over the clip takes the pitch factor from 0.8 up to 1.25 and back. A base of
        // 95 Hz runs from 76 to about 119 Hz and down again, before the jitter.
        const double shape = std::sin(std::numbers::pi * std::min(t / seconds, 1.0));
        return basePitch * (0.8 + 0.45 * shape) * (1.0 + 0.25 * jitter.step(wobble.next()));
      },
      [=](double t) { return swell(t, seconds, seconds * 0.2, seconds * 0.45); }, brightness, 1.4f,
      seed);
}

Samples howl() {
  return voiced(
      2.6,
      [](double t) {
        // Climbs from 380 to 700 Hz in 0.6 s, then sinks to 550 Hz by the end at 2.6 s. The two
        // pieces meet at 700, so the glide has no jump.
        const double glide = t < 0.6 ? 380.0 + 320.0 * t / 0.6 : 700.0 - 150.0 * (t - 0.6) / 2.0;
        return glide * (1.0 + 0.012 * std::sin(kTau * 5.5 * t));
      },
      [](double t) { return swell(t, 2.6, 0.35, 0.8); }, 1400.0, 0.15f, 41);
}

Samples chirps(int chirpCount, double spacing, double from, double to, double chirpLength,
               double brightness, std::uint32_t seed) {
  // The extra 0.1 s is a silent tail. Four chirps spaced 0.28 s apart give 1.22 s.
  const double seconds = chirpCount * spacing + 0.1;
  return voiced(
      seconds,
      [=](double t) {
        // Position within the current chirp, where 1 is its end; past that the pitch rests at `to`
        // until the next chirp. chirpLength should stay below spacing, or the next chirp cuts the
        // fade short.
        const double local = std::fmod(t, spacing) / chirpLength;
        return from + (to - from) * std::min(local, 1.0);
      },
      [=](double t) {
        const double local = std::fmod(t, spacing);
        // Without the count check one more chirp would begin in the silent tail.
        return int(t / spacing) < chirpCount ? swell(local, chirpLength, 0.01, 0.04) : 0.0f;
      },
      brightness, 0.2f, seed);
}

Samples chestBeats() {
  Samples out(count(1.8));
  for (int beat = 0; beat < 8; ++beat) {
    // Eight beats from 0.15 s to 1.34 s, every second one softer. Each rings on to the end of the
    // buffer, so neighbouring beats add up.
    const double at = 0.15 + beat * 0.17;
    const std::size_t start = count(at);
    for (std::size_t i = start; i < out.size(); ++i) {
      const double t = double(i - start) / kRate;
      out[i] += float(std::sin(kTau * 95.0 * t)) * hit(t, 0.003, 0.06) * (beat % 2 ? 0.8f : 1.0f);
    }
  }
  // A hoot before the beating.
  Samples hoot = voiced(
      0.5, [](double t) { return 220.0 + 120.0 * t; },
      [](double t) { return swell(t, 0.5, 0.1, 0.2); }, 700.0, 0.2f, 51, 0.5f);
  // The hoot is laid over the start of the buffer, so its 0.5 s also cover the first three beats,
  // at 0.15, 0.32 and 0.49 s. Its own peak of 0.5 keeps it below them.
  for (std::size_t i = 0; i < hoot.size() && i < out.size(); ++i) out[i] += hoot[i];
  normalise(out, 0.8f);
  return out;
}

Samples snorts() {
  Samples out(count(1.4));
  Noise noise(61);
  BandPass band(200.0, 1200.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    // Three snorts, at 0 to 0.35, 0.55 to 0.85 and 0.95 to 1.3 s. swell() is zero outside its span
    // and the spans do not overlap, so the sum is the level of one snort at a time.
    const float level = swell(t, 0.35, 0.03, 0.2) + swell(t - 0.55, 0.3, 0.03, 0.2) +
                        0.7f * swell(t - 0.95, 0.35, 0.05, 0.25);
    out[i] = band.step(noise.next()) * level;
  }
  normalise(out, 0.8f);
  return out;
}

Samples trumpet() {
  return voiced(
      1.8,
      [](double t) {
        return (t < 0.15 ? 330.0 + 200.0 * t / 0.15 : 530.0 - 30.0 * t) *
               (1.0 + 0.03 * std::sin(kTau * 7.0 * t));
      },
      [](double t) { return swell(t, 1.8, 0.08, 0.5); }, 4200.0, 0.25f, 71);
}

Samples hiss() {
  Samples out(count(2.0));
  Noise noise(81);
  BandPass band(3000.0, 9000.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    out[i] = band.step(noise.next()) * swell(t, 2.0, 0.2, 0.6) *
             float(0.8 + 0.2 * std::sin(kTau * 3.0 * t));
  }
  normalise(out, 0.6f);
  return out;
}

Samples barkLoop() {
  // Three rough barks in a 1.5 s loop, with room to join the loop.
  constexpr double kLoop = 1.5;
  constexpr double kOverlap = 0.05;
  Noise wobble(91);
  Samples out = voiced(
      kLoop + kOverlap, [](double t) { return 160.0 + 90.0 * std::fmod(t, 0.5) * 2.0; },
      [](double t) {
        const double local = std::fmod(t, 0.5);
        // The overlap after the loop is kept silent, so joining brings in no fourth bark and only
        // softens the start of the first over 0.05 s.
        return t < kLoop ? swell(local, 0.28, 0.01, 0.15) : 0.0f;
      },
      1800.0, 1.2f, 92);
  return loopJoin(out, count(kOverlap));
}

Samples forest() {
  constexpr double kLoop = 8.0;
  constexpr double kOverlap = 0.5;
  Samples out(count(kLoop + kOverlap));
  Noise noise(101);
  LowPass wind(300.0);
  LowPass gust(0.3);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // At a cut-off of 0.3 Hz hardly any of the noise is left, hence the factor of 40. The gust
    // level moves between 0.6 and the cap of 1.4 applied below.
    const float g = 0.6f + 0.8f * std::abs(gust.step(noise.next()) * 40.0f);
    out[i] = wind.step(noise.next()) * std::min(g, 1.4f) * 0.9f;
  }
  // Birds: short falling whistles here and there.
  Noise when(102);
  for (int bird = 0; bird < 14; ++bird) {
    // Keeps the last bird 0.5 s clear of the loop's end, so that its run of notes, 0.12 s apart,
    // has room to finish.
    const double at = when.unit() * (kLoop - 0.5);
    const double pitch = 2500.0 + when.unit() * 2000.0;
    const int notes = 2 + int(when.unit() * 3.0f);
    for (int note = 0; note < notes; ++note) {
      const std::size_t start = count(at + note * 0.12);
      for (std::size_t i = start; i < std::min(out.size(), start + count(0.09)); ++i) {
        const double t = double(i - start) / kRate;
        // The phase is f * t, so the whistle really falls as pitch * (1 - 4 t): a note starting at
        // 2500 Hz ends near 1600 Hz after 0.09 s.
        const double f = pitch * (1.0 - 2.0 * t);
        out[i] += 0.12f * float(std::sin(kTau * f * t)) * swell(t, 0.09, 0.01, 0.05);
      }
    }
  }
  normalise(out, 0.5f);
  return loopJoin(out, count(kOverlap));
}

Samples rain() {
  constexpr double kLoop = 6.0;
  constexpr double kOverlap = 0.4;
  Samples out(count(kLoop + kOverlap));
  Noise noise(111);
  BandPass hush(400.0, 5000.0);
  for (float& s : out) s = hush.step(noise.next()) * 0.7f;
  Noise drops(112);
  for (int drop = 0; drop < 900; ++drop) {
    // Starting at least 0.02 s before the end leaves room for the 0.015 s of a drop, which is why
    // the loop below has no bounds check. Shortening this margin below the drop length would write
    // past the buffer.
    const std::size_t start = std::size_t(drops.unit() * float(out.size() - count(0.02)));
    const double pitch = 1500.0 + drops.unit() * 3000.0;
    const float level = 0.1f + 0.3f * drops.unit();
    for (std::size_t i = start; i < start + count(0.015); ++i) {
      const double t = double(i - start) / kRate;
      out[i] += level * float(std::sin(kTau * pitch * t)) * hit(t, 0.0005, 0.003);
    }
  }
  normalise(out, 0.5f);
  return loopJoin(out, count(kOverlap));
}

Samples snowWind() {
  constexpr double kLoop = 8.0;
  constexpr double kOverlap = 0.5;
  Samples out(count(kLoop + kOverlap));
  Noise noise(121);
  BandPass whistle(500.0, 1400.0);
  LowPass gust(0.25);
  for (float& s : out) {
    // The base of 0.5 keeps the wind from dying out between gusts, and the upper limit stops a
    // strong one from dominating the peak that normalise() scales by.
    const float g = std::clamp(0.5f + std::abs(gust.step(noise.next()) * 50.0f), 0.3f, 1.5f);
    s = whistle.step(noise.next()) * g;
  }
  normalise(out, 0.5f);
  return loopJoin(out, count(kOverlap));
}

Samples click() {
  Samples out(count(0.05));
  addClick(out, 0.0, 1900.0, 1.0f, 131);
  normalise(out, 0.6f);
  return out;
}

// A bell: a few inharmonic partials fading at different rates.
Samples chime(double pitch) {
  Samples out(count(1.2));
  // Each row holds a multiple of the pitch, a level and a decay time in seconds. The higher
  // partials are weaker and fade sooner, so the bell starts bright and mellows.
  const double partials[][3] = {
      {1.0, 1.0, 0.6}, {2.0, 0.5, 0.35}, {2.76, 0.35, 0.2}, {5.4, 0.2, 0.1}};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    float v = 0.0f;
    for (const auto& p : partials) {
      v += float(p[1] * std::sin(kTau * pitch * p[0] * t)) * hit(t, 0.002, p[2]);
    }
    out[i] = v;
  }
  normalise(out, 0.6f);
  return out;
}

// The menus' loop: an evening pad over four chords with a soft plucked line, 16 s long.
// Every chord swells in and fades out within its bar, so the loop joins without a seam.
// A sine of one frequency stepped sample by sample: a unit phasor turned once a sample
// instead of a sine taken for each, set on its exact phase again now and then.
class Oscillator {
 public:
  void start(double hertz, double phase) {
    // next() returns the imaginary part, the sine of the angle, so the first value after start()
    // is sin(phase).
    at_ = std::polar(1.0, phase);
    step_ = std::polar(1.0, kTau * hertz / kRate);
  }
  double next() {
    const double value = at_.imag();
    // The step has length 1 and only turns the phasor, but rounding adds up over many turns, so a
    // long tone needs start() again from time to time.
    at_ *= step_;
    return value;
  }

 private:
  std::complex<double> at_{1.0, 0.0};
  std::complex<double> step_{1.0, 0.0};
};

Samples menuMusic() {
  constexpr double kBar = 4.0;
  // A minor, F, C, G: root, third and fifth of each, voiced close together.
  const double chords[4][3] = {{220.0, 261.63, 329.63},
                               {174.61, 220.0, 261.63},
                               {196.0, 261.63, 329.63},
                               {196.0, 246.94, 293.66}};
  // The plucked line picks a chord tone an octave up on each beat.
  const int line[4][4] = {{0, 2, 1, 2}, {0, 1, 2, 1}, {1, 2, 0, 2}, {2, 1, 0, 1}};
  // Two voices a little apart in pitch for each chord tone make the pad breathe; a bass an
  // octave under the root; the pluck.
  Oscillator pad[6];
  Oscillator bass;
  Oscillator pluck;
  int padBar = -1;
  int pluckBeat = -1;
  constexpr std::size_t kResync = 2048;
  Samples out(count(4.0 * kBar));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    const int bar = std::min(3, int(t / kBar));
    const double inBar = t - double(bar) * kBar;
    // Ramps over 0.9 s at each end of the bar: 0.45 s in, the pad is at half level. It is zero at
    // the bar line, where the pitches change, so the jump to a new chord is not heard in the pad
    // or bass.
    const double fade = std::min(1.0, inBar / 0.9) * std::min(1.0, (kBar - inBar) / 0.9);
    // Restarts on a new chord and every 2048 samples. The phase is worked out from the running
    // time t, so a restart within a bar lands where the oscillator already was, apart from its
    // rounding error.
    if (bar != padBar || i % kResync == 0) {
      for (int k = 0; k < 3; ++k) {
        const double pitch = chords[bar][k];
        pad[2 * k].start(pitch, kTau * pitch * t);
        // 0.6 Hz above its partner, this voice drifts in and out of step with it about every 1.7
        // s.
        pad[2 * k + 1].start(pitch + 0.6, kTau * (pitch + 0.6) * t);
      }
      bass.start(chords[bar][0] * 0.5, kTau * chords[bar][0] * 0.5 * t);
    }
    float v = 0.0f;
    for (int k = 0; k < 3; ++k) {
      v += float(0.18 * fade * (pad[2 * k].next() + pad[2 * k + 1].next()));
    }
    v += float(0.22 * fade * bass.next());
    const int beat = std::min(3, int(inBar));
    const double inBeat = inBar - double(beat);
    // In bar 1, beat 2, line gives index 2, so the tone 261.63 is played at 523.26 Hz.
    const double note = chords[bar][line[bar][beat]] * 2.0;
    if (bar != padBar || beat != pluckBeat || i % kResync == 0) {
      // The phase counts from the start of the beat, unlike the pad's, so every pluck begins at
      // the zero of its sine.
      pluck.start(note, kTau * note * inBeat);
    }
    padBar = bar;
    pluckBeat = beat;
    v += float(0.3 * pluck.next()) * hit(inBeat, 0.004, 0.35);
    out[i] = v;
  }
  normalise(out, 0.35f);
  return out;
}

// Names already reported missing, so that each is logged once per run (or since the
// statics reset).
std::mutex reportedMutex;
// Guarded by reportedMutex, as clip() may be called from several threads.
std::set<std::string, std::less<>> reportedMissing;
const engine::StaticReset resetReported{[] {
  const std::lock_guard lock(reportedMutex);
  reportedMissing.clear();
}};

}  // namespace

SoundBank::SoundBank() {
  // Each clip is synthesised the first time it is asked for: a screen needs only its own.
  auto add = [this](const char* name, std::function<Samples()> make) {
    // Creates the entry with no clip yet. Adding a name twice would leave only the later maker.
    clips_[name].make = std::move(make);
  };
  add("rifle_shot", [] { return rifleShot(); });
  add("bolt", [] { return bolt(); });
  add("reload", [] { return reload(); });
  add("impact_body", [] { return impact(150.0, 1200.0, 0.05, 90.0, 141); });
  add("impact_ground", [] { return impact(300.0, 3000.0, 0.06, 60.0, 142); });
  add("impact_wood", [] { return impact(600.0, 2500.0, 0.04, 220.0, 143); });
  add("call_lion", [] { return roar(1.8, 95.0, 900.0, 151); });
  add("call_tiger", [] { return roar(1.5, 120.0, 1100.0, 152); });
  add("call_cheetah", [] { return chirps(4, 0.28, 1500.0, 1100.0, 0.12, 5000.0, 153); });
  add("call_bear", [] { return roar(1.6, 70.0, 600.0, 154); });
  add("call_wolf", [] { return howl(); });
  add("call_gorilla", [] { return chestBeats(); });
  add("call_rhino", [] { return snorts(); });
  add("call_elephant", [] { return trumpet(); });
  add("call_gazelle", [] { return chirps(3, 0.22, 620.0, 540.0, 0.16, 2600.0, 155); });
  add("call_zebra", [] { return chirps(5, 0.18, 420.0, 300.0, 0.14, 2400.0, 156); });
  add("call_rabbit", [] { return chirps(2, 0.15, 2200.0, 1800.0, 0.06, 6000.0, 157); });
  add("call_cobra", [] { return hiss(); });
  add("call_dinosaur", [] { return roar(2.6, 48.0, 700.0, 158); });
  add("call_dilophosaurus", [] { return chirps(3, 0.4, 700.0, 450.0, 0.32, 3000.0, 159); });
  add("call_raptor", [] { return chirps(2, 0.35, 1400.0, 800.0, 0.3, 5000.0, 160); });
  add("call_parasaurolophus", [] {
    return voiced(
        2.4, [](double t) { return 110.0 * (1.0 + 0.02 * std::sin(kTau * 4.0 * t)); },
        [](double t) { return swell(t, 2.4, 0.4, 0.9); }, 500.0, 0.1f, 161);
  });
  add("attack_bark_loop", [] { return barkLoop(); });
  add("forest_ambience", [] { return forest(); });
  add("rain", [] { return rain(); });
  add("snow_wind", [] { return snowWind(); });
  add("ui_click", [] { return click(); });
  add("menu_music", [] { return menuMusic(); });
  // The three pitches stand close to 4:5:6, a major chord, so played in order they climb it.
  add("star_1", [] { return chime(1046.5); });
  add("star_2", [] { return chime(1318.5); });
  add("star_3", [] { return chime(1568.0); });
}

const SoundBank& SoundBank::get() {
  // Built on the first call, and once only even if several threads call together.
  static const SoundBank bank;
  return bank;
}

engine::AudioClipPtr SoundBank::clip(std::string_view name) const {
  auto it = clips_.find(name);
  // The lookup runs before the lock is taken, so no entries may be added once the constructor is
  // done.
  if (it != clips_.end()) {
    // Held while the clip is made, so two threads asking for it cannot both synthesise it. A
    // request for any other clip waits as well, even for one already made.
    const std::lock_guard lock(makeMutex_);
    Entry& entry = it->second;
    if (!entry.clip)
      entry.clip = engine::AudioClip::fromFloat(it->first, kSampleRate, entry.make());
    return entry.clip;
  }
  const std::lock_guard lock(reportedMutex);
  // insert() reports whether the name was new, so a sound requested every frame logs one warning.
  // The caller gets a null pointer each time.
  if (reportedMissing.insert(std::string(name)).second) {
    engine::Log::warning("no sound named '{}' in the sound bank", name);
  }
  return nullptr;
}

namespace {

// Which call each kind of animal on the roster makes.
const std::map<std::string, std::string, std::less<>>& animalCalls() {
  static const std::map<std::string, std::string, std::less<>> calls = {
      {"Lion", "call_lion"},
      {"Tiger", "call_tiger"},
      {"White Tiger", "call_tiger"},
      {"Cheetah", "call_cheetah"},
      {"Bear", "call_bear"},
      {"Wolf", "call_wolf"},
      {"Gorilla", "call_gorilla"},
      {"Rhinoceros", "call_rhino"},
      {"Elephant", "call_elephant"},
      {"Gazelle", "call_gazelle"},
      {"Zebra", "call_zebra"},
      {"Rabbit", "call_rabbit"},
      {"King Cobra", "call_cobra"},
      {"Dinosaur", "call_dinosaur"},
      {"Carnotaurus", "call_dinosaur"},
      {"Dilophosaurus", "call_dilophosaurus"},
      {"Raptor", "call_raptor"},
      {"Parasaurolophus", "call_parasaurolophus"},
  };
  return calls;
}

}  // namespace

bool SoundBank::knowsAnimal(std::string_view animalName) const {
  // Lets a caller tell a listed animal from one that animalCall() would answer with its fallback.
  return animalCalls().find(animalName) != animalCalls().end();
}

engine::AudioClipPtr SoundBank::animalCall(std::string_view animalName) const {
  const auto& calls = animalCalls();
  auto it = calls.find(animalName);
  // An animal not in the table gets the bear's call instead of null. Both branches become a
  // temporary string, which lives until clip() has returned.
  return clip(it == calls.end() ? "call_bear" : it->second);
}

std::vector<std::string> SoundBank::names() const {
  std::vector<std::string> names;
  // Lists every registered name, whether or not its clip has been made, and synthesises nothing.
  for (const auto& [name, entry] : clips_) names.push_back(name);
  return names;
}

}  // namespace game
