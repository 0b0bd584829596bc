#pragma once

#include <cstddef>
#include <type_traits>
#include <unordered_map>

#include "core/object.h"

namespace engine {

// While a template is being copied, maps the ids of the template's objects to the ids of
// their copies; every Ref copied in that time is remapped through it.
class CloneRemap {
 public:
  static const CloneRemap* active() { return active_; }
  ObjectId map(ObjectId id) const {
    auto it = table_.find(id.key());
    return it == table_.end() ? id : it->second;
  }
  void add(ObjectId from, ObjectId to) { table_[from.key()] = to; }

  // Makes this table the active one for the lifetime of the scope.
  class Scope {
   public:
    explicit Scope(const CloneRemap& remap) : previous_(active_) { active_ = &remap; }
    ~Scope() { active_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    const CloneRemap* previous_;
  };

 private:
  static inline thread_local const CloneRemap* active_ = nullptr;
  std::unordered_map<std::uint64_t, ObjectId> table_;
};

// A handle to a scene object or component that reads as empty once its target is
// destroyed. Store these in fields; never keep raw pointers across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  Ref(const Ref& other) : id_(remapped(other.id_)) {}
  Ref& operator=(const Ref& other) {
    id_ = remapped(other.id_);
    return *this;
  }
  Ref& operator=(T* target) { return *this = Ref(target); }

  // The target, or nullptr when it is gone.
  T* get() const { return static_cast<T*>(ObjectTable::lookup(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  ObjectId id() const { return id_; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  static ObjectId remapped(ObjectId id) {
    const CloneRemap* remap = CloneRemap::active();
    return remap ? remap->map(id) : id;
  }
  ObjectId id_;
};

}  // namespace engine
