/*
 * Keeps the list of scenes and the requests to switch between them. Loading only records what is
 * wanted; the switch happens in endFrame, so a running frame does not lose its objects midway. An
 * asynchronous load is a counter that climbs each frame and then turns into an ordinary request.
 */
#include "core/scene_manager.h"

#include <algorithm>

#include "core/engine.h"
#include "core/log.h"

namespace engine {

namespace {
// nameOf returns a reference, so a bad index needs a string that outlives the call.
const std::string kNoScene;
// How far an asynchronous load gets per frame before it waits at 0.9 for activation.
constexpr float kLoadProgressPerFrame = 0.3f;
}  // namespace

int SceneManager::addScene(std::string name, SceneBuilder builder) {
  scenes_.push_back({std::move(name), std::move(builder)});
  return int(scenes_.size()) - 1;
}

int SceneManager::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].name == name) return int(i);
  }
  return -1;
}

const std::string& SceneManager::nameOf(int index) const {
  if (index < 0 || index >= sceneCount()) return kNoScene;
  return scenes_[std::size_t(index)].name;
}

bool SceneManager::load(int index) {
  if (index < 0 || index >= sceneCount()) {
    Log::error("scene index {} is not in the build list ({} scenes)", index, sceneCount());
    return false;
  }
  // A later load in the same frame overwrites this one.
  requested_ = index;
  return true;
}

bool SceneManager::load(std::string_view name) {
  const int index = indexOf(name);
  if (index < 0) {
    Log::error("scene '{}' is not in the build list", name);
    return false;
  }
  return load(index);
}

bool SceneManager::reloadActive() {
  if (active_ < 0) {
    Log::error("no active scene to reload");
    return false;
  }
  return load(activeName());
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(std::string_view name) {
  const int index = indexOf(name);
  if (index < 0) {
    Log::error("scene '{}' is not in the build list", name);
    return nullptr;
  }
  return loadAsync(index);
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(int index) {
  if (index < 0 || index >= sceneCount()) {
    Log::error("scene index {} is not in the build list ({} scenes)", index, sceneCount());
    return nullptr;
  }
  auto load = std::make_shared<AsyncLoad>();
  load->index_ = index;
  loads_.push_back(load);
  return load;
}

const std::string& SceneManager::activeName() const {
  return nameOf(active_);
}

void SceneManager::endFrame() {
  std::shared_ptr<AsyncLoad> activating;
  for (const auto& load : loads_) {
    load->progress_ = std::min(0.9f, load->progress_ + kLoadProgressPerFrame);
    // One load activates per frame, the earliest requested that is ready; others wait at 0.9.
    if (!activating && load->progress_ >= 0.9f && load->allowActivation) activating = load;
  }
  if (activating) {
    // Takes precedence over a plain load requested in the same frame.
    requested_ = activating->index_;
    std::erase(loads_, activating);
  }
  if (requested_ < 0) return;
  const int index = requested_;
  // Cleared before the change, so a load requested while the new scene is being built survives
  // until the next endFrame.
  requested_ = -1;
  change(index);
  if (activating) {
    // Reported only after the change, so whoever sees the load done finds the new scene in place.
    activating->progress_ = 1.0f;
    activating->done_ = true;
  }
}

void SceneManager::change(int index) {
  engine_.unloadScene();
  // Set between the two calls: code run during unloading still sees the old scene as active, and
  // the builder sees the new one.
  active_ = index;
  engine_.buildScene(index);
}

}  // namespace engine
