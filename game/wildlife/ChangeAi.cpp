#include "wildlife/ChangeAi.h"

#include <algorithm>

#include "core/engine.h"
#include "wildlife/DamageManager.h"

namespace game {

engine::Transform* ChangeAi::findPlayer() {
  engine::GameObject* player = engine::Engine::current().findWithTag("Player");
  return player ? player->transform() : nullptr;
}

void ChangeAi::onStart() {
  navAgent = getComponent<engine::NavMeshAgent>();
  Target = findPlayer();
}

void ChangeAi::update() {
  Target = findPlayer();
  if (!Target) return;
  distance = glm::distance(Target->position(), transform()->position());
  // The comparison is strict: with the default reach, 25.0 m leaves the animal passive and 24.9 m
  // turns it.
  if (distance < max_followdistance) {
    if (navAgent && !navAgent->enabled()) navAgent->setEnabled(true);
    InstiateAggrasiveAnimal();
  }
}

void ChangeAi::InstiateAggrasiveAnimal() {
  // Once the swap is asked for, this animal is leaving: one copy only.
  setEnabled(false);
  if (AggrasiveModel) {
    engine::GameObject* charging =
        engine::instantiate(*AggrasiveModel, transform()->position(), transform()->rotation());
    // A wounded animal that turns on the hunter keeps its wounds.
    const auto* wounded = getComponent<DamageManager>();
    auto* health = charging ? charging->getComponent<DamageManager>() : nullptr;
    if (wounded && health) health->hp = std::min(health->hp, wounded->hp);
  }
  engine::destroy(gameObject());
}

}  // namespace game
