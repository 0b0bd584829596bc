#pragma once

#include <vector>

#include "content/GameData.h"
#include "core/engine.h"

namespace game {

// Class giving the animals of the roster their life on the hunting ground: every animal
// roams (a character controller sized for the kind and Enemy at the kind's pace), and the
// predators carry ChangeAi with an aggressive template of their own kind: the same model,
// hit zones, hit points and dead bodies, driven by a navigation agent, an animator (float
// "speed", trigger "Attack") and PrisonDogcontroller, with an attack collider carrying
// damageGiver at the jaws, the bark loop and the kind's call as the attack sound.
class WildlifeBuilder {
 public:
  WildlifeBuilder() = delete;

  // Reach of a charging animal's bite, and how far from the player it stands to bite.
  static constexpr float kBiteReach = 2.0f;

  // Gives the template `animal` (passive or aggressive) `hp` hit points, as its level asks.
  static void setHitPoints(engine::GameObject& animal, int hp);
  // Makes the passive template `animal` roam at `speed` metres per second.
  static void addRoaming(engine::GameObject& animal, const AnimalKind& kind, float speed);
  // The kind's inactive aggressive template under `parent`, charging at `speed` metres per
  // second at a hunter within `reach` metres.
  static engine::GameObject* buildAggressiveTemplate(
      engine::Engine& engine, const AnimalKind& kind, engine::Transform* parent,
      const std::vector<engine::GameObject*>& deadBodies, float speed, float reach);
  // Lets `animal` turn into a copy of `aggressive` when the player comes within `reach`
  // metres.
  static void addChangeAi(engine::GameObject& animal, engine::GameObject& aggressive, float reach);
};

}  // namespace game
