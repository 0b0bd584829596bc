#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "core/component.h"
#include "render/color.h"
#include "render/material.h"

namespace engine {

// One live particle. Its position is in world space or in the emitter's space, as the
// system's simulation space says.
struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  Color color = colors::kWhite;
};

// A number of particles emitted at once, `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0.0f;
  int count = 0;
};

// Where particles live once emitted: moving with the emitter, or left in the world.
enum class SimulationSpace { Local, World };

// Class representing an emitter of small sprites (rain, muzzle glow, impact dust) and their
// simulation on the CPU: particles leave the emitter at a rate and in bursts, fly in a cone
// around its +z with gravity, change colour from start to end over their life and die at
// the end of it. A cycle lasts `duration` seconds and repeats when looping. The render
// system steps enabled systems once per frame and hands them to the drawing. An emitter
// that plays on awake starts whenever it is enabled; disabling one stops and clears it.
class ParticleSystem final : public Component {
  ENGINE_COMPONENT(ParticleSystem)
  ParticleSystem() = default;

  // Starts emitting from the start of a cycle; does nothing while already playing.
  // With children, the systems on objects below this one start too.
  void play(bool withChildren = true);
  // Stops emitting; live particles finish their lives unless `clear` removes them too.
  void stop(bool withChildren = true, bool clear = false);
  // Removes every live particle.
  void clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void emit(int count);
  // Advances the simulation by `seconds` (the render system does this every frame).
  void simulate(float seconds);
  // Keeps a step for later instead of simulating it now: the render system does this while
  // no frame is drawn, and catches every system up before it draws one. Only the last
  // `startLifetime` seconds of waiting steps are simulated then, since a particle born
  // earlier has died by the end; the older steps only move the emission cycle on, so a long
  // wait costs no more than a particle's lifetime of steps. Meanwhile the state below is
  // that of the last step simulated; play, stop, clear and emit catch up first.
  void defer(float seconds);
  void catchUp();
  // Lets a step go by unsimulated, for a run whose pictures nobody ever looks at: the live
  // particles are dropped and only the emission cycle moves on (a one-shot still ends), at
  // no cost however many particles it would have made.
  void pass(float seconds);

  // From play until stop, or until a non-looping cycle has ended and its last particle died.
  bool isPlaying() const { return playing_; }
  // Playing and still inside an emitting cycle.
  bool isEmitting() const { return emitting_; }
  // Playing or with live particles left.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  // Seconds into the current cycle.
  float cycleTime() const { return cycleTime_; }

  const std::vector<Particle>& particles() const { return particles_; }
  std::size_t particleCount() const { return particles_.size(); }
  // A particle's position in world space (metres).
  glm::vec3 worldPosition(const Particle& particle) const;

  // Configuration (the emitter's main, emission and shape settings).
  // Length of one cycle in seconds.
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  // Lifetime (s), speed (m/s) and size (m) of new particles.
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  // Colour of new particles, and the colour they reach at the end of their life.
  Color startColor = colors::kWhite;
  Color endColor = colors::kWhite;
  // Multiplies the world's gravity (9.81 m/s² down) acting on particles.
  float gravityModifier = 0.0f;
  // Particles per second while emitting.
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  // Half-angle in degrees of the emission cone about the emitter's +z (0 straight ahead,
  // 180 every direction), and radius in metres of the sphere new particles start in.
  float coneAngle = 25.0f;
  float shapeRadius = 0.0f;
  int maxParticles = 1000;
  // Above 0, particles are drawn as streaks along their motion, each as long as the way it
  // travels in this many seconds (rain); 0 draws them as round sprites.
  float streakSeconds = 0.0f;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  // Steps with real instead of scaled frame time (unaffected by slow motion).
  bool useUnscaledTime = false;
  // Seed of the emitter's own random sequence, so effects do not disturb the game's.
  std::uint32_t randomSeed = 1;
  std::shared_ptr<Material> material;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void spawn(int count);
  float nextRandom();
  // Moves the emission cycle on by `seconds` without simulating particles: every particle
  // alive now, and every one born in that time, would be dead by the end of the waiting
  // steps still to simulate.
  void skip(double seconds);
  std::vector<ParticleSystem*> family(bool withChildren);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  double emitDebt_ = 0.0;
  std::uint32_t rng_ = 0;
  // Deferred steps: those from `waitingFrom_` on wait to be simulated, the time before
  // them only to be skipped.
  std::vector<float> waiting_;
  std::size_t waitingFrom_ = 0;
  double waitingSeconds_ = 0.0;
  double skippedSeconds_ = 0.0;
};

}  // namespace engine
