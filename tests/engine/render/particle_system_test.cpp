/*
 * Drives ParticleSystem through a whole engine on the fixture's fixed 1/60 s clock and checks how
 * many particles live, where they are and whether the system still plays. Emitters come from
 * makeEmitter silent, get their public fields set, and are then advanced either by engine frames
 * through runSeconds or directly by simulate, which needs no frame. Particles added by emit exist
 * at once, so counts can be read before time moves. The last two tests make the render system draw
 * on demand, and there the counts depend on which frames are drawn and seen as well as on time.
 */
#include <gtest/gtest.h>

#include <utility>

#include "core/time.h"
#include "render/particle_system.h"
#include "render/quality_settings.h"
#include "render_fixture.h"

namespace engine {
namespace {

using testing::RenderTest;

class Particles : public RenderTest {
 protected:
  // An emitter that does nothing until a test configures it and calls play.
  ParticleSystem* makeEmitter(const std::string& name = "emitter", Transform* parent = nullptr) {
    // An emitter plays on awake by default, so playOnAwake is cleared while the build scope is
    // still open; tests rely on getting a system that is not playing.
    Engine::BuildScope scope(engine);
    auto* system = engine.createObject(name, parent)->addComponent<ParticleSystem>();
    system->playOnAwake = false;
    // With no steady rate, particles come only from bursts and emit, which lets tests compare
    // exact counts.
    system->rateOverTime = 0.0f;
    system->startLifetime = 1.0f;
    return system;
  }
  // Rounds to the nearest whole frame, so 1.1 s gives 66 frames even if the product lands just
  // below an integer.
  void runSeconds(double seconds) { engine.runFrames(int(std::lround(seconds * 60.0))); }
  // A looping shower of 120 a second and a one-shot burst of 24, neither playing yet.
  std::pair<ParticleSystem*, ParticleSystem*> makeRainAndFlash() {
    ParticleSystem* rain = makeEmitter("rain");
    rain->rateOverTime = 120.0f;
    rain->startLifetime = 0.5f;
    ParticleSystem* flash = makeEmitter("flash");
    flash->looping = false;
    flash->duration = 0.1f;
    // All 24 particles appear at time 0 and live 0.4 s, so they outlast the 0.1 s cycle that made
    // them.
    flash->bursts = {{0.0f, 24}};
    flash->startLifetime = 0.4f;
    return {rain, flash};
  }
};

TEST_F(Particles, PlayStopAndIsPlaying) {
  ParticleSystem* system = makeEmitter();
  struct Step {
    const char* action;
    bool playing;
    bool emitting;
  };
  // The rows run in order on one system, each continuing from the state the row before left.
  // "start" matches neither action, so it checks the state before any play.
  const Step steps[] = {
      {"start", false, false}, {"play", true, true}, {"play", true, true},
      {"stop", false, false},  {"play", true, true}, {"stop", false, false},
  };
  for (const Step& step : steps) {
    if (std::string(step.action) == "play") system->play();
    if (std::string(step.action) == "stop") system->stop();
    engine.runFrame();
    EXPECT_EQ(system->isPlaying(), step.playing) << step.action;
    EXPECT_EQ(system->isEmitting(), step.emitting) << step.action;
  }
}

TEST_F(Particles, PlayWhilePlayingDoesNotRestartTheCycle) {
  ParticleSystem* system = makeEmitter();
  system->play();
  runSeconds(0.5);
  system->play();
  // A restart by the second play would leave the cycle time near 0; the tolerance takes up the
  // rounding of 30 added frame steps.
  EXPECT_NEAR(system->cycleTime(), 0.5f, 1e-3f);
}

TEST_F(Particles, PlayOnAwakeStartsWhenEnabled) {
  GameObject* rain = engine.createObject("rain");
  // The object is inactive before the component is added, so the awake start has to wait for
  // setActive(true). No frame runs in between: playing begins inside that call.
  rain->setActive(false);
  auto* system = rain->addComponent<ParticleSystem>();
  EXPECT_FALSE(system->isPlaying());
  rain->setActive(true);
  EXPECT_TRUE(system->isPlaying());
}

TEST_F(Particles, EmitsAtItsRate) {
  ParticleSystem* system = makeEmitter();
  system->rateOverTime = 30.0f;
  // Lives far longer than the run, so nothing dies and the live count equals the number emitted:
  // 30 a second for 1 s, give or take one at the edges.
  system->startLifetime = 10.0f;
  system->play();
  runSeconds(1.0);
  EXPECT_NEAR(double(system->particleCount()), 30.0, 1.0);
}

TEST_F(Particles, BurstsFireOncePerCycle) {
  ParticleSystem* system = makeEmitter();
  system->duration = 1.0f;
  system->bursts = {{0.0f, 5}, {0.5f, 2}};
  system->startLifetime = 100.0f;
  system->play();
  // The system loops by default, so 2.25 s covers cycle starts at 0, 1 and 2 s (3 x 5) and
  // half-way bursts at 0.5 and 1.5 s (2 x 2), 19 in all. The extra quarter second keeps the end
  // away from any burst time.
  runSeconds(2.25);
  EXPECT_EQ(system->particleCount(), 3u * 5u + 2u * 2u);
}

TEST_F(Particles, ALongFrameStillFiresEveryBurstItCovers) {
  ParticleSystem* system = makeEmitter();
  system->duration = 0.1f;
  system->bursts = {{0.0f, 1}};
  system->startLifetime = 100.0f;
  system->play();
  // One step spans the cycles starting at 0, 0.1 and so on up to 0.9 s, so ten bursts are due.
  // Ending mid-cycle at 0.95 keeps rounding from adding or losing one.
  system->simulate(0.95f);
  EXPECT_EQ(system->particleCount(), 10u);
}

TEST_F(Particles, OneShotEndsAfterItsLastParticleDies) {
  ParticleSystem* system = makeEmitter("glow");
  system->looping = false;
  system->duration = 0.5f;
  system->bursts = {{0.0f, 4}};
  system->startLifetime = 1.0f;
  system->play();
  // At 0.75 s the 0.5 s cycle is over but the particles, born at 0 with 1 s to live, are not:
  // emitting has ended while playing has not. The next half second passes their death at 1 s.
  runSeconds(0.75);
  EXPECT_FALSE(system->isEmitting());
  EXPECT_TRUE(system->isPlaying());
  EXPECT_EQ(system->particleCount(), 4u);
  runSeconds(0.5);
  EXPECT_EQ(system->particleCount(), 0u);
  EXPECT_FALSE(system->isPlaying());
  EXPECT_FALSE(system->isAlive());
}

TEST_F(Particles, StoppedParticlesLiveOutTheirLivesUnlessCleared) {
  ParticleSystem* kept = makeEmitter("kept");
  ParticleSystem* cleared = makeEmitter("cleared");
  for (ParticleSystem* system : {kept, cleared}) {
    // Neither system was ever played: emit adds particles all the same.
    system->emit(6);
  }
  kept->stop();
  // The first argument takes the children along, the second removes the live particles; a plain
  // stop leaves them to age.
  cleared->stop(true, true);
  EXPECT_EQ(kept->particleCount(), 6u);
  EXPECT_TRUE(kept->isAlive());
  EXPECT_EQ(cleared->particleCount(), 0u);
  runSeconds(1.1);
  EXPECT_EQ(kept->particleCount(), 0u);
}

TEST_F(Particles, DisablingStopsAndClears) {
  ParticleSystem* system = makeEmitter();
  system->play();
  system->emit(3);
  // No frame follows, so both the stop and the clearing must happen within setActive itself.
  system->gameObject()->setActive(false);
  EXPECT_FALSE(system->isPlaying());
  EXPECT_EQ(system->particleCount(), 0u);
}

TEST_F(Particles, ChildrenPlayAndStopWithTheirParent) {
  ParticleSystem* parent = makeEmitter("fire");
  ParticleSystem* child = makeEmitter("smoke", parent->transform());
  parent->play();
  EXPECT_TRUE(child->isPlaying());
  parent->stop(false);
  EXPECT_TRUE(child->isPlaying());
  // Restarts the parent alone; the child is still playing from the first play, so the full stop
  // below is what ends it.
  parent->play(false);
  parent->stop();
  EXPECT_FALSE(child->isPlaying());
}

TEST_F(Particles, LiveParticlesAreCappedByTheSystemAndTheQualityBudget) {
  ParticleSystem* system = makeEmitter();
  system->maxParticles = 50;
  system->emit(80);
  EXPECT_EQ(system->particleCount(), 50u);
  // Emptied first, because live particles count against the cap and would leave less room for the
  // next emit.
  system->clear();
  QualitySettings::setQualityLevel(0);
  // The system's own cap is raised out of the way so that the quality budget decides; this works
  // as long as the budget at level 0 is 1000 or less.
  system->maxParticles = 1000;
  system->emit(1000);
  EXPECT_EQ(system->particleCount(), std::size_t(QualitySettings::current().particleBudget));
}

TEST_F(Particles, ParticlesFlyInTheConeAndFallWithGravity) {
  ParticleSystem* system = makeEmitter();
  // A 90 degree turn about y points the emitter's forward axis, +z, along world +x. World
  // simulation space keeps the velocities in world axes, so they can be compared with (1, 0, 0).
  system->transform()->setEulerAngles({0, 90, 0});
  system->simulationSpace = SimulationSpace::World;
  system->coneAngle = 10.0f;
  system->startSpeed = 10.0f;
  system->emit(20);
  for (const Particle& particle : system->particles()) {
    const glm::vec3 direction = glm::normalize(particle.velocity);
    // The dot product of two unit vectors is the cosine of the angle between them, so staying
    // within 10 degrees means at least about 0.985.
    EXPECT_GE(glm::dot(direction, glm::vec3(1, 0, 0)), std::cos(glm::radians(10.0f)) - 1e-5f);
  }
  system->gravityModifier = 1.0f;
  system->coneAngle = 0.0f;
  system->clear();
  system->emit(1);
  // With a zero cone the particle flies straight along +x: 10 x 0.5 = 5 units, while gravity
  // brings its vertical speed to -4.905.
  system->simulate(0.5f);
  const Particle& particle = system->particles().front();
  EXPECT_NEAR(particle.position.x, 5.0f, 1e-3f);
  EXPECT_NEAR(particle.velocity.y, -9.81f * 0.5f, 1e-3f);
  // The depth of the fall depends on how a step integrates, so only its sign is checked; a single
  // step that moved the particle before applying gravity would leave y at 0.
  EXPECT_LT(particle.position.y, 0.0f);
}

TEST_F(Particles, WorldSpaceParticlesStayBehindAMovingEmitter) {
  ParticleSystem* local = makeEmitter("local");
  ParticleSystem* world = makeEmitter("world");
  world->simulationSpace = SimulationSpace::World;
  for (ParticleSystem* system : {local, world}) {
    // Without speed a particle stays where it was born, so any change in its world position comes
    // from moving the emitter afterwards.
    system->startSpeed = 0.0f;
    system->emit(1);
    system->transform()->setPosition({0, 0, 50});
  }
  EXPECT_EQ(local->worldPosition(local->particles().front()), glm::vec3(0, 0, 50));
  EXPECT_EQ(world->worldPosition(world->particles().front()), glm::vec3(0, 0, 0));
}

TEST_F(Particles, ColourRunsFromStartToEndOverALife) {
  ParticleSystem* system = makeEmitter();
  system->startColor = colors::kWhite;
  system->endColor = colors::kClear;
  system->startLifetime = 2.0f;
  system->emit(1);
  // A quarter of the 2 s life has passed, so alpha has gone a quarter of the way from 1 to 0.
  system->simulate(0.5f);
  EXPECT_NEAR(system->particles().front().color.a, 0.75f, 1e-5f);
}

TEST_F(Particles, SlowMotionSlowsParticlesUnlessTheyUseRealTime) {
  ParticleSystem* scaled = makeEmitter("scaled");
  ParticleSystem* real = makeEmitter("real");
  real->useUnscaledTime = true;
  for (ParticleSystem* system : {scaled, real}) {
    system->startLifetime = 0.5f;
    system->emit(1);
  }
  Time::setTimeScale(0.01f);
  // At a scale of 0.01 the scaled system ages 0.01 s, far short of its 0.5 s life, while the
  // real-time one ages a full second and loses its particle.
  runSeconds(1.0);
  EXPECT_EQ(scaled->particleCount(), 1u);
  EXPECT_EQ(real->particleCount(), 0u);
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
  ParticleSystem* a = makeEmitter("a");
  ParticleSystem* b = makeEmitter("b");
  for (ParticleSystem* system : {a, b}) {
    // Set before the first emit, so both systems make the same draws in the same order and the
    // floats can be compared exactly.
    system->randomSeed = 42;
    system->shapeRadius = 1.0f;
    system->emit(5);
  }
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
  }
}

// While no frame is drawn, steps wait; the frame drawn next shows what an emitter stepped
// all along would show.
TEST_F(Particles, UndrawnFramesLeaveParticlesForTheNextDrawnFrameToCatchUpOn) {
  renderSystem().setDrawOnDemand(true);
  // A frame without a camera draws nothing, so the backend's particle count needs one.
  makeCamera("eye", {0, 0, -10});
  auto [rain, flash] = makeRainAndFlash();
  rain->play();
  runSeconds(5.0);
  // Nothing was simulated for the frames nobody saw: only a lifetime of steps waits.
  EXPECT_EQ(rain->particleCount(), 0u);
  flash->play();
  // 0.25 s lies past the flash's 0.1 s cycle but within its 0.4 s lives, so all 24 particles must
  // be there once the steps are caught up.
  runSeconds(0.25);
  renderSystem().drawNextFrame();
  engine.runFrame();
  EXPECT_NEAR(double(rain->particleCount()), 120.0 * 0.5, 2.0);
  EXPECT_EQ(flash->particleCount(), 24u);
  // The backend must count the particles after the catch-up, so waiting steps have to run before
  // the frame is handed over.
  EXPECT_EQ(lastFrame().particles, int(rain->particleCount() + flash->particleCount()));
  // A burst long over by the next drawn frame has ended as it would have.
  runSeconds(1.0);
  renderSystem().drawNextFrame();
  engine.runFrame();
  EXPECT_EQ(flash->particleCount(), 0u);
  EXPECT_FALSE(flash->isPlaying());
  EXPECT_TRUE(rain->isPlaying());
  // Drawing every frame again steps every frame.
  renderSystem().setDrawOnDemand(false);
  flash->play();
  engine.runFrame();
  EXPECT_EQ(flash->particleCount(), 24u);
}

TEST_F(Particles, UnseenPicturesHoldNoParticlesYetEffectsStillEndAndRestart) {
  renderSystem().setDrawOnDemand(true);
  renderSystem().setPicturesUnseen(true);
  makeCamera("eye", {0, 0, -10});
  auto [rain, flash] = makeRainAndFlash();
  rain->play();
  flash->play();
  // Stepped normally, the rain would hold about 30 particles by now and the flash all 24, so the
  // zeros below cannot come from particles dying.
  runSeconds(0.25);
  EXPECT_EQ(rain->particleCount(), 0u);
  EXPECT_EQ(flash->particleCount(), 0u);
  // A frame drawn for what reads its colours shows no particles either.
  renderSystem().drawNextFrame();
  engine.runFrame();
  EXPECT_EQ(lastFrame().particles, 0);
  // The one-shot's cycle ran out as it would have; the looping one plays on.
  runSeconds(1.0);
  EXPECT_FALSE(flash->isPlaying());
  EXPECT_TRUE(rain->isPlaying());
  // Played again, the one-shot starts a new cycle, its burst dropped like every particle.
  flash->play();
  EXPECT_TRUE(flash->isEmitting());
  engine.runFrame();
  EXPECT_EQ(flash->particleCount(), 0u);
  // Seen again, particles are stepped as before.
  renderSystem().setPicturesUnseen(false);
  renderSystem().setDrawOnDemand(false);
  // Only one frame of the flash's 0.1 s cycle has passed, and play on a playing system does not
  // restart it. Without this stop its burst, already dropped, would not fire again.
  flash->stop();
  flash->play();
  engine.runFrame();
  EXPECT_EQ(flash->particleCount(), 24u);
}

}  // namespace
}  // namespace engine
