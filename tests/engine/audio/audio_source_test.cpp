/*
 * Drives an AudioSource through its public calls and checks the result on both sides: what the
 * source reports, and what the recording backend was told. played() keeps a record of each start,
 * while live() and find() show voices that still exist, so a test can tell a sound that ended from
 * one that never began. Play and stop calls show up in the recorder at once; endings, movement and
 * listener changes are checked after running frames. At 60 frames per second the 1 s clip makes
 * frame counts double as positions.
 */
#include "audio/audio_source.h"

#include <gtest/gtest.h>

#include "audio/audio_listener.h"
#include "audio_fixture.h"

namespace engine {
namespace {

using testing::AudioTest;
using testing::LogCapture;

TEST_F(AudioTest, PlayRecordsClipVolumePitchLoopAndTime) {
  engine.runFrames(3);
  AudioSource* source = makeSource();
  source->setClip(shot);
  source->setVolume(0.7f);
  source->setPitch(0.5f);
  source->setLoop(true);
  source->play();
  ASSERT_EQ(recorder->played().size(), 1u);
  const PlayedSound& sound = recorder->played()[0];
  EXPECT_EQ(sound.clip, "shot");
  EXPECT_FLOAT_EQ(sound.volume, 0.7f);
  EXPECT_FLOAT_EQ(sound.pitch, 0.5f);
  EXPECT_TRUE(sound.loop);
  EXPECT_FALSE(sound.oneShot);
  EXPECT_FALSE(sound.spatial);
  // Three frames ran before the play, so the stamp is 3/60 = 0.05 s of engine time.
  EXPECT_NEAR(sound.time, 3.0 / 60.0, 1e-9);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NE(recorder->find(source->voice()), nullptr);
}

// The frame count is 60 * 1 s / pitch: pitch 2 gives 30 and pitch 0.5 gives 120.
struct LengthCase {
  float pitch;
  int frames;  // 60 Hz frames until the 1 s clip has run out
};

class ClipLength : public AudioTest, public ::testing::WithParamInterface<LengthCase> {};

// Pins the end to one exact frame: the voice is live after frames - 1 and gone one frame later.
// The source must then report voice 0, its value for no voice, and the backend must have dropped
// its side too.
TEST_P(ClipLength, ANonLoopingClipEndsAfterItsLengthOverThePitch) {
  const LengthCase c = GetParam();
  AudioSource* source = makeSource();
  source->setClip(shot);
  source->setPitch(c.pitch);
  source->play();
  engine.runFrames(c.frames - 1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(recorder->live().size(), 1u);
  engine.runFrame();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(recorder->live().empty()) << "the backend was told to stop";
  EXPECT_EQ(source->voice(), 0u);
}

// These pitches all give whole frame counts (60 / 1.5 = 40), so the end falls on a frame boundary.
// A pitch that does not would need its count rounded up.
INSTANTIATE_TEST_SUITE_P(Pitches, ClipLength,
                         ::testing::Values(LengthCase{1.0f, 60}, LengthCase{2.0f, 30},
                                           LengthCase{0.5f, 120}, LengthCase{1.5f, 40}));

TEST_F(AudioTest, TheTimeScaleDoesNotSlowSound) {
  // At this scale 60 frames are just 0.1 s of game time, so a clip that followed game time would
  // still be playing at the last check.
  Time::setTimeScale(0.1f);
  AudioSource* source = makeSource();
  source->setClip(shot);
  source->play();
  engine.runFrames(59);
  EXPECT_TRUE(source->isPlaying());
  engine.runFrame();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ALoopingClipPlaysOnAndWrapsItsTime) {
  AudioSource* source = makeSource();
  source->setClip(shot);
  source->setLoop(true);
  source->play();
  engine.runFrames(150);
  EXPECT_TRUE(source->isPlaying());
  // 150 frames are 2.5 s: two whole passes and 0.5 s into the third.
  EXPECT_NEAR(source->time(), 0.5, 1e-6);
  // Clearing the loop keeps the wrapped position, so 0.5 s or 30 frames remain, not a full clip.
  source->setLoop(false);
  engine.runFrames(29);
  EXPECT_TRUE(source->isPlaying());
  engine.runFrame();
  EXPECT_FALSE(source->isPlaying()) << "with the loop off it ends at the clip's end";
}

TEST_F(AudioTest, AOneShotLaysOverTheClipWithTheSourcesPitchAndScaledVolume) {
  AudioSource* source = makeSource();
  source->setClip(makeSilence("bark", 1.0));
  source->setLoop(true);
  source->setVolume(0.5f);
  source->setPitch(2.0f);
  source->play();
  // The volume argument multiplies the source's own: 0.5 * 0.6 = 0.3. The pitch is taken over
  // unchanged, and the source's loop setting is not passed on.
  source->playOneShot(shot, 0.6f);
  ASSERT_EQ(recorder->played().size(), 2u);
  const PlayedSound& oneShot = recorder->played()[1];
  EXPECT_EQ(oneShot.clip, "shot");
  EXPECT_TRUE(oneShot.oneShot);
  EXPECT_FALSE(oneShot.loop);
  EXPECT_FLOAT_EQ(oneShot.volume, 0.3f);
  EXPECT_FLOAT_EQ(oneShot.pitch, 2.0f);
  EXPECT_EQ(source->oneShotCount(), 1u);
  engine.runFrames(30);  // 1 s at pitch 2
  EXPECT_EQ(source->oneShotCount(), 0u);
  EXPECT_TRUE(source->isPlaying()) << "the looping clip goes on";
}

// isPlaying() speaks for the source's main clip; one-shots are counted apart by oneShotCount().
TEST_F(AudioTest, AOneShotAloneDoesNotCountAsPlaying) {
  AudioSource* source = makeSource();
  source->playOneShot(shot);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(recorder->playCount("shot"), 1);
}

TEST_F(AudioTest, StopEndsTheClipAndEveryOneShot) {
  AudioSource* source = makeSource();
  source->setClip(shot);
  source->play();
  source->playOneShot(shot);
  source->playOneShot(shot);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->oneShotCount(), 0u);
  EXPECT_TRUE(recorder->live().empty());
  // One stop for the clip and one for each of the two one-shots.
  EXPECT_EQ(recorder->stopCount(), 3);
}

TEST_F(AudioTest, PauseHoldsTheSourceWhereItIs) {
  AudioSource* source = makeSource();
  source->setClip(shot);
  source->play();
  engine.runFrames(30);
  source->pause();
  // A paused source keeps its voice, so find() still returns an entry here. It also goes on
  // counting as playing, which is why isPlaying() alone cannot tell paused from sounding.
  EXPECT_TRUE(recorder->find(source->voice())->paused);
  engine.runFrames(120);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5, 1e-9);
  source->unPause();
  EXPECT_FALSE(recorder->find(source->voice())->paused);
  // 30 frames were played before the pause, so 29 leave the clip one frame short of its end.
  engine.runFrames(29);
  EXPECT_TRUE(source->isPlaying());
  engine.runFrame();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, SettingsReachThePlayingVoice) {
  AudioSource* source = makeSource();
  source->setClip(shot);
  source->play();
  source->setPitch(0.5f);
  source->setVolume(2.0f);
  // No frame has run since the setters, so they must pass their values to the voice themselves.
  const auto* live = recorder->find(source->voice());
  ASSERT_NE(live, nullptr);
  EXPECT_FLOAT_EQ(live->params.pitch, 0.5f);
  EXPECT_FLOAT_EQ(live->params.volume, 1.0f) << "volume is clamped to 1";
  // A negative pitch is clamped to 0. Length over pitch then has no finite value, so the clip must
  // neither advance nor end, even after 300 frames or 5 s.
  source->setPitch(-1.0f);
  EXPECT_EQ(source->pitch(), 0.0f);
  engine.runFrames(300);
  EXPECT_TRUE(source->isPlaying()) << "at pitch 0 the sound holds";
}

TEST_F(AudioTest, ASpatialVoiceFollowsItsObject) {
  AudioSource* source = makeSource();
  source->transform()->setPosition(vec3(1, 2, 3));
  source->setClip(shot);
  source->setSpatial(true);
  source->play();
  EXPECT_TRUE(recorder->played()[0].spatial);
  EXPECT_EQ(recorder->played()[0].position, vec3(1, 2, 3));
  source->transform()->setPosition(vec3(5, 0, 0));
  // The new position is looked up after a frame has run; moving the transform is not expected to
  // reach the voice by itself.
  engine.runFrame();
  EXPECT_EQ(recorder->find(source->voice())->params.position, vec3(5, 0, 0));
}

TEST_F(AudioTest, TheLatestEnabledListenerHears) {
  GameObject* camera = engine.createObject("camera");
  camera->transform()->setPosition(vec3(0, 1.7f, -4));
  camera->addComponent<AudioListener>();
  engine.runFrame();
  EXPECT_EQ(recorder->listenerPosition(), vec3(0, 1.7f, -4));
  GameObject* scope = engine.createObject("scope");
  scope->transform()->setPosition(vec3(9, 9, 9));
  scope->addComponent<AudioListener>();
  engine.runFrame();
  EXPECT_EQ(recorder->listenerPosition(), vec3(9, 9, 9));
  // The camera's listener was never disabled, so hearing falls back to it once the newer one goes
  // inactive.
  scope->setActive(false);
  engine.runFrame();
  EXPECT_EQ(recorder->listenerPosition(), vec3(0, 1.7f, -4));
}

TEST_F(AudioTest, ADisabledSourcePlaysNothingAndSaysSo) {
  LogCapture log;
  AudioSource* source = makeSource();
  source->setClip(shot);
  source->setEnabled(false);
  source->play();
  source->playOneShot(shot);
  EXPECT_TRUE(recorder->played().empty());
  // One line for play() and one for playOneShot().
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(AudioTest, DisablingASourceStopsItAndEnablingPlaysItOnAwake) {
  AudioSource* source = makeSource();
  source->setClip(shot);
  // makeSource() turned this off, and without it enabling the object again would start nothing.
  source->setPlayOnAwake(true);
  source->play();
  source->gameObject()->setActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(recorder->live().empty());
  source->gameObject()->setActive(true);
  EXPECT_TRUE(source->isPlaying());
  // The explicit play() and the start on enabling make two. The recorder counts starts, so the
  // stop in between does not lower it.
  EXPECT_EQ(recorder->playCount("shot"), 2);
}

TEST_F(AudioTest, PlayRestartsAPlayingClipAndANewClipStopsTheOld) {
  AudioSource* source = makeSource();
  source->setClip(shot);
  source->play();
  engine.runFrames(30);
  source->play();
  // A restart goes back to 0 and replaces the old voice instead of laying a second one over it,
  // hence the single live entry.
  EXPECT_EQ(source->time(), 0.0);
  EXPECT_EQ(recorder->live().size(), 1u);
  source->setClip(makeSilence("bark", 1.0));
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(recorder->live().empty());
}

TEST_F(AudioTest, PlayWithoutAClipIsSilentAndQuiet) {
  LogCapture log;
  AudioSource* source = makeSource();
  source->play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(recorder->played().empty());
  EXPECT_TRUE(log.lines.empty());
  // play() with no clip is an ordinary no-op, but a null one-shot logs, so the count goes from 0
  // to 1.
  source->playOneShot(nullptr);
  EXPECT_EQ(log.lines.size(), 1u) << "a one-shot asked for with no clip is a slip worth a line";
}

TEST_F(AudioTest, ClipAtPointPlaysPlacedAndItsObjectGoesAfterThreeSeconds) {
  AudioSource* source = AudioSource::playClipAtPoint(shot, vec3(10, 0, 50), 0.8f);
  Ref<GameObject> object = source->gameObject();
  ASSERT_EQ(recorder->played().size(), 1u);
  EXPECT_TRUE(recorder->played()[0].spatial);
  EXPECT_EQ(recorder->played()[0].position, vec3(10, 0, 50));
  EXPECT_FLOAT_EQ(recorder->played()[0].volume, 0.8f);
  // 178 frames are about 2.97 s and 181 about 3.02 s, so the two checks lie on either side of the
  // three-second limit.
  engine.runFrames(178);
  EXPECT_TRUE(object);
  engine.runFrames(3);
  EXPECT_FALSE(object);
  EXPECT_EQ(system->sourceCount(), 0u);
}

TEST_F(AudioTest, ClipAtPointLivesThreeSecondsOfScaledTime) {
  Time::setTimeScale(0.5f);
  Ref<GameObject> object = AudioSource::playClipAtPoint(shot, vec3(0), 1.0f)->gameObject();
  engine.runFrames(350);  // 5.8 s of real time, 2.9 s of game time
  EXPECT_TRUE(object);
  // 362 frames at half speed come to about 3.02 s of game time, just past the limit.
  engine.runFrames(12);
  EXPECT_FALSE(object);
}

TEST_F(AudioTest, ClipAtPointDuringASceneBuildPlaysWhenTheBuildEnds) {
  {
    // The inner block matters: closing it ends the build, and that is what lets the held-back
    // sound start without a frame being run.
    Engine::BuildScope scope(engine);
    AudioSource::playClipAtPoint(shot, vec3(1, 0, 0), 1.0f);
    EXPECT_TRUE(recorder->played().empty());
  }
  EXPECT_EQ(recorder->playCount("shot"), 1);
}

TEST_F(AudioTest, CopiesOfATemplateKeepTheSettingsAndPlayOnAwake) {
  GameObject* star = engine.createObject("star");
  // Keeps the template itself silent. Its copy comes out active and plays on awake, so the single
  // entry in played() belongs to the copy.
  star->setActive(false);
  auto* source = star->addComponent<AudioSource>();
  source->setClip(shot);
  source->setPitch(1.25f);
  source->setVolume(0.4f);
  GameObject* copy = engine.instantiate(*star);
  auto* copied = copy->getComponent<AudioSource>();
  EXPECT_TRUE(copied->isPlaying());
  ASSERT_EQ(recorder->played().size(), 1u);
  EXPECT_FLOAT_EQ(recorder->played()[0].pitch, 1.25f);
  EXPECT_FLOAT_EQ(recorder->played()[0].volume, 0.4f);
}

TEST_F(AudioTest, InstallingABackendDropsLiveVoicesAndUsesTheNewOne) {
  AudioSource* source = makeSource();
  source->setClip(shot);
  source->play();
  auto fresh = std::make_unique<HeadlessAudioBackend>();
  // The raw pointer has to be taken before the move, as the unique_ptr is empty afterwards.
  HeadlessAudioBackend* replacement = fresh.get();
  AudioSystem& same = AudioSystem::install(engine, std::move(fresh));
  // Installing swaps the backend inside the existing system, so pointers to the system stay good.
  // The recorder pointer belongs to the old backend, so the checks below use the replacement.
  EXPECT_EQ(&same, system);
  EXPECT_EQ(system->headless(), replacement);
  EXPECT_FALSE(source->isPlaying());
  source->play();
  EXPECT_EQ(replacement->playCount("shot"), 1);
}

}  // namespace
}  // namespace engine
