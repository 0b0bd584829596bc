/*
 * Each frame update measures the distance, steers the agent and, within reach, turns the animal
 * and gathers time until an attack is due. An attack silences the bark and schedules two delayed
 * calls on the attack collider; the closing one also restarts the bark. Once dead is set, the next
 * update that finds a player shuts the agent down and does nothing more.
 */
#include "wildlife/PrisonDogcontroller.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "core/time.h"

namespace game {

namespace {

constexpr float kTurnRate = 6.0f;
// The attack collider opens this long after the attack starts and closes a second later.
constexpr double kOpenAfter = 0.5;
constexpr double kCloseAfter = 1.5;
constexpr float kAttackVolume = 0.6f;

}  // namespace

void PrisonDogcontroller::onStart() {
  navAgent = getComponent<engine::NavMeshAgent>();
  audio = getComponent<engine::AudioSource>();
  animator = getComponent<engine::Animator>();
}

void PrisonDogcontroller::update() {
  Target = engine::Engine::current().findWithTag("Player");
  if (!Target) return;
  distance = glm::distance(Target->transform()->position(), transform()->position());

  engine::NavMeshAgent* agent = navAgent.get();
  if (dead) {
    if (agent && agent->enabled()) {
      agent->stop();
      agent->setEnabled(false);
    }
    return;
  }

  if (distance < max_followdistance) {
    if (agent && !agent->enabled()) agent->setEnabled(true);
    if (agent) {
      agent->setStoppingDistance(navstopdistance);
      agent->setDestination(Target->transform()->position());
      if (animator) {
        const float top = agent->speed();
        // The animator gets a fraction of top speed: 1.5 m/s out of 3 gives 0.5. A top speed of 0
        // yields 0 instead of a division by zero.
        animator->setFloat("speed", top > 0.0f ? glm::length(agent->velocity()) / top : 0.0f);
      }
    }
  }

  canPunch = agent && distance <= agent->stoppingDistance();
  if (!canPunch) {
    punch = false;
    return;
  }
  UpdateRotation();
  // With punchRate 1 and frames of 0.25 s, rate climbs from 0 to 1.25 in five frames, since
  // exactly 1.0 does not pass, and the sixth frame attacks.
  if (rate > punchRate) {
    rate = 0.0f;
    punch = true;
  } else {
    rate += engine::Time::deltaTime();
  }
  if (punch) attack();
}

void PrisonDogcontroller::attack() {
  punch = false;
  if (audio) {
    audio->setClip(nullptr);
    audio->setLoop(false);
    audio->stop();
  }
  if (animator) animator->setTrigger("Attack");
  invoke("re_offcollider", kCloseAfter, [this] { re_offcollider(); });
  invoke("re_oncollider", kOpenAfter, [this] { re_oncollider(); });
  if (audio && attacksound) audio->playOneShot(attacksound, kAttackVolume);
}

void PrisonDogcontroller::UpdateRotation() {
  if (!Target) return;
  engine::Transform* self = transform();
  const engine::vec3 to = Target->transform()->position() - self->position();
  // A player straight above or below gives no level direction to turn to, so the heading stays.
  if (to.x * to.x + to.z * to.z < 1e-8f) return;
  // Yaw is measured from +z towards +x: a player due +z gives 0 degrees, one due +x gives 90.
  const float wanted = glm::degrees(std::atan2(to.x, to.z));
  const engine::vec3 euler = self->eulerAngles();
  // At 60 frames per second this turns a tenth of the remaining angle per frame; the clamp keeps a
  // frame longer than 1/6 s from overshooting.
  const float t = std::clamp(kTurnRate * engine::Time::deltaTime(), 0.0f, 1.0f);
  self->setEulerAngles({euler.x, engine::lerpAngle(euler.y, wanted, t), euler.z});
}

void PrisonDogcontroller::re_oncollider() {
  if (enemycol) enemycol->setEnabled(true);
}

// The collider is closed before the audio check, so it closes even when there is no bark to
// restart.
void PrisonDogcontroller::re_offcollider() {
  if (enemycol) enemycol->setEnabled(false);
  // An animal shot dead lingers a moment, switched off: it barks no more.
  if (!audio || !audio->isActiveAndEnabled()) return;
  audio->setClip(barksound);
  audio->setLoop(true);
  audio->play();
}

}  // namespace game
