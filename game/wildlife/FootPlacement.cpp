#include "wildlife/FootPlacement.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "anim/animation_system.h"
#include "core/engine.h"
#include "core/statics.h"
#include "render/render_system.h"

namespace game {

namespace {

// Pulls an undetermined slope (feet side by side, a single foot) to level ground, in
// square metres; small beside the spread of a four-legged animal's feet.
constexpr float kLevelPull = 0.002f;
// Feet read beyond these are left out (no plan has more than four).
constexpr std::size_t kMostFeet = 8;

// The level's terrain, looked for once per level rather than once per animal that appears
// (a herd of thousands would each walk every object of the level); it empties itself when
// the level's terrain goes.
engine::Ref<engine::TerrainCollider>& levelTerrain() {
  static engine::Ref<engine::TerrainCollider> terrain;
  return terrain;
}
const engine::StaticReset reset{[] { levelTerrain() = {}; }};

}  // namespace

void FootPlacement::onStart() {
  if (terrain_) return;
  engine::Ref<engine::TerrainCollider>& shared = levelTerrain();
  if (!shared) shared = engine::Engine::current().findObjectOfType<engine::TerrainCollider>();
  terrain_ = shared;
}

bool FootPlacement::groundUnderFeet(float& height, float& riseX, float& riseZ) const {
  const engine::TerrainCollider* ground = terrain_.get();
  const engine::Transform* stance = Stance.get();
  const engine::Transform* model = stance ? stance->parent() : nullptr;
  if (!ground || !model || Feet.empty()) return false;
  // Ground heights relative to the model's origin, over the feet's rest places; a least
  // squares plane through them (centred on the feet, so the slopes come out alone).
  const float base = model->position().y;
  const std::size_t feet = std::min(Feet.size(), kMostFeet);
  std::array<float, kMostFeet> heights{};
  float meanX = 0.0f, meanZ = 0.0f, meanH = 0.0f;
  for (std::size_t i = 0; i < feet; ++i) {
    const engine::vec2 foot = Feet[i];
    const engine::vec3 at = model->transformPoint({foot.x, 0.0f, foot.y});
    heights[i] = ground->heightAt(at.x, at.z) - base;
    meanX += foot.x;
    meanZ += foot.y;
    meanH += heights[i];
  }
  const float count = float(feet);
  meanX /= count;
  meanZ /= count;
  meanH /= count;
  float xx = kLevelPull, zz = kLevelPull, xz = 0.0f, xh = 0.0f, zh = 0.0f;
  for (std::size_t i = 0; i < feet; ++i) {
    const float x = Feet[i].x - meanX;
    const float z = Feet[i].y - meanZ;
    const float h = heights[i] - meanH;
    xx += x * x;
    zz += z * z;
    xz += x * z;
    xh += x * h;
    zh += z * h;
  }
  const float det = xx * zz - xz * xz;
  riseX = (xh * zz - zh * xz) / det;
  riseZ = (zh * xx - xh * xz) / det;
  height = meanH - riseX * meanX - riseZ * meanZ;
  return true;
}

void FootPlacement::lateUpdate() {
  engine::Transform* stance = Stance.get();
  if (!stance) return;
  // The stance is level again after every frame, so a frame that is not drawn (a headless
  // run draws only the frames it pictures) needs none of this.
  const engine::RenderSystem* render = gameObject()->engine().system<engine::RenderSystem>();
  if (render && !render->drawsThisFrame()) return;
  float height = 0.0f, riseX = 0.0f, riseZ = 0.0f;
  if (!groundUnderFeet(height, riseX, riseZ)) return;
  // Only the picture stands on the slope: the stance is level again after drawing, so the
  // hit zones riding the bones stay where the clips put them.
  engine::AnimationSystem::of(gameObject()->engine()).holdUntilDrawn(*stance);
  // The turn that takes the model's up onto the plane's normal: a point (x, 0, z) of the
  // rest stance then lies on the plane. Steep ground is followed only up to the limit.
  engine::vec3 normal = glm::normalize(engine::vec3(-riseX, 1.0f, -riseZ));
  const float limit = glm::radians(std::clamp(MaxTiltDegrees, 0.0f, 89.0f));
  const float tilt = std::acos(std::clamp(normal.y, -1.0f, 1.0f));
  engine::quat turn(1.0f, 0.0f, 0.0f, 0.0f);
  if (tilt > 1e-5f) {
    const engine::vec3 axis = glm::normalize(glm::cross(engine::vec3(0.0f, 1.0f, 0.0f), normal));
    turn = glm::angleAxis(std::min(tilt, limit), axis);
  }
  const float shift = std::clamp(height, -MaxShift, MaxShift);
  stance->setLocalPosition(engine::vec3(0.0f, shift, 0.0f));
  stance->setLocalRotation(turn);
}

}  // namespace game
