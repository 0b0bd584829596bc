#include "core/engine.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "core/log.h"

namespace engine {

namespace {

// Behaviours lie scattered in memory, so a walk over them waits on memory at every step:
// each walk asks early for the flags of the one a few places ahead.
constexpr std::size_t kPrefetchAhead = 8;
// The per-frame walk's stages: a behaviour's lines, then its object's, then its transform's
// and its list of components, then the first lines of each of its components.
constexpr std::size_t kBehaviourAhead = 16;
constexpr std::size_t kObjectAhead = 12;
constexpr std::size_t kTransformAhead = 8;
constexpr std::size_t kComponentsAhead = 4;
constexpr std::size_t kLine = 64;
// How much of a behaviour the per-frame walk asks for: its base and a few fields.
constexpr std::size_t kBehaviourSpan = 192;

}  // namespace

void Engine::prefetchFlags(const Behaviour* behaviour) {
  __builtin_prefetch(&behaviour->activeAndEnabled_);
  __builtin_prefetch(&behaviour->started_);
}

void Engine::prefetchBehaviour(const Behaviour* behaviour) {
  // A prefetch never faults: lines past a small behaviour's end cost a little bandwidth.
  const char* at = reinterpret_cast<const char*>(behaviour);
  for (std::size_t line = 0; line < kBehaviourSpan; line += kLine) __builtin_prefetch(at + line);
}

void Engine::prefetchObject(const Behaviour* behaviour) {
  if (const GameObject* object = behaviour->gameObject_) {
    __builtin_prefetch(&object->transform_);
    __builtin_prefetch(&object->components_);
  }
}

void Engine::prefetchTransform(const Behaviour* behaviour) {
  const GameObject* object = behaviour->gameObject_;
  if (!object) return;
  if (!object->components_.empty()) __builtin_prefetch(object->components_.data());
  if (!object->transform_) return;
  const char* at = reinterpret_cast<const char*>(object->transform_);
  for (std::size_t line = 0; line < sizeof(Transform); line += kLine) __builtin_prefetch(at + line);
  __builtin_prefetch(at + sizeof(Transform) - 1);
}

void Engine::prefetchComponents(const Behaviour* behaviour) {
  const GameObject* object = behaviour->gameObject_;
  if (!object) return;
  for (const auto& component : object->components_) {
    const char* at = reinterpret_cast<const char*>(component.get());
    __builtin_prefetch(at);
    __builtin_prefetch(at + kLine);
  }
}

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
  if (current_) throw std::logic_error("only one Engine may exist at a time");
  current_ = this;
}

Engine::~Engine() {
  // Tear down without lifecycle calls: components may not outlive the systems they use.
  systems_.clear();
  objects_.clear();
  current_ = nullptr;
}

Engine& Engine::current() {
  if (!current_) throw std::logic_error("no Engine is running");
  return *current_;
}

GameObject* Engine::createObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* object = adopt(std::move(owned));
  object->transform_ = object->addComponent<Transform>();
  if (parent) {
    object->transform_->setParent(parent, false);
  } else {
    refreshActive(*object);
  }
  return object;
}

GameObject* Engine::adopt(std::unique_ptr<GameObject> object) {
  GameObject* raw = object.get();
  raw->tableIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  objectList_.push_back(raw);
  structureChanged();
  return raw;
}

void Engine::componentAttached(Component& component) {
  structureChanged();
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
    // A class that did not work out its own steps (a copy of another's hook) takes them all.
    const BehaviourSteps steps = behaviour->behaviourSteps();
    behaviour->steps_ =
        steps.type && *steps.type == typeid(*behaviour) ? steps.steps : unsigned(kEveryStep);
    // Made during a frame: steps from the next frame. Made between frames: from the next too.
    if (inFrame_) {
      newBehaviours_.push_back(behaviour);
    } else {
      listBehaviour(*behaviour);
    }
    ++unstarted_;
  }
  refreshComponent(component);
}

