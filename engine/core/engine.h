#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/clock.h"
#include "core/component.h"
#include "core/game_object.h"
#include "core/scene_manager.h"
#include "core/scheduler.h"
#include "core/system.h"
#include "core/time.h"

namespace engine {

// Class representing the running engine: it owns the scene objects, the clock, the
// scheduler, the scene list and the added systems, and runs frames. One exists at a time;
// components reach it through Engine::current().
class Engine {
 public:
  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<FixedClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* currentOrNull() { return current_; }

  // A new active object (a root, or a child of `parent` keeping local pose identity).
  GameObject* createObject(std::string name, Transform* parent = nullptr);
  // A copy of a template hierarchy, active, with references inside the template pointing
  // into the copy. Its components are created and enabled before this returns.
  GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* instantiate(const GameObject& original, vec3 position, quat rotation,
                          Transform* parent = nullptr);
  // Destroys at the end of this frame, or after `delay` seconds of scaled time.
  void destroy(GameObject* object, double delay = 0.0);
  void destroy(Component* component, double delay = 0.0);
  // Keeps a root object (and all below it) when the scene changes.
  void keepOnSceneChange(GameObject* object);

  // Lookups among active objects.
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  // Every live object, roots and children, in creation order.
  const std::vector<GameObject*>& objects() const { return objectList_; }

  // While a build scope is open, adding components and activating objects does not call
  // their lifecycle; closing the outermost scope creates and enables them in order.
  // Scene builders run inside one, so fields set after addComponent are seen by onCreate.
  class BuildScope {
   public:
    explicit BuildScope(Engine& engine);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& engine_;
  };

  // Runs one frame in the documented order.
  void runFrame();
  void runFrames(int count);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  Clock& clock() { return *clock_; }
  void setClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }

  Scheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return scenes_; }

  // Asks the main loop to stop after this frame.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  template <class T, class... Args>
  T& addSystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    systems_.push_back({std::type_index(typeid(T)), std::move(owned)});
    return ref;
  }
  // The added system of this type, or nullptr.
  template <class T>
  T* system() const {
    for (const auto& entry : systems_) {
      if (entry.type == std::type_index(typeid(T))) return static_cast<T*>(entry.system.get());
    }
    return nullptr;
  }

  // Number of behaviours stepped per frame (for tests and benchmarks).
  std::size_t behaviourCount() const { return behaviours_.size() + newBehaviours_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class SceneManager;

  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
  };

  GameObject* adopt(std::unique_ptr<GameObject> object);
  void componentAttached(Component& component);
  // Brings the lifecycle of everything below `root` in line with its active state.
  void refreshActive(GameObject& root);
  void refreshComponent(Component& component);
  void createPending();
  void runFixedSteps();
  void runStarts();
  void endOfFrame();
  // Ask memory early for what the frame's walks read of a behaviour: its flags; and for the
  // per-frame walk, in stages a few places apart (each stage reads what the one before
  // brought), its first lines, its object's record, its transform and its components.
  static void prefetchFlags(const Behaviour* behaviour);
  static void prefetchBehaviour(const Behaviour* behaviour);
  static void prefetchObject(const Behaviour* behaviour);
  static void prefetchTransform(const Behaviour* behaviour);
  static void prefetchComponents(const Behaviour* behaviour);
  void destroyNow(GameObject& object);
  void destroyComponentNow(Component& component);
  void unloadScene();
  void buildScene(int index);
  // Frees what was destroyed, once no list of this frame points at it any more.
  void releaseGraveyard();
  template <class Call>
  void forEachSystem(Call&& call);
  // Something a lookup by type sees changed: an object or component joined or left, or an
  // object's active state changed.
  void structureChanged() { ++structureVersion_; }

  static inline Engine* current_ = nullptr;

  std::unique_ptr<Clock> clock_;
  TimeState time_;
  Scheduler scheduler_;
  SceneManager scenes_{*this};
  std::vector<SystemEntry> systems_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> objectList_;
  // Lookups by type are remembered (by the type's tag, once for active objects only and once
  // for all) until the scene's structure changes: a frame of play asks the same few types of
  // thousands of props that neither come nor go.
  struct TypeQuery {
    std::uint64_t version = 0;
    std::vector<void*> found;
  };
  template <class T>
  static inline char typeTag = 0;
  std::uint64_t structureVersion_ = 1;
  mutable std::unordered_map<const void*, TypeQuery> typeQueries_[2];
  // Stepped behaviours in creation order; new ones join at the end of the frame.
  std::vector<Behaviour*> behaviours_;
  std::vector<Behaviour*> newBehaviours_;
  // The same, each list holding those whose class fills in that step.
  std::vector<Behaviour*> updaters_;
  std::vector<Behaviour*> fixedUpdaters_;
  std::vector<Behaviour*> lateUpdaters_;
  std::vector<Behaviour*> overlays_;
  // Lists a behaviour as stepped, in the lists of the steps it takes.
  void listBehaviour(Behaviour& behaviour);
  std::size_t unstarted_ = 0;
  std::vector<Component*> pendingCreate_;
  int buildDepth_ = 0;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  bool behavioursDirty_ = false;
  bool inFrame_ = false;
  bool quitRequested_ = false;
};

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
  for (GameObject* object : objectList_) {
    if (!includeInactive && !object->activeInHierarchy()) continue;
    if (T* found = object->getComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
  TypeQuery& query = typeQueries_[includeInactive ? 1 : 0][&typeTag<T>];
  if (query.version != structureVersion_) {
    query.found.clear();
    for (GameObject* object : objectList_) {
      if (!includeInactive && !object->activeInHierarchy()) continue;
      for (T* match : object->getComponents<T>()) {
        query.found.push_back(const_cast<void*>(static_cast<const void*>(match)));
      }
    }
    query.version = structureVersion_;
  }
  std::vector<T*> found;
  found.reserve(query.found.size());
  for (void* each : query.found) found.push_back(static_cast<T*>(each));
  return found;
}

// Shorthands for game code, all speaking for Engine::current().
inline void destroy(GameObject* object, double delay = 0.0) {
  Engine::current().destroy(object, delay);
}
inline void destroy(Component* component, double delay = 0.0) {
  Engine::current().destroy(component, delay);
}
inline GameObject* instantiate(const GameObject& original, vec3 position, quat rotation,
                               Transform* parent = nullptr) {
  return Engine::current().instantiate(original, position, rotation, parent);
}
inline GameObject* instantiate(const GameObject& original, Transform* parent = nullptr) {
  return Engine::current().instantiate(original, parent);
}

}  // namespace engine
