#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/component.h"
#include "core/ref.h"

namespace engine {

// Class representing a widget's event (a click, a changed value) and the listeners bound to
// it, the way a scene author binds a button to an operation: a component and one of its
// member functions taking nothing, the event's own value, or a fixed int or bool given at
// binding time. Listeners hold their component by Ref, so a copy of a template keeps them
// pointing into the copy, and a listener whose component is gone is skipped. Listeners added
// as plain functions are not re-bound by copies: keep those for tests and tools.
template <class... Args>
class UiEvent {
 public:
  // Binds `method` of `target`, called without arguments.
  template <class T, class C>
  requires std::derived_from<T, C> && std::derived_from<T, Component>
  void addListener(T& target, void (C::*method)()) {
    add(target, [method](Component* c, Args...) { (static_cast<T*>(c)->*method)(); });
  }
  // Binds `method` of `target`, called with the event's value.
  template <class T, class C>
  requires(sizeof...(Args) > 0) &&
      std::derived_from<T, C>&& std::derived_from<T, Component> void addListener(
          T& target, void (C::*method)(Args...)) {
    add(target, [method](Component* c, Args... args) { (static_cast<T*>(c)->*method)(args...); });
  }
  // Binds `method` of `target`, called with a fixed int (a level button passing its index).
  template <class T, class C>
  requires std::derived_from<T, C> && std::derived_from<T, Component>
  void addListener(T& target, void (C::*method)(int), int argument) {
    add(target,
        [method, argument](Component* c, Args...) { (static_cast<T*>(c)->*method)(argument); });
  }
  // Binds `method` of `target`, called with a fixed bool.
  template <class T, class C>
  requires std::derived_from<T, C> && std::derived_from<T, Component>
  void addListener(T& target, void (C::*method)(bool), bool argument) {
    add(target,
        [method, argument](Component* c, Args...) { (static_cast<T*>(c)->*method)(argument); });
  }
  // Binds a function of `target` (and the event's values); it must not capture other
  // components, which copies of templates would not re-bind.
  template <class T, class F>
  requires std::derived_from<T, Component> &&
      (!std::is_member_function_pointer_v<F>)&&std::invocable<F&, T&, Args...> void addListener(
          T& target, F call) {
    add(target, [call = std::move(call)](Component* c, Args... args) mutable {
      call(*static_cast<T*>(c), args...);
    });
  }
  // Adds a plain function, bound to no component.
  void addListener(std::function<void(Args...)> call) {
    listeners_.push_back({Ref<Component>(), false,
                          [call = std::move(call)](Component*, Args... args) { call(args...); }});
  }

  // Drops every listener bound to this component.
  void removeListeners(const Component& target) {
    std::erase_if(listeners_,
                  [&](const Listener& l) { return l.bound && l.target.id() == target.id(); });
  }
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Calls every listener in the order added. Listeners added or removed meanwhile take
  // effect from the next call; a listener whose component is gone is skipped.
  void invoke(Args... args) const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& listener : snapshot) {
      if (!listener.bound) {
        listener.call(nullptr, args...);
      } else if (Component* target = listener.target.get()) {
        listener.call(target, args...);
      }
    }
  }

 private:
  struct Listener {
    Ref<Component> target;
    bool bound = true;
    std::function<void(Component*, Args...)> call;
  };
  template <class F>
  void add(Component& target, F&& call) {
    listeners_.push_back({Ref<Component>(&target), true, std::forward<F>(call)});
  }
  std::vector<Listener> listeners_;
};

}  // namespace engine
