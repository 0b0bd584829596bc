#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "ui/text.h"

namespace game {

// The kinds of objective a mission level can set.
enum class ObjectiveTypes { Secure = 0, Kill = 1, Rescue = 2 };

// One objective of a mission level.
struct Objective {
  ObjectiveTypes type = ObjectiveTypes::Secure;
};

// One mission level: its name and its objectives in order.
struct Level {
  std::string Name;
  std::vector<Objective> All;
};

// Class representing the objective tracker of a mission layout. Its job, as far as the kill
// path goes, is to show the player set chosen in the menu when it is created and to count
// the enemies killed against the current objective on its label ("2/5").
class ObjectiveHandler final : public engine::Behaviour {
  ENGINE_COMPONENT(ObjectiveHandler)

  // The live objective tracker; set when it is created.
  static inline engine::Ref<ObjectiveHandler> instance;

  // The mission levels and a copy taken when the tracker is created.
  std::vector<Level> AllObjectives;
  std::vector<Level> AllObjectivesTemp;
  // Index of the current Level (set by the scene builder), and of the current objective
  // inside it.
  std::int32_t currentLevel = 0;
  std::int32_t Progress = 0;
  // Enemies still to kill.
  std::int32_t Enemies = 0;
  std::int32_t KilledEnem = 0;
  std::int32_t TotalEnemies = 0;
  // Shows KilledEnem/TotalEnemies.
  engine::Ref<engine::Text> killedEnemies;
  // The two player sets; the preference "Selection" picks one.
  engine::Ref<engine::GameObject> players;
  engine::Ref<engine::GameObject> players1;

  // Counts one killed enemy against the current objective.
  void EnemyKilled();

 protected:
  void onCreate() override;

 private:
  // Shows a player set: active, its first child's body hidden, its third child off.
  static void showPlayerSet(engine::GameObject* set);
};

}  // namespace game
