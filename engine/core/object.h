#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Identity of a live engine object (scene object or component): a slot index and the
// generation of that slot. A destroyed object's id never matches again.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  bool operator==(const ObjectId&) const = default;
  std::uint64_t key() const { return (std::uint64_t(index) << 32) | generation; }
};

class Object;

// The process-wide table that turns ids into live objects. Index 0 is never used, so a
// default id is always empty.
class ObjectTable {
 public:
  // A fresh id whose slot is not bound to any object yet.
  static ObjectId reserve();
  // Binds a reserved id to its object.
  static void bind(ObjectId id, Object* object);
  // Frees the slot: every id that named it reads empty from now on.
  static void release(ObjectId id);
  // The live object behind an id, or nullptr.
  static Object* lookup(ObjectId id) {
    if (id.index == 0 || id.index >= slots().size()) return nullptr;
    const Slot& slot = slots()[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  // How many slots are bound right now (for leak checks in tests).
  static std::size_t liveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  static std::vector<Slot>& slots();
  static std::vector<std::uint32_t>& freeSlots();
};

// Base of everything a Ref can point to. It owns its table slot for its whole life.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

 private:
  friend class Engine;
  // Copies of templates take the ids reserved for them before the copy was made.
  void takeId(ObjectId reserved);
  ObjectId id_;
};

}  // namespace engine
