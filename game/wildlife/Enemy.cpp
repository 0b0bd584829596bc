#include "wildlife/Enemy.h"

#include <algorithm>

#include "anim/animation.h"
#include "core/random.h"
#include "core/time.h"
#include "physics/physics_world.h"

namespace game {

namespace {

// Goals are whole metres in [-200, 200) on both axes around the world origin.
constexpr int kGoalRange = 200;
constexpr int kThinkMin = 100;
constexpr int kThinkMax = 500;
constexpr float kTurnRate = 5.0f;
constexpr float kFade = 0.3f;
constexpr float kGravity = -90.0f;
constexpr float kProbeExtra = 0.1f;

// The rotation that looks along a level direction: a turn about the vertical from +z to it,
// the half-way quaternion (1 + cos, sin about y), normalised; straight behind, half a turn.
engine::quat facing(engine::vec3 level) {
  const float w = 1.0f + level.z;
  if (w * w + level.x * level.x < 1e-12f) return engine::quat(0.0f, 0.0f, 1.0f, 0.0f);
  return glm::normalize(engine::quat(w, 0.0f, level.x, 0.0f));
}

}  // namespace

void Enemy::onStart() {
  if (!Myself) Myself = transform();
  characterController = getComponent<engine::CharacterController>();
  // A move of nothing lets the controller find the ground it was put on, so an animal
  // spawned standing counts as grounded from its first decision on.
  if (characterController && characterController->world()) characterController->move({0, 0, 0});
  if (auto* animation = Myself->getComponent<engine::Animation>()) animation->playQueued(IdlePose);
}

void Enemy::decide() {
  const int x = engine::Random::range(-kGoalRange, kGoalRange);
  const int z = engine::Random::range(-kGoalRange, kGoalRange);
  targetPosition = engine::vec3(float(x), 0.0f, float(z));
  timethink = engine::Random::range(kThinkMin, kThinkMax);
  state = engine::Random::range(0, 2);
}

void Enemy::update() {
  if (timethink > 0) {
    --timethink;
  } else {
    decide();
  }
  isGrounded = GroundChecking();

  engine::Transform* self = transform();
  const float dt = engine::Time::deltaTime();
  const engine::vec3 position = self->position();
  targetPosition.y = position.y;

  const engine::vec3 toGoal = targetPosition - position;
  const float goalDistance = glm::length(toGoal);
  // Standing exactly on the goal gives no direction: keep the heading and the run.
  const engine::vec3 heading = goalDistance > 1e-6f ? toGoal / goalDistance : engine::vec3(0.0f);
  if (goalDistance > 1e-6f) {
    // The goal is level with the animal, so the heading is level too.
    const engine::quat wanted = facing(heading);
    self->setRotation(
        engine::lerpRotation(self->rotation(), wanted, std::clamp(kTurnRate * dt, 0.0f, 1.0f)));
  }

  engine::Animation* animation = clips();
  if (state == 0) {
    if (animation) animation->crossFade(RunPose, kFade);
    const float t = std::clamp(dt * Slip, 0.0f, 1.0f);
    moveDirection += (heading - moveDirection) * t;
  } else if (state == 1) {
    if (animation) animation->crossFade(IdlePose, kFade);
    moveDirection = engine::vec3(0.0f);
  }
  moveDirection.y = fallvelocity;

  if (engine::CharacterController* mover = characterController.get()) {
    mover->move(engine::vec3(moveDirection.x, fallvelocity, moveDirection.z) * Speed * dt);
  }
  if (!isGrounded) fallvelocity += GravityMult * kGravity * dt;
}

engine::Animation* Enemy::clips() {
  // Looked up again only when Myself changes: the animation belongs to the model.
  if (!(clipsOf_ == Myself)) {
    clipsOf_ = Myself;
    clips_ = Myself ? Myself->getComponent<engine::Animation>() : nullptr;
  }
  return clips_.get();
}

bool Enemy::GroundChecking() {
  // The controller is a collider of this object: standing on something settles it at once.
  engine::CharacterController* mover = characterController.get();
  if (mover && mover->world() && mover->isGrounded()) return true;
  const engine::Collider* collider = getComponent<engine::Collider>();
  if (!collider || !collider->world()) return false;
  const engine::vec3 from = collider->bounds().center();
  const float length = DistanceToGround + kProbeExtra;
  engine::PhysicsWorld& physics = *collider->world();
  const auto hit = physics.raycast(from, engine::vec3(0.0f, -1.0f, 0.0f), length);
  if (!hit) return false;
  // The animal's own parts under its middle are not ground.
  if (!hit->transform()->isChildOf(transform())) return true;
  for (const engine::RaycastHit& each :
       physics.raycastAll(from, engine::vec3(0.0f, -1.0f, 0.0f), length)) {
    if (!each.transform()->isChildOf(transform())) return true;
  }
  return false;
}

}  // namespace game
