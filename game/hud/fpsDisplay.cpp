#include "hud/fpsDisplay.h"

#include <cmath>

#include <fmt/format.h>

#include "core/screen.h"
#include "core/time.h"
#include "render/quality_settings.h"
#include "ui/overlay.h"

namespace game {

std::string fpsDisplay::readout(float frameSeconds) {
  // Halves round away from zero, as players read numbers; fmt alone would round to even.
  const double ms = std::round(double(frameSeconds) * 1000.0 * 10.0) / 10.0;
  // For 0.0167 s the quotient is 59.88, so 60 stands beside 16.7 ms.
  const double fps = std::round(1.0 / double(frameSeconds));
  return fmt::format("{:.1f} ms ({:.0f} fps)", ms, fps);
}

void fpsDisplay::update() {
  // From an average of 0.020, a frame of 0.010 moves it to 0.019, so a single slow frame barely
  // shows.
  deltaTime += (engine::Time::deltaTime() - deltaTime) * kSmoothing;
}

void fpsDisplay::onOverlay() {
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  const engine::Rect rect{0.0f, 0.0f, float(w), float(h * 2 / 100)};
  engine::LabelStyle style;
  style.alignment = engine::TextAlignment::UpperLeft;
  style.fontSize = h * 2 / 20;
  style.color = engine::vec4{1.0f, 1.0f, 1.0f, 1.0f};
  // The automatic render scale beside it: how much of the screen's pixels the picture has.
  engine::Overlay::label(rect,
                         fmt::format("{}, scale {:.0f}%", readout(deltaTime),
                                     double(engine::QualitySettings::renderScale()) * 100.0),
                         style);
}

}  // namespace game
