/*
 * Builds one particle burst under an animal's root and hands that same object to each hit receiver
 * found below it, so the zones share a single flash. It is left inactive once configured.
 */
#include "content/HitFlash.h"

#include "actioncam/hit_receiver.h"
#include "level/particleoff.h"
#include "render/particle_system.h"
#include "state/Layers.h"

namespace game {

void HitFlash::attachTo(engine::Engine& engine, engine::GameObject& root) {
  engine::GameObject* flash = engine.createObject("HitFlash", root.transform());
  // On the effects layer, which the aim ray skips.
  flash->setLayer(Layers::kEffects);
  auto* burst = flash->addComponent<engine::ParticleSystem>();
  burst->looping = false;
  burst->duration = 0.1f;
  // With no steady rate, the 24 particles released at time 0 are the whole effect; they fade to
  // transparent over 0.4 seconds.
  burst->rateOverTime = 0.0f;
  burst->bursts = {{0.0f, 24}};
  burst->startLifetime = 0.4f;
  burst->startSpeed = 1.6f;
  burst->startSize = 0.05f;
  burst->startColor = {0.55f, 0.05f, 0.04f, 1.0f};
  burst->endColor = {0.3f, 0.02f, 0.02f, 0.0f};
  burst->coneAngle = 35.0f;
  burst->simulationSpace = engine::SimulationSpace::World;
  flash->addComponent<particleoff>();
  flash->setActive(false);
  for (engine::HitReceiver* zone : root.getComponentsInChildren<engine::HitReceiver>(true)) {
    zone->ParticleHit = flash;
  }
}

}  // namespace game