void Engine::listBehaviour(Behaviour& behaviour) {
  behaviours_.push_back(&behaviour);
  if (behaviour.steps_ & kUpdateStep) updaters_.push_back(&behaviour);
  if (behaviour.steps_ & kFixedUpdateStep) fixedUpdaters_.push_back(&behaviour);
  if (behaviour.steps_ & kLateUpdateStep) lateUpdaters_.push_back(&behaviour);
  if (behaviour.steps_ & kOverlayStep) overlays_.push_back(&behaviour);
}

void Engine::refreshComponent(Component& component) {
  if (component.destroying_) return;
  GameObject& object = *component.gameObject_;
  if (object.activeInHierarchy_ && !component.created_) {
    if (buildDepth_ > 0) {
      if (!component.queuedForCreate_) {
        component.queuedForCreate_ = true;
        pendingCreate_.push_back(&component);
      }
      return;
    }
    component.created_ = true;
    component.onCreate();
  }
  if (!component.created_) return;
  const bool shouldRun = object.activeInHierarchy_ && component.enabled_;
  if (shouldRun == component.activeAndEnabled_) return;
  component.activeAndEnabled_ = shouldRun;
  if (shouldRun) {
    component.onEnable();
  } else {
    component.onDisable();
  }
}

void Engine::refreshActive(GameObject& root) {
  Transform* parent = root.transform_ ? root.transform_->parent() : nullptr;
  const bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : true;
  const bool active = root.activeSelf_ && parentActive && !root.destroying_;
  if (active != root.activeInHierarchy_) structureChanged();
  root.activeInHierarchy_ = active;
  // Index loops and a snapshot of the children: lifecycle calls may add to either.
  for (std::size_t i = 0; i < root.components_.size(); ++i) refreshComponent(*root.components_[i]);
  if (!root.transform_) return;
  const std::vector<Transform*> children = root.transform_->children();
  for (Transform* child : children) refreshActive(*child->gameObject());
}

Engine::BuildScope::BuildScope(Engine& engine) : engine_(engine) {
  ++engine_.buildDepth_;
}

Engine::BuildScope::~BuildScope() {
  if (--engine_.buildDepth_ == 0) engine_.createPending();
}

void Engine::createPending() {
  // Creation order: the order components were added (parents before children).
  for (std::size_t i = 0; i < pendingCreate_.size(); ++i) {
    Component* component = pendingCreate_[i];
    component->queuedForCreate_ = false;
    refreshComponent(*component);
  }
  pendingCreate_.clear();
}

GameObject* Engine::instantiate(const GameObject& original, Transform* parent) {
  const Transform& from = *original.transform_;
  return instantiate(original, from.localPosition(), from.localRotation(), parent);
}

GameObject* Engine::instantiate(const GameObject& original, vec3 position, quat rotation,
                                Transform* parent) {
  // Gather the template in pre-order and reserve an id for every copy first, so that
  // references between parts of the template can be remapped while components are copied.
  std::vector<const GameObject*> sources;
  std::vector<const GameObject*> pending{&original};
  while (!pending.empty()) {
    const GameObject* at = pending.back();
    pending.pop_back();
    sources.push_back(at);
    const auto& children = at->transform_->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      pending.push_back((*it)->gameObject());
    }
  }
  CloneRemap remap;
  std::vector<ObjectId> objectIds;
  std::vector<std::vector<ObjectId>> componentIds;
  for (const GameObject* source : sources) {
    objectIds.push_back(ObjectTable::reserve());
    remap.add(source->id(), objectIds.back());
    auto& ids = componentIds.emplace_back();
    for (const auto& component : source->components_) {
      ids.push_back(ObjectTable::reserve());
      remap.add(component->id(), ids.back());
    }
  }

  BuildScope scope(*this);
  std::vector<GameObject*> copies;
  {
    CloneRemap::Scope active(remap);
    for (std::size_t i = 0; i < sources.size(); ++i) {
      const GameObject& source = *sources[i];
      auto owned = std::unique_ptr<GameObject>(new GameObject(*this, source.name_));
      owned->takeId(objectIds[i]);
      owned->tag_ = source.tag_;
      owned->layer_ = source.layer_;
      owned->activeSelf_ = i == 0 ? true : source.activeSelf_;
      GameObject* copy = adopt(std::move(owned));
      copies.push_back(copy);
      for (std::size_t c = 0; c < source.components_.size(); ++c) {
        std::unique_ptr<Component> component = source.components_[c]->clone();
        component->takeId(componentIds[i][c]);
        if (c == 0) copy->transform_ = static_cast<Transform*>(component.get());
        copy->attach(std::move(component));
      }
    }
  }
  copies[0]->name_ += "(Clone)";
  // Rebuild the hierarchy among the copies: a source's parent precedes it in pre-order.
  for (std::size_t i = 1; i < sources.size(); ++i) {
    const Transform* sourceParent = sources[i]->transform_->parent();
    auto at = std::find_if(sources.begin(), sources.end(),
                           [&](const GameObject* s) { return s->transform_ == sourceParent; });
    Transform* copyParent = copies[std::size_t(at - sources.begin())]->transform_;
    copies[i]->transform_->parent_ = copyParent;
    copyParent->children_.push_back(copies[i]->transform_);
    copies[i]->transform_->markDirty();
  }
  GameObject* root = copies[0];
  if (parent) root->transform_->setParent(parent, false);
  root->transform_->setLocalPosition(position);
  root->transform_->setLocalRotation(rotation);
  if (parent) {
    // Position and rotation are world values when a parent is given too.
    root->transform_->setPosition(position);
    root->transform_->setRotation(rotation);
  }
  refreshActive(*root);
  return root;
}

