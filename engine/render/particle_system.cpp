/*
 * Moves particles and emits new ones, with the option of putting the work off. Time can be
 * simulated at once, kept as a list of steps to replay, or summed up as skipped time that only
 * moves the cycle on. Playing, stopping, clearing and emitting first settle the time put off, so
 * that it runs under the state it passed in. Emission follows a cycle with a steady rate and
 * bursts, and spawning stays within a particle cap.
 */
#include "render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "core/engine.h"
#include "core/game_object.h"
#include "render/quality_settings.h"
#include "render/render_system.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}  // namespace

std::vector<ParticleSystem*> ParticleSystem::family(bool withChildren) {
  if (!withChildren) return {this};
  return gameObject()->getComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::play(bool withChildren) {
  for (ParticleSystem* system : family(withChildren)) {
    system->catchUp();
    // A system still playing keeps its place in the cycle and its emission debt.
    if (system->playing_) continue;
    system->playing_ = true;
    system->emitting_ = true;
    system->cycleTime_ = 0.0f;
    system->emitDebt_ = 0.0;
  }
}

void ParticleSystem::stop(bool withChildren, bool clear) {
  for (ParticleSystem* system : family(withChildren)) {
    system->catchUp();
    system->playing_ = false;
    system->emitting_ = false;
    if (clear) system->particles_.clear();
  }
}

void ParticleSystem::clear(bool withChildren) {
  for (ParticleSystem* system : family(withChildren)) {
    system->catchUp();
    system->particles_.clear();
  }
}

void ParticleSystem::emit(int count) {
  catchUp();
  if (count > 0) spawn(count);
}

void ParticleSystem::defer(float seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(seconds > 0.0f)) return;
  // An idle system's step changes nothing worth keeping: take it now, at no cost.
  if (waiting_.empty() && !emitting_ && particles_.empty()) {
    simulate(seconds);
    return;
  }
  waiting_.push_back(seconds);
  waitingSeconds_ += seconds;
  const double horizon = std::max(startLifetime, 1e-4f);
  // Particles born in a step that ended a whole lifetime ago are dead by now, so that step need
  // not be replayed. With a lifetime of 1 s and steps of 0.4 s, the fourth step brings the total
  // to 1.6 s; 1.2 s remain without the first, which is skipped, while dropping the second would
  // leave only 0.8 s.
  while (waitingFrom_ < waiting_.size() && waitingSeconds_ - waiting_[waitingFrom_] >= horizon) {
    skippedSeconds_ += waiting_[waitingFrom_];
    waitingSeconds_ -= waiting_[waitingFrom_];
    ++waitingFrom_;
  }
  // The skipped front is dropped now and then, so the list stays about a lifetime long.
  if (waitingFrom_ > 64 && waitingFrom_ * 2 > waiting_.size()) {
    waiting_.erase(waiting_.begin(), waiting_.begin() + std::ptrdiff_t(waitingFrom_));
    waitingFrom_ = 0;
  }
}

void ParticleSystem::catchUp() {
  // Skipped time is older than the steps still waiting, so it goes first.
  if (skippedSeconds_ > 0.0) skip(skippedSeconds_);
  for (std::size_t i = waitingFrom_; i < waiting_.size(); ++i) simulate(waiting_[i]);
  waiting_.clear();
  waitingFrom_ = 0;
  waitingSeconds_ = 0.0;
  skippedSeconds_ = 0.0;
}

void ParticleSystem::pass(float seconds) {
  if (!(seconds > 0.0f)) return;
  // Steps kept for a drawn frame come first, so the cycle moves on in order.
  if (!waiting_.empty()) catchUp();
  skippedSeconds_ += seconds;
}

void ParticleSystem::skip(double seconds) {
  // Jumps over the time without emitting or firing bursts, so no particles remain afterwards.
  particles_.clear();
  if (!emitting_) {
    playing_ = false;
    return;
  }
  const double length = std::max(duration, 1e-3f);
  const double at = double(cycleTime_) + seconds;
  if (looping) {
    // With a length of 5 s, a cycle at 4 s that skips 13 s lands on 17 mod 5 = 2 s.
    cycleTime_ = float(std::fmod(at, length));
  } else if (at >= length) {
    emitting_ = false;
    cycleTime_ = float(length);
    playing_ = false;
  } else {
    cycleTime_ = float(at);
  }
}

float ParticleSystem::nextRandom() {
  // xorshift32: small, fast and the emitter's own, so effects never shift the game's draws.
  if (rng_ == 0) rng_ = randomSeed != 0 ? randomSeed : 0x9E3779B9u;
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return float(rng_ >> 8) / float(1u << 24);
}

