/*
 * Holds one process-wide set of sky, fog and ambient-light values, read and written by static
 * functions through look(). Nothing here draws or announces a change, so readers have to ask again
 * to see new values.
 */
#include "render/render_settings.h"

#include <algorithm>

#include "core/statics.h"

namespace engine {

namespace {

// These initialisers are the defaults both at first use and after reset(), so a new setting needs
// its default here alone.
struct SceneLook {
  std::shared_ptr<Material> skybox;
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStart = 0.0f;
  float fogEnd = 300.0f;
  Color ambient{0.21f, 0.23f, 0.26f, 1.0f};
};

SceneLook& look() {
  static SceneLook current;
  return current;
}

const StaticReset reset{[] { RenderSettings::reset(); }};

}  // namespace

// Refers to the stored pointer itself, which setSkybox and reset replace; copy it to keep the
// material alive.
const std::shared_ptr<Material>& RenderSettings::skybox() {
  return look().skybox;
}
void RenderSettings::setSkybox(std::shared_ptr<Material> material) {
  look().skybox = std::move(material);
}

bool RenderSettings::fog() {
  return look().fog;
}
void RenderSettings::setFog(bool enabled) {
  look().fog = enabled;
}
Color RenderSettings::fogColor() {
  return look().fogColor;
}
void RenderSettings::setFogColor(Color color) {
  look().fogColor = color;
}
FogMode RenderSettings::fogMode() {
  return look().fogMode;
}
void RenderSettings::setFogMode(FogMode mode) {
  look().fogMode = mode;
}
float RenderSettings::fogDensity() {
  return look().fogDensity;
}
void RenderSettings::setFogDensity(float density) {
  // A negative density is stored as 0.
  look().fogDensity = std::max(density, 0.0f);
}
float RenderSettings::fogStartDistance() {
  return look().fogStart;
}
// Not compared with the end distance, so the two can be set in either order.
void RenderSettings::setFogStartDistance(float metres) {
  look().fogStart = metres;
}
float RenderSettings::fogEndDistance() {
  return look().fogEnd;
}
void RenderSettings::setFogEndDistance(float metres) {
  look().fogEnd = metres;
}

Color RenderSettings::ambientLight() {
  return look().ambient;
}
void RenderSettings::setAmbientLight(Color color) {
  look().ambient = color;
}

void RenderSettings::reset() {
  look() = SceneLook();
}

}  // namespace engine