void Engine::destroy(GameObject* object, double delay) {
  if (!object) return;
  if (delay > 0.0) {
    Ref<GameObject> target(object);
    object->transform_->invoke("engine.destroy", delay, [this, target] {
      if (target) destroy(target.get());
    });
    return;
  }
  destroyQueue_.push_back(Ref<GameObject>(object));
}

void Engine::destroy(Component* component, double delay) {
  if (!component) return;
  if (dynamic_cast<Transform*>(component)) {
    Log::warning("a Transform can't be destroyed on its own; destroy its object instead");
    return;
  }
  if (delay > 0.0) {
    Ref<Component> target(component);
    component->gameObject_->transform_->invoke("engine.destroy", delay, [this, target] {
      if (target) destroy(target.get());
    });
    return;
  }
  componentDestroyQueue_.push_back(Ref<Component>(component));
}

void Engine::keepOnSceneChange(GameObject* object) {
  if (!object) return;
  GameObject* root = object->transform_->root()->gameObject();
  root->persistent_ = true;
}

GameObject* Engine::find(std::string_view name) const {
  for (GameObject* object : objectList_) {
    if (object->activeInHierarchy_ && !object->destroying_ && object->name_ == name) return object;
  }
  return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  for (GameObject* object : objectList_) {
    if (object->activeInHierarchy_ && !object->destroying_ && object->tag_ == tag) return object;
  }
  return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (GameObject* object : objectList_) {
    if (object->activeInHierarchy_ && !object->destroying_ && object->tag_ == tag) {
      found.push_back(object);
    }
  }
  return found;
}

template <class Call>
void Engine::forEachSystem(Call&& call) {
  // By index: a hook may add a system (modules add theirs on first use), which joins at once.
  for (std::size_t i = 0; i < systems_.size(); ++i) call(*systems_[i].system);
}

void Engine::runFrames(int count) {
  for (int i = 0; i < count; ++i) runFrame();
}

