/*
 * Plays voices through the OpenAL backend on the library's null device and checks what comes back
 * from it: the parameters and pause state of a voice, whether it sounds, and how many voices and
 * buffers exist. One backend is opened for the suite and shared by its tests, so counts are
 * compared with values taken inside the same test, not with fixed numbers. The last test stands
 * outside the fixture because the headless choice needs no device.
 */
#include "audio/detail/openal_backend.h"

#include <gtest/gtest.h>

#include "audio/clip_synth.h"
#include "audio/open_audio_backend.h"

namespace engine {
namespace {

// The real library on its null device: nothing is heard, but every call goes through.
class OpenAlBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Chosen before this process touches OpenAL, as the game does at start-up.
    shared_ = openAudioBackend(AudioOutput::NullDevice).release();
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  void SetUp() override {
    // The cast gives null when the shared backend is of another type; the fatal assertion then
    // keeps the test body from running with a null pointer.
    backend = dynamic_cast<OpenAlBackend*>(shared_);
    ASSERT_NE(backend, nullptr) << "OpenAL's null device did not open";
    ASSERT_EQ(backend->name().rfind("OpenAL on ", 0), 0u);
  }

  // Owned by the suite: released from its smart pointer at set-up and deleted at tear-down. The
  // fixture's `backend` is only a typed view of it.
  static AudioBackend* shared_;
  OpenAlBackend* backend = nullptr;
  AudioClipPtr tone = makeSine("tone", 2.0, 440.0f);
};

AudioBackend* OpenAlBackendTest::shared_ = nullptr;

TEST_F(OpenAlBackendTest, AVoiceSoundsWithItsGainPitchLoopAndPlace) {
  VoiceParams params;
  params.clip = tone;
  params.volume = 0.25f;
  params.pitch = 0.5f;
  params.loop = true;
  params.spatial = true;
  // The three coordinates differ and z is not zero, so a swapped axis or a sign flipped on one way
  // only would show in the value read back.
  params.position = vec3(3, 1, 20);
  const VoiceId voice = backend->start(params, 0.0);
  EXPECT_TRUE(backend->sounding(voice));
  const auto back = backend->readBack(voice);
  ASSERT_TRUE(back);
  EXPECT_FLOAT_EQ(back->params.volume, 0.25f);
  EXPECT_FLOAT_EQ(back->params.pitch, 0.5f);
  EXPECT_TRUE(back->params.loop);
  EXPECT_TRUE(back->params.spatial);
  EXPECT_EQ(back->params.position, vec3(3, 1, 20)) << "our +z forward survives the mirroring";
  backend->stop(voice);
}

TEST_F(OpenAlBackendTest, UpdatesPausesAndStopsReachTheLibrary) {
  VoiceParams params;
  params.clip = tone;
  const VoiceId voice = backend->start(params, 0.0);
  EXPECT_FALSE(backend->readBack(voice)->params.spatial);
  params.pitch = 2.0f;
  params.spatial = true;
  params.position = vec3(-1, 0, 0);
  backend->update(voice, params);
  EXPECT_FLOAT_EQ(backend->readBack(voice)->params.pitch, 2.0f);
  EXPECT_EQ(backend->readBack(voice)->params.position, vec3(-1, 0, 0));
  backend->setPaused(voice, true);
  EXPECT_TRUE(backend->readBack(voice)->paused);
  EXPECT_TRUE(backend->sounding(voice));
  backend->setPaused(voice, false);
  EXPECT_FALSE(backend->readBack(voice)->paused);
  // Taken while the voice still exists, so one stop must bring the count to exactly one less.
  const std::size_t before = backend->voiceCount();
  backend->stop(voice);
  EXPECT_FALSE(backend->sounding(voice));
  EXPECT_EQ(backend->voiceCount(), before - 1);
  backend->stop(voice);  // stopping twice is harmless
}

TEST_F(OpenAlBackendTest, AClipsUploadIsSharedAndFreedOnceTheClipIsGone) {
  VoiceParams params;
  params.clip = makeNoise("gone", 0.5);
  const VoiceId a = backend->start(params, 0.0);
  const std::size_t uploads = backend->bufferCount();
  const VoiceId b = backend->start(params, 0.0);
  EXPECT_EQ(backend->bufferCount(), uploads) << "two voices, one upload";
  backend->stop(a);
  backend->stop(b);
  // `params` holds the test's own last reference, so the clip can go only after this. The count
  // then loses one buffer and gains one, ending where it was.
  params.clip.reset();
  VoiceParams next;
  next.clip = makeSilence("next", 0.1);
  backend->stop(backend->start(next, 0.0));
  EXPECT_EQ(backend->bufferCount(), uploads) << "'gone' was freed, 'next' uploaded";
}

TEST_F(OpenAlBackendTest, SixteenBitAndEmptyClipsAreAccepted) {
  VoiceParams params;
  params.clip = AudioClip::fromInt16("pcm", 8000, std::vector<std::int16_t>(800, 1000));
  const VoiceId pcm = backend->start(params, 0.0);
  EXPECT_TRUE(backend->sounding(pcm));
  backend->stop(pcm);
  params.clip = AudioClip::fromFloat("empty", 8000, {});
  const VoiceId empty = backend->start(params, 0.0);
  // An empty clip still gets a usable, non-zero id.
  EXPECT_NE(empty, 0u);
  EXPECT_FALSE(backend->sounding(empty)) << "nothing to sound, and no error";
}

TEST(OpenAudioBackend, HeadlessAsksNothingOfTheLibrary) {
  auto backend = openAudioBackend(AudioOutput::Headless);
  EXPECT_EQ(backend->name(), "headless");
}

}  // namespace
}  // namespace engine
