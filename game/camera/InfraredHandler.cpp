#include "camera/InfraredHandler.h"

#include "core/engine.h"
#include "core/transform.h"
#include "level/LevelsHandler.h"
#include "render/skinned_mesh_renderer.h"

namespace game {

namespace {

// The animals switch back once this little thermal time is left.
constexpr float kSwitchBackWindow = 0.2f;
// After switching back, the animal waits this long (scaled seconds) before it can be
// switched again.
constexpr double kReadyDelay = 0.5;

}  // namespace

bool InfraredHandler::partShown(std::int32_t levelIndex, std::size_t part) {
  switch (levelIndex) {
    case 2:
    case 12:
      return part == 2;
    case 5:
    case 15:
      return part == 0;
    default:
      return true;
  }
}

void InfraredHandler::onStart() {
  isInfrared = false;
  levelsContollerObject = LevelsHandler::instance;
  showParts();
}

void InfraredHandler::update() {
  if (LevelsHandler::isInfrared && !isInfrared) {
    isInfrared = true;
    IsStandred = false;
    Infrared();
    return;
  }
  const LevelsHandler* levels = levelsContollerObject.get();
  if (levels && levels->infraTime < kSwitchBackWindow && LevelsHandler::isInfrared && !IsStandred) {
    IsStandred = true;
    StandredMaterialController();
  }
}

void InfraredHandler::Infrared() {
  if (InfraredMaterials) {
    // Remember what each part wore, unless it already wears the thermal look (a second
    // use after a long frame skipped the switch back).
    const bool alreadyThermal = !own_.empty();
    if (!alreadyThermal) {
      for (engine::Renderer* renderer : modelRenderers()) {
        own_.push_back({renderer, renderer->sharedMaterials()});
      }
    }
    for (const Worn& worn : own_) {
      if (!worn.renderer) continue;
      std::vector<std::shared_ptr<engine::Material>> thermal(
          std::max<std::size_t>(worn.materials.size(), 1), InfraredMaterials);
      worn.renderer->setSharedMaterials(std::move(thermal));
    }
  }
  showParts();
}

void InfraredHandler::StandredMaterialController() {
  if (own_.empty()) {
    // Never switched: the body takes its own material, as the scene gave it.
    if (StandredMaterial) {
      for (engine::Renderer* renderer : modelRenderers()) {
        renderer->setSharedMaterial(StandredMaterial);
      }
    }
  } else {
    for (Worn& worn : own_) {
      if (worn.renderer) worn.renderer->setSharedMaterials(worn.materials);
    }
    own_.clear();
  }
  startSequence(wait_satandard());
}

engine::Sequence InfraredHandler::wait_satandard() {
  co_await engine::waitSeconds(kReadyDelay);
  isInfrared = false;
  IsStandred = false;
}

void InfraredHandler::Camoff() {
  engine::Transform* root = transform();
  if (root->childCount() > 2) root->child(2)->gameObject()->setActive(false);
}

std::vector<engine::Renderer*> InfraredHandler::modelRenderers() const {
  std::vector<engine::Renderer*> found;
  engine::Transform* root = transform();
  if (root->childCount() == 0) return found;
  engine::GameObject* model = root->child(0)->gameObject();
  if (auto* skinned = model->getComponent<engine::SkinnedMeshRenderer>()) {
    found.push_back(skinned);
    return found;
  }
  for (engine::Renderer* renderer : model->getComponentsInChildren<engine::Renderer>(true)) {
    found.push_back(renderer);
  }
  return found;
}

void InfraredHandler::showParts() {
  // The level controller knows the level; without one every part shows.
  const std::int32_t level = levelsContollerObject ? levelsContollerObject->levelIndex : -1;
  for (std::size_t i = 0; i < InfraradParts.size(); ++i) {
    if (InfraradParts[i] && partShown(level, i)) InfraradParts[i]->setActive(true);
  }
}

}  // namespace game