void Engine::runFrame() {
  // The frame's clock: wall time capped, then scaled into game time.
  time_.realDelta = std::min(clock_->advance(), TimeState::kMaxFrameTime);
  time_.scaledDelta = time_.realDelta * time_.timeScale;
  time_.gameTime += time_.scaledDelta;
  time_.realTime += time_.realDelta;
  ++time_.frame;
  inFrame_ = true;

  // 1. Input events; widget callbacks run here.
  forEachSystem([&](EngineSystem& system) { system.processInput(); });

  // 2. Fixed steps: components, then physics and its trigger events, per step.
  runFixedSteps();

  // 3. Per-frame steps, the pending before-the-first-frame calls first. The walk stops at
  //    the behaviour that was last when it began; new ones join at the end of the frame.
  runStarts();
  for (std::size_t i = 0, n = updaters_.size(); i < n; ++i) {
    if (i + kBehaviourAhead < n) prefetchBehaviour(updaters_[i + kBehaviourAhead]);
    if (i + kObjectAhead < n) prefetchObject(updaters_[i + kObjectAhead]);
    if (i + kTransformAhead < n) prefetchTransform(updaters_[i + kTransformAhead]);
    if (i + kComponentsAhead < n) prefetchComponents(updaters_[i + kComponentsAhead]);
    Behaviour* behaviour = updaters_[i];
    if (behaviour->activeAndEnabled_ && behaviour->started_) behaviour->update();
  }

  // 4. Delayed calls, then timed sequences, that are due.
  scheduler_.runDue(time_);

  // 5. Animation, on scaled time.
  forEachSystem([&](EngineSystem& system) { system.animate(time_.scaledDelta); });

  // 6. After-all-per-frame steps.
  for (std::size_t i = 0, n = lateUpdaters_.size(); i < n; ++i) {
    if (i + kPrefetchAhead < n) prefetchFlags(lateUpdaters_[i + kPrefetchAhead]);
    Behaviour* behaviour = lateUpdaters_[i];
    if (behaviour->activeAndEnabled_ && behaviour->started_) behaviour->lateUpdate();
  }

  // 7. The overlay pass, then the systems draw.
  for (std::size_t i = 0, n = overlays_.size(); i < n; ++i) {
    if (i + kPrefetchAhead < n) prefetchFlags(overlays_[i + kPrefetchAhead]);
    Behaviour* behaviour = overlays_[i];
    if (behaviour->activeAndEnabled_ && behaviour->started_) behaviour->onOverlay();
  }
  forEachSystem([&](EngineSystem& system) { system.render(); });

  // 8. Destructions and scene changes asked for during the frame.
  endOfFrame();
}

void Engine::runFixedSteps() {
  time_.accumulator += time_.scaledDelta;
  // A relative tolerance keeps a step that equals the frame time (as float) from slipping.
  while (time_.accumulator >= time_.fixedDeltaTime * (1.0 - 1e-6)) {
    time_.inFixedStep = true;
    for (std::size_t i = 0, n = fixedUpdaters_.size(); i < n; ++i) {
      if (i + kPrefetchAhead < n) prefetchFlags(fixedUpdaters_[i + kPrefetchAhead]);
      Behaviour* behaviour = fixedUpdaters_[i];
      if (behaviour->activeAndEnabled_ && behaviour->started_) behaviour->fixedUpdate();
    }
    const double step = time_.fixedDeltaTime;
    forEachSystem([&](EngineSystem& system) { system.physicsStep(step); });
    time_.inFixedStep = false;
    time_.accumulator -= step;
  }
  if (time_.accumulator < 0.0) time_.accumulator = 0.0;
}

void Engine::runStarts() {
  if (unstarted_ == 0) return;
  for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i) {
    Behaviour* behaviour = behaviours_[i];
    if (behaviour->started_ || !behaviour->activeAndEnabled_) continue;
    behaviour->started_ = true;
    --unstarted_;
    behaviour->onStart();
  }
}

void Engine::endOfFrame() {
  // Destruction callbacks may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<GameObject>> objects = std::move(destroyQueue_);
    std::vector<Ref<Component>> components = std::move(componentDestroyQueue_);
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    for (const Ref<GameObject>& object : objects) {
      if (object) destroyNow(*object);
    }
    for (const Ref<Component>& component : components) {
      if (component) destroyComponentNow(*component);
    }
  }
  releaseGraveyard();
  scenes_.endFrame();
  // Behaviours made during this frame take part from the next frame on.
  for (Behaviour* behaviour : newBehaviours_) listBehaviour(*behaviour);
  newBehaviours_.clear();
  inFrame_ = false;
  forEachSystem([&](EngineSystem& system) { system.endFrame(); });
}

