/*
 * Checks that DestroyObject slows the dying clip and removes its body about five seconds after the
 * first frame, with or without an animation component. Statics are reset before and after each
 * test, and a weak reference to the body shows when it is gone.
 */
#include "wildlife/DestroyObject.h"

#include <memory>

#include <gtest/gtest.h>

#include "anim/animation_clip.h"
#include "core/engine.h"
#include "core/statics.h"

namespace game {
namespace {

using engine::GameObject;

class DestroyObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::StaticReset::resetAll(); }
  void TearDown() override { engine::StaticReset::resetAll(); }
};

TEST_F(DestroyObjectTest, DyingClipPlaysAtTheSetSpeedAndTheBodyGoesAfterFiveSeconds) {
  engine::Engine engine;
  GameObject* body = engine.createObject("body");
  auto* clips = body->addComponent<engine::Animation>();
  clips->addClip(std::make_shared<engine::AnimationClip>("deer_died", 2.0f));
  clips->addClip(std::make_shared<engine::AnimationClip>("idle", 1.0f));
  auto* remover = body->addComponent<DestroyObject>();
  remover->animationSpeed = 0.4f;
  engine::Ref<GameObject> alive = body;

  engine.runFrame();
  EXPECT_EQ(remover->anim.get(), clips);
  // The speed is set on the one clip state, so "idle" on the same component must keep 1.0.
  EXPECT_FLOAT_EQ(clips->state("deer_died")->speed(), 0.4f);
  EXPECT_FLOAT_EQ(clips->state("idle")->speed(), 1.0f);
  engine.runFrames(292);  // 4.88 s since the first frame began
  EXPECT_TRUE(alive);
  // This makes 305 frames in all, or 5.08 s at 60 frames a second, just past the removal time.
  engine.runFrames(12);
  EXPECT_FALSE(alive);
}

TEST_F(DestroyObjectTest, BodyWithoutClipsIsStillRemoved) {
  engine::Engine engine;
  GameObject* body = engine.createObject("body");
  auto* remover = body->addComponent<DestroyObject>();
  engine::Ref<GameObject> alive = body;
  engine.runFrames(290);
  EXPECT_FALSE(remover->anim);
  EXPECT_TRUE(alive);
  engine.runFrames(15);
  EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace game
