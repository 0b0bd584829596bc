/*
 * Fills a controller's parameter and layer lists, and finds parameters by a linear search over
 * their names.
 */
#include "anim/animator_controller.h"

namespace engine {

void AnimatorController::addParameter(std::string name, ParameterType type, float defaultValue) {
  // Redefining a name overwrites its entry in place, so indices from parameterIndex() stay valid.
  for (Parameter& existing : parameters_) {
    if (existing.name == name) {
      existing.type = type;
      existing.defaultValue = defaultValue;
      return;
    }
  }
  parameters_.push_back({std::move(name), type, defaultValue});
}

AnimatorController::Layer& AnimatorController::addLayer(std::string name) {
  // The returned reference points into the vector; the next addLayer() may invalidate it.
  layers_.push_back({});
  layers_.back().name = std::move(name);
  return layers_.back();
}

int AnimatorController::parameterIndex(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return int(i);
  }
  return -1;
}

}  // namespace engine