void Engine::destroyNow(GameObject& object) {
  if (object.destroying_) return;
  // Pre-order: mark, disable and destroy every component below, parents first.
  std::vector<GameObject*> doomed;
  std::vector<GameObject*> pending{&object};
  while (!pending.empty()) {
    GameObject* at = pending.back();
    pending.pop_back();
    if (at->destroying_) continue;
    doomed.push_back(at);
    const auto& children = at->transform_->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      pending.push_back((*it)->gameObject());
    }
  }
  for (GameObject* at : doomed) {
    at->destroying_ = true;
    for (std::size_t i = 0; i < at->components_.size(); ++i) {
      Component& component = *at->components_[i];
      if (component.activeAndEnabled_) {
        component.activeAndEnabled_ = false;
        component.onDisable();
      }
    }
  }
  structureChanged();
  for (GameObject* at : doomed) {
    at->activeInHierarchy_ = false;
    for (std::size_t i = 0; i < at->components_.size(); ++i) {
      Component& component = *at->components_[i];
      component.destroying_ = true;
      if (component.created_) component.onDestroy();
      scheduler_.dropOwner(component);
    }
  }
  // Free children before parents so every transform detaches from a live parent.
  object.transform_->detachFromParent();
  // The lists lose all of them in one pass each, in their order: a scene's worth of objects
  // goes at once on a scene change.
  std::vector<const GameObject*> sorted(doomed.begin(), doomed.end());
  std::sort(sorted.begin(), sorted.end());
  const auto isDoomed = [&sorted](const GameObject* at) {
    return std::binary_search(sorted.begin(), sorted.end(), at);
  };
  std::erase_if(objectList_, isDoomed);
  std::erase_if(newBehaviours_, [&](const Behaviour* b) { return isDoomed(b->gameObject_); });
  behavioursDirty_ = true;
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
    GameObject* at = *it;
    for (const auto& component : at->components_) {
      if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
        if (!behaviour->started_) --unstarted_;
      }
    }
    const std::size_t slot = at->tableIndex_;
    objects_[slot].swap(objects_.back());
    objects_[slot]->tableIndex_ = slot;
    std::unique_ptr<GameObject> dying = std::move(objects_.back());
    objects_.pop_back();
    // Freed once behaviours_ no longer points into it (releaseGraveyard).
    graveyard_.push_back(std::move(dying));
  }
  // Again: the calls above may have looked up types while the objects were still listed.
  structureChanged();
}

void Engine::destroyComponentNow(Component& component) {
  if (component.destroying_) return;
  if (component.activeAndEnabled_) {
    component.activeAndEnabled_ = false;
    component.onDisable();
  }
  component.destroying_ = true;
  if (component.created_) component.onDestroy();
  scheduler_.dropOwner(component);
  GameObject& object = *component.gameObject_;
  auto it = std::find_if(object.components_.begin(), object.components_.end(),
                         [&](const auto& owned) { return owned.get() == &component; });
  if (it == object.components_.end()) return;
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
    if (!behaviour->started_) --unstarted_;
    std::erase(newBehaviours_, behaviour);
    behavioursDirty_ = true;
  }
  componentGraveyard_.push_back(std::move(*it));
  object.components_.erase(it);
  structureChanged();
}

void Engine::unloadScene() {
  std::vector<Ref<GameObject>> roots;
  for (GameObject* object : objectList_) {
    if (!object->transform_->parent() && !object->persistent_) roots.emplace_back(object);
  }
  for (const Ref<GameObject>& root : roots) {
    if (root) destroyNow(*root);
  }
  releaseGraveyard();
  forEachSystem([&](EngineSystem& system) { system.sceneUnloaded(); });
}

void Engine::buildScene(int index) {
  {
    BuildScope scope(*this);
    scenes_.builderOf(index)(*this);
  }
  forEachSystem([&](EngineSystem& system) { system.sceneLoaded(); });
}

void Engine::releaseGraveyard() {
  if (behavioursDirty_) {
    const auto gone = [](const Behaviour* b) { return b->destroying_; };
    for (std::vector<Behaviour*>* list :
         {&behaviours_, &updaters_, &fixedUpdaters_, &lateUpdaters_, &overlays_}) {
      std::erase_if(*list, gone);
    }
    behavioursDirty_ = false;
  }
  componentGraveyard_.clear();
  graveyard_.clear();
}

}  // namespace engine
