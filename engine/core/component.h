#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "core/message.h"
#include "core/object.h"
#include "core/ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Sequence;
class Behaviour;

// The per-frame steps a behaviour's class fills in (see Behaviour); the engine walks only
// the behaviours that have something to do in a step.
enum BehaviourStep : unsigned {
  kUpdateStep = 1u << 0,
  kFixedUpdateStep = 1u << 1,
  kLateUpdateStep = 1u << 2,
  kOverlayStep = 1u << 3,
  kEveryStep = kUpdateStep | kFixedUpdateStep | kLateUpdateStep | kOverlayStep,
};

// Which steps a class fills in, and the class it was worked out for.
struct BehaviourSteps {
  const std::type_info* type = nullptr;
  unsigned steps = kEveryStep;
};

// The steps among update, fixedUpdate, lateUpdate and onOverlay whose member pointers, taken
// in a behaviour's class, are not Behaviour's own empty defaults.
template <class Update, class Fixed, class Late, class Overlay>
constexpr unsigned overriddenSteps(Update, Fixed, Late, Overlay) {
  using Default = void (Behaviour::*)();
  return (std::is_same_v<Update, Default> ? 0u : unsigned(kUpdateStep)) |
         (std::is_same_v<Fixed, Default> ? 0u : unsigned(kFixedUpdateStep)) |
         (std::is_same_v<Late, Default> ? 0u : unsigned(kLateUpdateStep)) |
         (std::is_same_v<Overlay, Default> ? 0u : unsigned(kOverlayStep));
}

// Declares the copy hook every concrete component needs; put it first in the class body.
// It also works out which per-frame steps the class overrides (a step it does not override
// is the empty default).
#define ENGINE_COMPONENT(Class)                                                                \
 public:                                                                                       \
  std::unique_ptr<::engine::Component> clone() const override {                                \
    return std::make_unique<Class>(*this);                                                     \
  }                                                                                            \
  const char* typeName() const override {                                                      \
    return #Class;                                                                             \
  }                                                                                            \
  ::engine::BehaviourSteps behaviourSteps() const override {                                   \
    const auto stepsOf = [](const auto* self) -> unsigned {                                    \
      using Self = std::remove_cv_t<std::remove_pointer_t<decltype(self)>>;                    \
      if constexpr (std::is_base_of_v<::engine::Behaviour, Self>) {                            \
        return ::engine::overriddenSteps(&Self::update, &Self::fixedUpdate, &Self::lateUpdate, \
                                         &Self::onOverlay);                                    \
      } else {                                                                                 \
        return 0;                                                                              \
      }                                                                                        \
    };                                                                                         \
    return {&typeid(Class), stepsOf(static_cast<const Class*>(nullptr))};                      \
  }                                                                                            \
                                                                                               \
 public:

// Class representing a piece of behaviour or data attached to a scene object. Its job is
// to receive the lifecycle calls: created once when its object first becomes active,
// enabled and disabled as its flag and its object's state change, destroyed last.
// Copying a component (for copies of templates) copies its configured fields only.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  virtual std::unique_ptr<Component> clone() const = 0;
  virtual const char* typeName() const = 0;
  // The per-frame steps of a behaviour's class (ENGINE_COMPONENT fills it in).
  virtual BehaviourSteps behaviourSteps() const { return {}; }

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool compareTag(std::string_view tag) const;

  // The component's own enabled flag.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const { return activeAndEnabled_; }
  bool isCreated() const { return created_; }

  // Finds a component on the same object, its children or its parents.
  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  // Calls `fn` after `delay` seconds of scaled (or real) time; lapses when this component
  // is destroyed. The name lets cancelInvoke and isInvoking find it.
  void invoke(std::string name, double delay, std::function<void()> fn, bool realTime = false);
  void cancelInvoke(std::string_view name);
  void cancelInvoke();
  bool isInvoking(std::string_view name) const;

  // Runs a timed sequence owned by this component up to its first wait.
  void startSequence(Sequence sequence);
  // Ends every timed sequence this component owns.
  void stopAllSequences();

 protected:
  // Lifecycle hooks, in the order the engine calls them.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // A named message sent to this object or upward from a child; ignore what you don't handle.
  virtual void onMessage(std::string_view /*name*/, const MessageArg& /*arg*/) {}
  // Another collider entered a trigger on this object, or this object entered one.
  virtual void onTriggerEnter(Collider& /*other*/) {}

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool activeAndEnabled_ = false;
  bool created_ = false;
  bool queuedForCreate_ = false;
  bool destroying_ = false;
};

// A component the engine steps every frame: before its first frame, per frame, per fixed
// step, after all per-frame steps and in the overlay pass. A step its class does not
// override is skipped, not called empty.
class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other) {}

 protected:
  virtual void onStart() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  // Immediate-mode overlay drawing (labels over everything), once per rendered frame.
  virtual void onOverlay() {}

 private:
  friend class Engine;
  bool started_ = false;
  // The steps it takes part in (BehaviourStep bits), set when it joins the engine.
  unsigned steps_ = kEveryStep;
};

}  // namespace engine
