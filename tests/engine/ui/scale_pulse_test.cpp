/*
 * Drives the pulse with a nearly stopped game clock to show that it follows real time, and checks
 * that it multiplies the object's own scale.
 */
#include "ui/scale_pulse.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

class ScalePulseTest : public UiFixture {};

TEST_F(ScalePulseTest, PulsesOnRealTimeAndPutsTheScaleBackWhenDisabled) {
  GameObject* object = box("last played", {0, 0, 10, 10});
  object->transform()->setLocalScale(vec3(2.0f));
  auto* pulse = object->addComponent<ScalePulse>();
  pulse->amount = 0.5f;
  pulse->period = 1.0f;
  Time::setTimeScale(0.001f);
  engine.runFrames(30);  // half a period of real time: the peak
  // The peak is 2 * (1 + 0.5) = 3; a quarter period later than the trough, the scale is halfway up
  // at 2.5.
  EXPECT_NEAR(object->transform()->localScale().x, 3.0f, 1e-3f);
  engine.runFrames(30);
  EXPECT_NEAR(object->transform()->localScale().x, 2.0f, 1e-3f);
  engine.runFrames(15);
  EXPECT_NEAR(object->transform()->localScale().x, 2.5f, 1e-3f);
  pulse->setEnabled(false);
  EXPECT_EQ(object->transform()->localScale(), vec3(2.0f));
}

}  // namespace
}  // namespace engine
