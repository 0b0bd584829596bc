/*
 * Fills a mission layout with animals in one pass at start, then waits for a single signal from
 * the GUI. onStart collects the spawn points first, because Target_Instantiater and EnemyGenerator
 * draw from RandomPostions and mark isallocated. AnimalIndex is the running position in
 * InstantiatedAnimals and moves on only after a successful spawn, so failed ones leave no gaps.
 * ActiveMainPlayer relies on the start points collected in the same onStart.
 */
#include "level/MissionHandler.h"

#include "camera/InfraredHandler.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/statics.h"
#include "core/transform.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "rifle/camera_script.h"

namespace game {

namespace {

const engine::StaticReset reset{[] { MissionHandler::inst = nullptr; }};

}  // namespace

void MissionHandler::onCreate() {
  inst = this;
  // A negative total is raised to 0 first, since casting it to std::size_t would ask for an
  // enormous list.
  InstantiatedAnimals.assign(std::size_t(std::max(Total_TargetCount, 0)), nullptr);
}

void MissionHandler::onStart() {
  AnimalIndex = 0;
  AssignedTarget_RandomPostion(0);
  AssignedPlayer_RandomPostion(0);
  Target_Instantiater();
  for (const auto& object : EnableObjects) {
    if (object) object->setActive(true);
  }
  // This pass runs second, so an object listed in both groups ends up inactive.
  for (const auto& object : DisableObjects) {
    if (object) object->setActive(false);
  }
  const InfraredHandler* skin = !TargetsObject.empty() && TargetsObject[0]
                                    ? TargetsObject[0]->getComponent<InfraredHandler>()
                                    : nullptr;
  if (skin) AnimalMaterial_1 = skin->StandredMaterial;
}

void MissionHandler::update() {
  if (!GamePlay_GUI_Handler::Camcheck) return;
  // The flag is static and shared with the GUI; clearing it makes the step run once per signal,
  // even when there is no third child to hide.
  GamePlay_GUI_Handler::Camcheck = false;
  engine::Transform* self = transform();
  if (self->childCount() > 2) self->child(2)->gameObject()->setActive(false);
}

void MissionHandler::AssignedTarget_RandomPostion(std::int32_t /*TempIndex*/) {
  RandomPostions = SpawnPoints::childrenOf(Targets_Root);
  isallocated.assign(RandomPostions.size(), 0);
}

void MissionHandler::AssignedPlayer_RandomPostion(std::int32_t /*TempIndex*/) {
  PlayerPostions = SpawnPoints::childrenOf(Player_Root);
}

void MissionHandler::Target_Instantiater() {
  // A total below 1 turns spawning off altogether; otherwise the numbers come from TargetCount
  // alone. Counts of {2, 0, 1} spawn templates 0, 0 and 2, in that order.
  if (Total_TargetCount < 1) return;
  for (std::size_t t = 0; t < TargetCount.size(); ++t) {
    for (std::int32_t copy = 0; copy < TargetCount[t]; ++copy) {
      if (!SpawnPoints::anyFree(RandomPostions, isallocated)) {
        engine::Log::warning("MissionHandler: no free spawn point left; spawned {} animals",
                             AnimalIndex);
        return;
      }
      EnemyGenerator(std::int32_t(t));
    }
  }
}

void MissionHandler::EnemyGenerator(std::int32_t TargetIndex) {
  if (TargetIndex < 0 || std::size_t(TargetIndex) >= TargetsObject.size() ||
      !TargetsObject[std::size_t(TargetIndex)]) {
    engine::Log::error("MissionHandler: no animal template {}", TargetIndex);
    return;
  }
  const std::optional<std::size_t> point =
      SpawnPoints::choose(RandomPostions, isallocated, spawnPointDraw);
  if (!point) {
    engine::Log::warning("MissionHandler: no free spawn point left for template {}", TargetIndex);
    return;
  }
  isallocated[*point] = 1;
  const engine::Transform* at = RandomPostions[*point]->transform();
  engine::GameObject* animal =
      engine::instantiate(*TargetsObject[std::size_t(TargetIndex)], at->position(), at->rotation());
  // More animals than the list has room for still take part; the list grows to hold them.
  if (std::size_t(AnimalIndex) >= InstantiatedAnimals.size()) {
    InstantiatedAnimals.resize(std::size_t(AnimalIndex) + 1);
  }
  InstantiatedAnimals[std::size_t(AnimalIndex)] = animal;
  // A point is handed out once per collection, so at most one animal is given to the camera here.
  // If none lands on point 0, the camera keeps its target.
  if (*point == 0 && CamControl) {
    // The follow camera shows the animal that has just landed on the first spawn point.
    if (auto* follow = CamControl->getComponent<camera_script>()) {
      follow->Target = animal;
      follow->following_camera = true;
    }
  }
  ++AnimalIndex;
}

void MissionHandler::ActiveMainPlayer(engine::GameObject* player) {
  MainPlayer = player;
  if (!player) return;
  // The clamp only makes the cast harmless: -1 becomes 0, and the sign test below still rejects it
  // instead of using start point 0.
  const std::size_t n = std::size_t(std::max(PlayerPosNo, 0));
  if (PlayerPosNo >= 0 && n < PlayerPostions.size() && PlayerPostions[n]) {
    const engine::Transform* at = PlayerPostions[n]->transform();
    player->transform()->setPositionAndRotation(at->position(), at->rotation());
  } else {
    engine::Log::error("MissionHandler: no player start point {}", PlayerPosNo);
  }
  player->setActive(true);
}

}  // namespace game
