#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "level/SpawnPoints.h"
#include "render/material.h"

namespace game {

// Class representing the animal spawner of a mission layout. Unlike the level controller it
// does not look at the level index: its own scene data lists animal templates with a count
// for each (a mixed herd). Before its first frame it spawns them all at random free spawn
// points, switches its two groups of objects on and off, and gives the follow camera the
// animal spawned on spawn point 0. Once the player has acknowledged the objective it hides
// its introduction (its third child).
class MissionHandler final : public engine::Behaviour {
  ENGINE_COMPONENT(MissionHandler)

  // The spawner created last.
  static inline engine::Ref<MissionHandler> inst;

  // Holders of the spawn points and of the player start points.
  engine::Ref<engine::GameObject> Targets_Root;
  engine::Ref<engine::GameObject> Player_Root;
  // The animal templates (entry 0 carries the InfraredHandler) and how many of each.
  std::vector<engine::Ref<engine::GameObject>> TargetsObject;
  std::vector<std::int32_t> TargetCount;
  // Room for the spawned animals; at least the sum of TargetCount.
  std::int32_t Total_TargetCount = 0;
  // Carries the follow camera (camera_script).
  engine::Ref<engine::GameObject> CamControl;
  // Activated, respectively deactivated, before the first frame.
  std::vector<engine::Ref<engine::GameObject>> EnableObjects;
  std::vector<engine::Ref<engine::GameObject>> DisableObjects;
  // Start point used by ActiveMainPlayer.
  std::int32_t PlayerPosNo = 0;

  std::vector<engine::Ref<engine::GameObject>> RandomPostions;
  std::vector<std::int32_t> isallocated;
  std::vector<engine::Ref<engine::GameObject>> PlayerPostions;
  // The spawned animals in spawn order; AnimalIndex of them so far.
  std::vector<engine::Ref<engine::GameObject>> InstantiatedAnimals;
  std::int32_t AnimalIndex = 0;
  engine::Ref<engine::GameObject> MainPlayer;
  // The standard material of template 0.
  std::shared_ptr<engine::Material> AnimalMaterial_1;

  // Draws a spawn point; the engine's random generator when empty. Tests hand in their own.
  SpawnPoints::Draw spawnPointDraw;

  // Collects the spawn points and marks them all free.
  void AssignedTarget_RandomPostion(std::int32_t TempIndex);
  // Collects the player start points; moves nothing.
  void AssignedPlayer_RandomPostion(std::int32_t TempIndex);
  // Spawns every template's count, template by template; stops with one log line when no
  // free spawn point is left.
  void Target_Instantiater();
  // Spawns one copy of template `TargetIndex` at a random free spawn point.
  void EnemyGenerator(std::int32_t TargetIndex);
  // Puts `player` at start point PlayerPosNo and activates it.
  void ActiveMainPlayer(engine::GameObject* player);

 protected:
  void onCreate() override;
  void onStart() override;
  void update() override;
};

}  // namespace game
