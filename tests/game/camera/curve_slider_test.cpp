#include "camera/CurveSlider.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/engine.h"
#include "core/statics.h"
#include "ui/canvas.h"
#include "ui/image.h"
#include "ui/rect_transform.h"

namespace game {
namespace {

TEST(CurveSliderTest, ScopeValueFillsUpToHalfTheArcAndTurnsTheKnob) {
  engine::StaticReset::resetAll();
  engine::Engine engine;
  engine::GameObject* canvas = engine.createObject("Canvas");
  canvas->addComponent<engine::Canvas>();
  engine::GameObject* bar = engine.createObject("Bar", canvas->transform());
  bar->addComponent<engine::RectTransform>();
  auto* image = bar->addComponent<engine::Image>();
  engine::GameObject* knob = engine.createObject("Knob", canvas->transform());
  knob->addComponent<engine::RectTransform>();
  auto* gauge = engine.createObject("Gauge")->addComponent<CurveSlider>();
  gauge->_Bar = image;
  gauge->button = knob;

  struct Case {
    float scope;
    float fill;
    float knobZ;  // as read back, in [0, 360)
  };
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f}, {50.0f, 0.25f, 270.0f}, {100.0f, 0.5f, 180.0f}, {25.0f, 0.125f, 315.0f}};
  for (const Case& c : cases) {
    // The gauge redraws from its value every frame.
    gauge->_ScopeValue = c.scope;
    engine.runFrame();
    EXPECT_FLOAT_EQ(image->fillAmount(), c.fill) << c.scope;
    const float z = knob->transform()->localEulerAngles().z;
    EXPECT_NEAR(std::min(std::abs(z - c.knobZ), 360.0f - std::abs(z - c.knobZ)), 0.0f, 1e-2f)
        << c.scope;
  }

  // Called directly it shows the value it is given, until the next frame redraws.
  gauge->ZoomControl(100.0f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);

  // A gauge without its parts does nothing harmful.
  auto* bare = engine.createObject("Bare")->addComponent<CurveSlider>();
  bare->ZoomControl(40.0f);
  engine.runFrame();
}

}  // namespace
}  // namespace game
