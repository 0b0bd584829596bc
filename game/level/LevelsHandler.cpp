/*
 * Sets up the level given by levelIndex, spawns its animals and times the infrared power. onCreate
 * reads the animal count and switches the layout on, then onStart collects the start points and
 * places the player, which ActiveMainPlayer relies on. AssignedTarget_RandomPostion has to collect
 * the spawn points before Target_Instantiater or EnemyGenerator uses them. Infra_Active starts the
 * power, update runs it down, and wait_satandard unlocks the button after a rest.
 */
#include "level/LevelsHandler.h"

#include <cstddef>

#include "core/engine.h"
#include "core/log.h"
#include "core/random.h"
#include "core/statics.h"
#include "core/time.h"
#include "level/SpawnPoints.h"
#include "render/camera.h"
#include "render/color_tint_filter.h"
#include "state/LevelIndex.h"

namespace game {

namespace {

const engine::StaticReset reset{[] {
  LevelsHandler::instance = nullptr;
  LevelsHandler::isInfrared = false;
}};

// The entry of a per-level table for `index`, or nullptr when the table has none.
template <class T>
const T* entryAt(const std::vector<T>& table, std::int32_t index) {
  // The negative test comes first, since the cast to size_t would turn -1 into a huge index.
  if (index < 0 || std::size_t(index) >= table.size()) return nullptr;
  return &table[std::size_t(index)];
}

void placeAt(engine::GameObject& object, const engine::GameObject& point) {
  const engine::Transform* at = point.transform();
  object.transform()->setPositionAndRotation(at->position(), at->rotation());
}

std::vector<engine::Ref<engine::GameObject>> taggedObjects(std::string_view tag) {
  std::vector<engine::Ref<engine::GameObject>> found;
  for (engine::GameObject* object : engine::Engine::current().findAllWithTag(tag)) {
    found.emplace_back(object);
  }
  return found;
}

}  // namespace

void LevelsHandler::onCreate() {
  // Keeps the full duration, because infraTime itself is counted down; it later serves as the
  // refill, the bar's scale and the rest time.
  TempinfraTime = infraTime;
  instance = this;

  const std::int32_t level = levelIndex;
  const std::int32_t* count = entryAt(TargetCount, level);
  // Without the level's row there is nothing sound to build; the scene stays as authored.
  if (!count) {
    engine::Log::error("LevelsHandler: no animal count for level index {}", level);
    return;
  }
  Total_TargetCount = *count;

  const std::optional<int> layout = LevelIndex::layout(level);
  if (!layout) return;
  if (AllLevels && std::size_t(*layout) < AllLevels->transform()->childCount()) {
    AllLevels->transform()->child(std::size_t(*layout))->gameObject()->setActive(true);
  } else {
    engine::Log::error("LevelsHandler: no layout {} for level index {}", *layout, level);
  }

  if (engine::Camera* camera = engine::Camera::main()) {
    camera->setDepthTextureMode(engine::DepthTextureMode::Depth);
  } else {
    engine::Log::info("no Camera Found");
  }
}

void LevelsHandler::onStart() {
  // The flag is static, so a power still running when an earlier scene ended would otherwise carry
  // over.
  isInfrared = false;
  AssignedPlayer_RandomPostion(0);
}

void LevelsHandler::AssignedPlayer_RandomPostion(std::int32_t /*temp*/) {
  PlayerPostions = SpawnPoints::childrenOf(Player_Root);
  const std::int32_t level = levelIndex;
  // Entry n of the list is the start point of level n, so the root needs one child for each level
  // in use.
  const engine::Ref<engine::GameObject>* start = entryAt(PlayerPostions, level);
  if (!start || !*start) {
    engine::Log::error("LevelsHandler: no player start point for level index {}", level);
    return;
  }
  if (player) placeAt(*player, **start);
}

void LevelsHandler::AssignedTarget_RandomPostion(std::int32_t /*temp*/) {
  RandomPostions = SpawnPoints::childrenOf(Targets_Root);
  // One flag per point at the same index, 0 for free and 1 for taken. Calling this again frees all
  // the points.
  isallocated.assign(RandomPostions.size(), 0);
}

void LevelsHandler::Target_Instantiater() {
  if (Total_TargetCount < 1) return;
  // Sized in advance so that entry i belongs to animal i even if the points run out: with 10
  // animals and 6 points, entries 6 to 9 stay null.
  Animals.assign(std::size_t(Total_TargetCount), nullptr);
  for (std::int32_t i = 0; i < Total_TargetCount; ++i) {
    if (!hasFreeSpawnPoint()) {
      engine::Log::warning("LevelsHandler: no free spawn point left; spawned {} of {} animals", i,
                           Total_TargetCount);
      return;
    }
    EnemyGenerator(i);
  }
}

void LevelsHandler::EnemyGenerator(std::int32_t animalCount) {
  // Every spawn takes its point for good, so the search needs one still free.
  if (!hasFreeSpawnPoint()) {
    engine::Log::warning("LevelsHandler: no free spawn point left for animal {}", animalCount);
    return;
  }
  const std::int32_t level = levelIndex;
  const std::int32_t k = templateIndex(level);
  const std::vector<engine::Ref<engine::GameObject>> templates =
      SpawnPoints::childrenOf(TargetsObject);
  const engine::Ref<engine::GameObject>* animal = entryAt(templates, k);
  if (!animal || !*animal) {
    engine::Log::error("LevelsHandler: no animal template {} for level index {}", k, level);
    return;
  }

  // The point is chosen only after the template is found, so a missing template uses up no point.
  const std::size_t point = chooseSpawnPoint();
  isallocated[point] = 1;
  const engine::Transform* at = RandomPostions[point]->transform();
  engine::GameObject* copy = engine::instantiate(**animal, at->position(), at->rotation());

  if (animalCount >= 0) {
    // An index past the end grows the list, while a negative one spawns the animal without
    // recording it.
    if (std::size_t(animalCount) >= Animals.size()) Animals.resize(std::size_t(animalCount) + 1);
    Animals[std::size_t(animalCount)] = copy;
  }
  // Rebuilt from the tags after each spawn instead of appended to, so parts found earlier are not
  // listed twice.
  AnimalLungs = taggedObjects("Lungs");
  AnimalBrain = taggedObjects("Brain");
  AnimalHeart = taggedObjects("Heart");
}

void LevelsHandler::ActiveMainPlayer(engine::GameObject* rig) {
  MainPlayer = rig;
  if (!rig) return;
  const engine::Ref<engine::GameObject>* start = entryAt(PlayerPostions, PlayerPosNo);
  if (start && *start) {
    placeAt(*rig, **start);
  } else {
    engine::Log::error("LevelsHandler: no player start point {}", PlayerPosNo);
  }
  rig->setActive(true);
}

void LevelsHandler::Infra_Active(engine::Button* btn) {
  infra_btn = btn;
  // Pressed while the power is off, the button locks until the power has run and rested.
  if (btn) btn->setInteractable(isInfrared);
  // Set after the button's line, which needs the old value, and before Infrared(), which copies
  // the new one to the filters and the camera.
  isInfrared = true;
  Infrared();
  if (infraimg) infraimg->setFillAmount(1.0f);
}

void LevelsHandler::Infrared() {
  if (FPSCamera) {
    for (auto* tint : FPSCamera->getComponents<engine::ColorTintFilter>()) {
      tint->setEnabled(isInfrared);
    }
  }
  if (AnimalCamera) {
    if (auto* camera = AnimalCamera->getComponent<engine::Camera>()) camera->setEnabled(isInfrared);
  }
}

void LevelsHandler::update() {
  if (!isInfrared) return;
  const float dt = engine::Time::deltaTime();
  infraTime -= dt;
  if (infraimg && TempinfraTime > 0.0f) {
    // Takes off the frame's share of the full time: with a duration of 10 s, a frame of 0.02 s
    // lowers the bar by 0.002. The test above keeps a zero duration out of the division.
    infraimg->setFillAmount(infraimg->fillAmount() - dt / TempinfraTime);
  }
  if (infraTime < 0.0f) {
    // Refilled here so that the next press starts with the full time.
    infraTime = TempinfraTime;
    isInfrared = false;
    // Has to follow the change of isInfrared, since it switches the filters and the camera to that
    // flag.
    Infrared();
    startSequence(wait_satandard());
  }
}

engine::Sequence LevelsHandler::wait_satandard() {
  // The rest is as long as the power: with 10 s, a button locked at the press opens again after
  // about 20 s of scaled time.
  co_await engine::waitSeconds(TempinfraTime);
  if (infra_btn) infra_btn->setInteractable(true);
}

bool LevelsHandler::hasFreeSpawnPoint() const {
  return SpawnPoints::anyFree(RandomPostions, isallocated);
}

std::size_t LevelsHandler::chooseSpawnPoint() {
  // Dereferences the choice without a test, so callers must check hasFreeSpawnPoint first, as
  // EnemyGenerator does.
  return *SpawnPoints::choose(RandomPostions, isallocated, spawnPointDraw);
}

std::int32_t LevelsHandler::templateIndex(std::int32_t levelIndex) {
  // Levels 3 and 4 reuse the templates of levels 0 and 1, and levels 6 and 7 swap theirs. Other
  // levels use the template at their own index, and entryAt in EnemyGenerator catches an index
  // without one.
  switch (levelIndex) {
    case 3:
      return 0;
    case 4:
      return 1;
    case 6:
      return 7;
    case 7:
      return 6;
    default:
      return levelIndex;
  }
}

}  // namespace game
