#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "core/sequence.h"
#include "ui/button.h"
#include "ui/image.h"

namespace game {

// Class representing the level controller of the play scene. Its job is to build the level
// the scene builder names in `levelIndex` when the scene loads: read the level's animal count
// from the per-level table, switch on the level's layout, make the main camera render depth,
// and put the player at the level's start point. It also spawns
// the level's animals at random free spawn points when the play scene asks, and carries the
// thermal-vision state. Everyone else reaches it through `instance`.
class LevelsHandler final : public engine::Behaviour {
  ENGINE_COMPONENT(LevelsHandler)

  // The live level controller; set when it is created.
  static inline engine::Ref<LevelsHandler> instance;
  // Thermal vision is on; cleared before the controller's first frame.
  static inline bool isInfrared = false;

  // Holder of the 20 level layouts, child position = layout number; all start inactive.
  engine::Ref<engine::GameObject> AllLevels;
  // Holder of the player start points, child position = level index.
  engine::Ref<engine::GameObject> Player_Root;
  // The player rig placed at the start point.
  engine::Ref<engine::GameObject> player;
  // The level this scene plays, set by the scene builder; it may lie outside 0 to 39.
  std::int32_t levelIndex = 0;
  // Animals of each level index.
  std::vector<std::int32_t> TargetCount;
  // Holder of the animal spawn points.
  engine::Ref<engine::GameObject> Targets_Root;
  // Holder of the animal templates (see EnemyGenerator for which one a level uses).
  engine::Ref<engine::GameObject> TargetsObject;
  // Start point used by ActiveMainPlayer.
  std::int32_t PlayerPosNo = 0;

  // Thermal vision: the camera carrying the colour filter, the animal camera, the draining
  // bar, the remaining time (seconds), its full duration and the button that switched it on.
  engine::Ref<engine::GameObject> FPSCamera;
  engine::Ref<engine::GameObject> AnimalCamera;
  engine::Ref<engine::Image> infraimg;
  float infraTime = 5.0f;
  float TempinfraTime = 0.0f;
  engine::Ref<engine::Button> infra_btn;

  // The level's animal count, TargetCount at the current level index.
  std::int32_t Total_TargetCount = 0;
  // The start points and spawn points, in child order.
  std::vector<engine::Ref<engine::GameObject>> PlayerPostions;
  std::vector<engine::Ref<engine::GameObject>> RandomPostions;
  // One per spawn point: 1 taken, 0 free.
  std::vector<std::int32_t> isallocated;
  // The spawned animals, entry i = the i-th spawn.
  std::vector<engine::Ref<engine::GameObject>> Animals;
  // Every zone object tagged "Lungs", "Brain" and "Heart", refreshed after each spawn.
  std::vector<engine::Ref<engine::GameObject>> AnimalLungs;
  std::vector<engine::Ref<engine::GameObject>> AnimalBrain;
  std::vector<engine::Ref<engine::GameObject>> AnimalHeart;
  // The rig given to ActiveMainPlayer.
  engine::Ref<engine::GameObject> MainPlayer;

  // Draws a spawn point from 0 to count - 1; the engine's random generator when empty.
  // Tests hand in their own draws.
  std::function<std::int32_t(std::int32_t count)> spawnPointDraw;

  // Collects the start points and puts the player at the current level's one.
  void AssignedPlayer_RandomPostion(std::int32_t temp);
  // Collects the spawn points and marks them all free.
  void AssignedTarget_RandomPostion(std::int32_t temp);
  // Spawns the level's Total_TargetCount animals; stops early, with one log line, when no
  // free spawn point is left.
  void Target_Instantiater();
  // Spawns one animal at a random free spawn point into entry `animalCount` of Animals.
  void EnemyGenerator(std::int32_t animalCount);
  // Puts another rig at start point PlayerPosNo and activates it.
  void ActiveMainPlayer(engine::GameObject* player);
  // The thermal-vision button: locks it and switches thermal vision on for infraTime.
  void Infra_Active(engine::Button* btn);
  // Shows isInfrared: the colour filter on FPSCamera and the animal camera on or off.
  void Infrared();
  // Waits the full thermal duration of scaled time, then unlocks the thermal button.
  engine::Sequence wait_satandard();
  // The child of TargetsObject whose template a level index spawns (levels 3 and 4 take 0
  // and 1, levels 6 and 7 each other's); the scene builder puts the template there.
  static std::int32_t templateIndex(std::int32_t levelIndex);

 protected:
  void onCreate() override;
  void onStart() override;
  // The thermal-vision countdown.
  void update() override;

 private:
  // Whether any spawn point is still free.
  bool hasFreeSpawnPoint() const;
  // The position of a free spawn point by the draw-then-scan rule; one must exist.
  std::size_t chooseSpawnPoint();
};

}  // namespace game
