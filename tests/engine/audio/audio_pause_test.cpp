/*
 * Exercises the process-wide audio pause against sources driven by the fixture's engine. Voices
 * already sounding are held and later go on from the same place. Sounds asked for during the pause
 * wait with their source, reach the recorder in the first frame after the resume, and are dropped
 * if the source stops or goes first. A frame is 1/60 s and the clip lasts 1 s, so expected
 * positions follow from frame counts.
 */
#include "audio/audio.h"

#include <gtest/gtest.h>

#include "audio_fixture.h"

namespace engine {
namespace {

using testing::AudioTest;

TEST_F(AudioTest, TheGlobalPauseHoldsEveryVoiceWhereItIs) {
  AudioSource* source = makeSource();
  source->setClip(shot);
  source->play();
  source->playOneShot(shot);
  engine.runFrames(30);
  Audio::setPaused(true);
  engine.runFrame();
  for (const auto& [voice, live] : recorder->live()) EXPECT_TRUE(live.paused);
  engine.runFrames(120);
  // The 30 frames before the pause make 0.5 s; the 121 paused ones add nothing.
  EXPECT_NEAR(source->time(), 0.5, 1e-9) << "nothing advances while paused";
  EXPECT_EQ(source->oneShotCount(), 1u);
  Audio::setPaused(false);
  engine.runFrame();
  for (const auto& [voice, live] : recorder->live()) EXPECT_FALSE(live.paused);
  // The resume frame above has already advanced the held voice, so 1 + 29 frames use up the 30
  // that were left.
  engine.runFrames(29);
  EXPECT_FALSE(source->isPlaying()) << "the remaining half second has played";
  EXPECT_EQ(source->oneShotCount(), 0u);
}

TEST_F(AudioTest, AOneShotDuringThePauseWaitsAndPlaysInFullOnResume) {
  AudioSource* source = makeSource();
  Audio::setPaused(true);
  engine.runFrames(2);
  source->playOneShot(shot, 0.5f);
  EXPECT_TRUE(recorder->played().empty()) << "nothing sounds during the pause";
  EXPECT_EQ(source->oneShotCount(), 1u) << "but the one-shot waits";
  engine.runFrames(30);
  EXPECT_TRUE(recorder->played().empty());
  Audio::setPaused(false);
  engine.runFrame();
  ASSERT_EQ(recorder->played().size(), 1u);
  EXPECT_TRUE(recorder->played()[0].oneShot);
  EXPECT_FLOAT_EQ(recorder->played()[0].volume, 0.5f);
  // 2 + 30 paused frames and the resume frame make 33; the time of the request would have been
  // 2/60.
  EXPECT_NEAR(recorder->played()[0].time, 33.0 / 60.0, 1e-9) << "stamped when it started";
  // Unlike a held voice, a sound that starts in the resume frame is not advanced by it. It needs
  // 60 more frames: still there after 59, gone after the next.
  engine.runFrames(59);
  EXPECT_EQ(source->oneShotCount(), 1u) << "its whole second still plays";
  engine.runFrame();
  EXPECT_EQ(source->oneShotCount(), 0u);
}

TEST_F(AudioTest, AClipPlayedDuringThePauseCountsAsPlayingAndStartsOnResume) {
  AudioSource* source = makeSource();
  source->setClip(shot);
  Audio::setPaused(true);
  source->play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->voice(), 0u) << "no voice sounds yet";
  engine.runFrames(10);
  Audio::setPaused(false);
  engine.runFrame();
  EXPECT_NE(source->voice(), 0u);
  EXPECT_EQ(recorder->playCount("shot"), 1);
}

TEST_F(AudioTest, AWaitingSoundIsDroppedWhenItsSourceStopsOrGoes) {
  AudioSource* stopped = makeSource("stopped");
  AudioSource* destroyed = makeSource("destroyed");
  Audio::setPaused(true);
  stopped->playOneShot(shot);
  destroyed->playOneShot(shot);
  stopped->stop();
  engine.destroy(destroyed->gameObject());
  engine.runFrame();
  Audio::setPaused(false);
  engine.runFrames(2);
  EXPECT_TRUE(recorder->played().empty());
}

TEST_F(AudioTest, ASoundAskedForBetweenAPauseAndAResumeInOneFrameStartsThatFrame) {
  AudioSource* source = makeSource();
  Audio::setPaused(true);
  source->playOneShot(shot);
  Audio::setPaused(false);
  engine.runFrame();
  EXPECT_EQ(recorder->playCount("shot"), 1);
}

TEST_F(AudioTest, AClipAtAPointWaitsTooAndGoesWithItsObjectIfThePauseOutlastsIt) {
  Audio::setPaused(true);
  Ref<GameObject> object = AudioSource::playClipAtPoint(shot, vec3(0), 1.0f)->gameObject();
  engine.runFrames(200);  // game time runs on: the object's 3 s are up
  // 200 / 60 is about 3.3 s, so the object has gone while its clip was still waiting, and the Ref
  // reads false.
  EXPECT_FALSE(object);
  Audio::setPaused(false);
  engine.runFrame();
  EXPECT_TRUE(recorder->played().empty());
}

// The flag outlives any one engine, so a test that left it set would silence the next one. The
// fixture calls the same reset before and after each test.
TEST_F(AudioTest, ThePauseStartsClearInEveryFreshProcessState) {
  Audio::setPaused(true);
  StaticReset::resetAll();
  EXPECT_FALSE(Audio::paused());
}

}  // namespace
}  // namespace engine
