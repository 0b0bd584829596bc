/*
 * Turns the camera's view into one bullet's start point and heading, with random spread.
 */
#include "rifle/BulletLaunch.h"

#include "core/random.h"
#include "core/screen.h"
#include "render/camera.h"

namespace game {

engine::vec3 BulletLaunch::spawnPoint(const engine::Camera& camera) {
  const float x = float(engine::Screen::width() / 2);
  const float y = float(engine::Screen::height() / 2);
  return camera.screenToWorldPoint({x, y, 0.0f});
}

int BulletLaunch::drawSpread(int spread) {
  if (spread <= 0) return 0;
  // The upper bound is exclusive: spread 3 draws -3 to 2.
  return engine::Random::range(-spread, spread);
}

engine::vec3 BulletLaunch::direction(engine::vec3 forward, engine::vec2 offset, int spread) {
  const int rx = drawSpread(spread);
  const int ry = drawSpread(spread);
  const int rz = drawSpread(spread);
  // An offset.x of 10 with spread 3 moves x by 0.007 to 0.012 before normalising restores length
  // 1.
  const engine::vec3 nudge{(offset.x + float(rx)) * 0.001f, (offset.y + float(ry)) * 0.001f,
                           float(rz) * 0.001f};
  return glm::normalize(forward + nudge);
}

}  // namespace game
