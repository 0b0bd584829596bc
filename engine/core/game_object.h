#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/component.h"
#include "core/transform.h"

namespace engine {

class Engine;

// The component as a T, or nullptr: dynamic_cast<T*>, remembered. Where a cast finds the T
// part of an object (or that it has none) depends on the object's type alone, and a frame
// asks the same few types of the scene's thousands of components, so each thread keeps the
// answers for the types it met last.
template <class T>
T* componentAs(Component* component) {
  constexpr std::ptrdiff_t kNone = std::numeric_limits<std::ptrdiff_t>::min();
  struct Known {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = kNone;
  };
  static thread_local std::array<Known, 64> known{};
  if (!component) return nullptr;
  const std::type_info* type = &typeid(*component);
  Known& slot = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % known.size()];
  char* base = reinterpret_cast<char*>(component);
  if (slot.type != type) {
    T* cast = dynamic_cast<T*>(component);
    slot = {type, cast ? reinterpret_cast<char*>(cast) - base : kNone};
  }
  return slot.offset == kNone ? nullptr : reinterpret_cast<T*>(base + slot.offset);
}

// Class representing a scene object: a name, a tag, a layer, an active flag and a list of
// components, the first of which is always its Transform. Objects are made and destroyed
// through the Engine; everything else holds them by Ref.
class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  // Layer 0 to 31.
  int layer() const { return layer_; }
  void setLayer(int layer);

  // Its own active flag, and whether it and all its parents are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Kept when the scene changes (applies to a root object and all below it).
  bool persistent() const { return persistent_; }

  Transform* transform() const { return transform_; }
  Engine& engine() const { return *engine_; }

  // Adds a component; on an active object outside a scene build it is created and enabled
  // at once, otherwise when the object first becomes active (or the build ends).
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    attach(std::move(owned));
    return raw;
  }

  template <class T>
  T* getComponent() const {
    for (const auto& component : components_) {
      if (auto* match = componentAs<T>(component.get())) return match;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (auto* match = componentAs<T>(component.get())) found.push_back(match);
    }
    return found;
  }
  // This object first, then its children depth-first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  // This object first, then each parent up to the root.
  template <class T>
  T* getComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls onMessage of every component on this object.
  void sendMessage(std::string_view name, const MessageArg& arg = {});
  // Calls onMessage of every component on this object and on each of its parents.
  void sendMessageUpwards(std::string_view name, const MessageArg& arg = {});
  // Calls onMessage of every component on this object and all below it.
  void broadcastMessage(std::string_view name, const MessageArg& arg = {});

 private:
  friend class Engine;
  friend class Transform;
  GameObject(Engine& engine, std::string name);
  void attach(std::unique_ptr<Component> component);

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool persistent_ = false;
  bool destroying_ = false;
  std::size_t tableIndex_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = getComponent<T>()) return own;
  for (Transform* child : transform_->children()) {
    if (T* found = child->gameObject()->getComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy_) return found;
  for (T* own : getComponents<T>()) found.push_back(own);
  for (Transform* child : transform_->children()) {
    for (T* below : child->gameObject()->getComponentsInChildren<T>(includeInactive)) {
      found.push_back(below);
    }
  }
  return found;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (Transform* at = transform_; at; at = at->parent()) {
    if (T* found = at->gameObject()->getComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::getComponent() const {
  return gameObject_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return gameObject_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
  return gameObject_->getComponentInParent<T>();
}

}  // namespace engine