void ParticleSystem::spawn(int count) {
  const int cap = std::min(maxParticles, QualitySettings::current().particleBudget);
  // The cap can drop below the number of live particles; room is then zero and nothing spawns.
  const int room = std::max(0, cap - int(particles_.size()));
  count = std::min(count, room);
  const Transform* emitter = transform();
  const bool world = simulationSpace == SimulationSpace::World;
  const float cosAngle = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
  for (int i = 0; i < count; ++i) {
    // A direction inside the cone: cos(theta) uniform between cos(angle) and 1.
    const float cosTheta = 1.0f - nextRandom() * (1.0f - cosAngle);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = nextRandom() * glm::two_pi<float>();
    const glm::vec3 direction(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    glm::vec3 offset(0.0f);
    if (shapeRadius > 0.0f) {
      // A point in the sphere: a direction and a radius growing with the cube root.
      const float z = nextRandom() * 2.0f - 1.0f;
      const float around = nextRandom() * glm::two_pi<float>();
      // Volume grows with the cube of the radius: a draw of 0.125 gives half the radius, which
      // encloses an eighth of the sphere.
      const float r = shapeRadius * std::cbrt(nextRandom());
      const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
      offset = r * glm::vec3(ring * std::cos(around), ring * std::sin(around), z);
    }
    Particle particle;
    particle.lifetime = std::max(startLifetime, 1e-4f);
    particle.size = startSize;
    particle.color = startColor;
    // In world space the emitter's transform is applied once, at birth, so later moves leave the
    // particle behind. Otherwise it stays in the emitter's space and follows it.
    if (world) {
      particle.position = emitter->transformPoint(offset);
      particle.velocity = emitter->rotation() * direction * startSpeed;
    } else {
      particle.position = offset;
      particle.velocity = direction * startSpeed;
    }
    particles_.push_back(particle);
  }
}

void ParticleSystem::simulate(float seconds) {
  if (!(seconds > 0.0f)) return;

  glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  if (simulationSpace == SimulationSpace::Local) {
    // The conjugate of a unit quaternion is its inverse, so gravity keeps pointing down in the
    // world however the emitter is turned.
    gravity = glm::conjugate(transform()->rotation()) * gravity;
  }
  // Existing particles move before new ones spawn, so a new particle ends the step at age zero.
  for (Particle& particle : particles_) {
    particle.age += seconds;
    particle.velocity += gravity * seconds;
    particle.position += particle.velocity * seconds;
    particle.color =
        glm::mix(startColor, endColor, std::min(particle.age / particle.lifetime, 1.0f));
  }
  const auto dead = [](const Particle& particle) { return particle.age >= particle.lifetime; };
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), dead), particles_.end());

  if (emitting_) {
    const float length = std::max(duration, 1e-3f);
    float remaining = seconds;
    // Walk the cycles this step covers, so bursts fire once per cycle even on long frames.
    while (remaining > 0.0f && emitting_) {
      const float start = cycleTime_;
      // With a length of 1 s and the cycle at 0.9 s, a step of 0.3 s is split into 0.1 s up to the
      // end and 0.2 s of the next cycle.
      const float step = std::min(remaining, length - start);
      const float end = start + step;
      // The debt carries fractions over between steps: at 10 per second and 0.016 s a step adds
      // 0.16, so the seventh step reaches 1.12, emits one particle and keeps 0.12.
      emitDebt_ += double(std::max(rateOverTime, 0.0f)) * double(step);
      int count = int(std::floor(emitDebt_));
      emitDebt_ -= count;
      for (const ParticleBurst& burst : bursts) {
        // The end is left out, so a burst on the border of two steps fires once, in the later one.
        if (burst.time >= start && burst.time < end) count += std::max(burst.count, 0);
      }
      if (count > 0) spawn(count);
      cycleTime_ = end;
      remaining -= step;
      if (cycleTime_ >= length) {
        if (looping) {
          cycleTime_ = 0.0f;
        } else {
          emitting_ = false;
          cycleTime_ = length;
        }
      }
    }
  }
  // A system whose emission has ended counts as playing until its last particle is gone.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

glm::vec3 ParticleSystem::worldPosition(const Particle& particle) const {
  if (simulationSpace == SimulationSpace::World) return particle.position;
  return transform()->transformPoint(particle.position);
}

void ParticleSystem::onEnable() {
  RenderSystem::of(gameObject()->engine()).add(this);
  // Starts this system alone, without its children.
  if (playOnAwake) play(false);
}

void ParticleSystem::onDisable() {
  // Settles the time put off and drops the particles, so enabling it again starts empty.
  stop(false, true);
  if (RenderSystem* system = gameObject()->engine().system<RenderSystem>()) system->remove(this);
}

}  // namespace engine
