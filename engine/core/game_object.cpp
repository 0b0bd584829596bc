/*
 * Carries out the parts of a scene object that reach beyond its own fields. Activity changes and
 * new components are recorded here first and then handed to the engine, which runs the lifecycle.
 * Messages go straight to the components instead, with the upward and downward forms built on the
 * single-object send.
 */
#include "core/game_object.h"

#include "core/engine.h"
#include "core/log.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::warning("layer {} of '{}' is outside 0 to 31; keeping {}", layer, name_, layer_);
    return;
  }
  layer_ = layer;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine_->refreshActive(*this);
}

void GameObject::attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  // Owner and list entry are set before the engine is told, so lifecycle code started by
  // componentAttached can already find both.
  added.gameObject_ = this;
  components_.push_back(std::move(component));
  engine_->componentAttached(added);
}

void GameObject::sendMessage(std::string_view name, const MessageArg& arg) {
  // Index loop: a handler may add components to this object.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& component = *components_[i];
    if (!component.destroying_) component.onMessage(name, arg);
  }
}

void GameObject::sendMessageUpwards(std::string_view name, const MessageArg& arg) {
  for (Transform* at = transform_; at; at = at->parent()) at->gameObject()->sendMessage(name, arg);
}

void GameObject::broadcastMessage(std::string_view name, const MessageArg& arg) {
  sendMessage(name, arg);
  // A copy, so a handler that adds or moves children does not disturb this loop.
  const std::vector<Transform*> children = transform_->children();
  for (Transform* child : children) child->gameObject()->broadcastMessage(name, arg);
}

}  // namespace engine
