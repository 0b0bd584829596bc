/*
 * Checks the sound clips by their samples, without playing them. Most tests take the shared bank
 * from SoundBank::get(), ask it for clips by name and measure the float samples with peak() for
 * loudness and crossingsPerSecond() for pitch. The others check lookups: which names exist, what
 * an unknown name gives, and that repeated requests share one clip.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/GameData.h"
#include "content/SoundBank.h"
#include "core/log.h"

namespace game {
namespace {

// Loudest absolute sample in [from, to). The end is clamped to the clip, and an empty range gives
// 0.
float peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  float loudest = 0.0f;
  for (std::size_t i = from; i < std::min(to, samples.size()); ++i) {
    loudest = std::max(loudest, std::abs(samples[i]));
  }
  return loudest;
}

// Sign changes per second: a rough pitch for a clean tone.
double crossingsPerSecond(const std::vector<float>& samples, std::size_t length) {
  // A pure tone changes sign twice per cycle, so 440 Hz gives about 880. The count is divided by
  // `length`, not by the samples really read, so the clip must be at least that long for a true
  // rate.
  int crossings = 0;
  for (std::size_t i = 1; i < std::min(length, samples.size()); ++i) {
    if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++crossings;
  }
  return double(crossings) * SoundBank::kSampleRate / double(length);
}

TEST(SoundBankTest, HasEveryClipThePlaySceneAndMenusAskFor) {
  const SoundBank& bank = SoundBank::get();
  for (const char* name : {"rifle_shot", "bolt", "reload", "impact_body", "impact_ground",
                           "impact_wood", "attack_bark_loop", "forest_ambience", "rain",
                           "snow_wind", "ui_click", "star_1", "star_2", "star_3"}) {
    engine::AudioClipPtr clip = bank.clip(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->sampleRate(), SoundBank::kSampleRate) << name;
    // Seconds: anything shorter than 40 ms fails.
    EXPECT_GT(clip->length(), 0.04) << name;
  }
}

TEST(SoundBankTest, EveryClipIsAudibleFiniteAndBelowFullScale) {
  const SoundBank& bank = SoundBank::get();
  for (const std::string& name : bank.names()) {
    const std::vector<float>& samples = bank.clip(name)->floatSamples();
    ASSERT_FALSE(samples.empty()) << name;
    // Checked apart from the peak because comparisons with NaN are false, so std::max could pass
    // over a NaN sample unnoticed.
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) {
      return std::isfinite(s);
    })) << name;
    const float loudest = peak(samples, 0, samples.size());
    EXPECT_GT(loudest, 0.3f) << name;
    EXPECT_LE(loudest, 0.96f) << name;
  }
}

TEST(SoundBankTest, EveryAnimalOnTheRosterHasACall) {
  const SoundBank& bank = SoundBank::get();
  const GameData& data = GameData::get();
  ASSERT_FALSE(data.animals.empty());
  for (const AnimalKind& kind : data.animals) {
    EXPECT_TRUE(bank.knowsAnimal(kind.name)) << kind.name;
    EXPECT_NE(bank.animalCall(kind.name), nullptr) << kind.name;
  }
}

TEST(SoundBankTest, AnUnknownAnimalGrowlsAndAnUnknownClipIsEmpty) {
  // Silences the log while unknown names are looked up. The setting outlives this test, so it is
  // switched back at the end; the checks are EXPECT, which do not leave the test early and skip
  // that.
  engine::Log::setStderr(false);
  const SoundBank& bank = SoundBank::get();
  EXPECT_FALSE(bank.knowsAnimal("Unicorn"));
  EXPECT_NE(bank.animalCall("Unicorn"), nullptr);
  EXPECT_EQ(bank.clip("no such sound"), nullptr);
  engine::Log::setStderr(true);
}

TEST(SoundBankTest, LoopsJoinWithoutAClick) {
  const SoundBank& bank = SoundBank::get();
  for (const char* name : {"forest_ambience", "rain", "snow_wind", "attack_bark_loop"}) {
    const std::vector<float>& s = bank.clip(name)->floatSamples();
    // The step from the last sample back to the first is no bigger than the clip's usual
    // steps from one sample to the next.
    float biggest = 0.0f;
    // Starts at 1 so that each sample has a predecessor. The wrap from last to first is left out,
    // or the joint would be measured against itself.
    for (std::size_t i = 1; i < s.size(); ++i)
      biggest = std::max(biggest, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), biggest) << name;
  }
}

TEST(SoundBankTest, TheShotIsLoudAtOnceAndDiesAway) {
  const std::vector<float>& shot = SoundBank::get().clip("rifle_shot")->floatSamples();
  const auto rate = std::size_t(SoundBank::kSampleRate);
  // The first 20 ms must hold a strong peak, and the last 100 ms must be nearly silent.
  EXPECT_GT(peak(shot, 0, rate / 50), 0.6f);
  EXPECT_LT(peak(shot, shot.size() - rate / 10, shot.size()), 0.1f);
}

TEST(SoundBankTest, StarChimesRiseInPitch) {
  const SoundBank& bank = SoundBank::get();
  // A fifth of a second from the start of each chime, the same for all three so that their rates
  // compare.
  const auto window = std::size_t(SoundBank::kSampleRate / 5);
  const double first = crossingsPerSecond(bank.clip("star_1")->floatSamples(), window);
  const double second = crossingsPerSecond(bank.clip("star_2")->floatSamples(), window);
  const double third = crossingsPerSecond(bank.clip("star_3")->floatSamples(), window);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
}

// Clips are made when first asked for; everyone who asks again shares that one clip.
TEST(SoundBankTest, AClipIsMadeOnceAndSharedByEveryoneWhoAsks) {
  const SoundBank& bank = SoundBank::get();
  const engine::AudioClipPtr first = bank.clip("rain");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(bank.clip("rain"), first);
  // The same pointer, not just equal sound: an animal's call is also an ordinary clip under its
  // "call_" name.
  EXPECT_EQ(bank.animalCall("Lion"), bank.clip("call_lion"));
}

TEST(SoundBankTest, TheSameBankIsMadeOnEveryRun) {
  // A second bank of its own, compared sample by sample with exact equality, so any unseeded
  // randomness in making a clip fails here.
  const SoundBank other;
  const SoundBank& bank = SoundBank::get();
  ASSERT_EQ(other.names(), bank.names());
  for (const std::string& name : bank.names()) {
    EXPECT_EQ(other.clip(name)->floatSamples(), bank.clip(name)->floatSamples()) << name;
  }
}

}  // namespace
}  // namespace game
