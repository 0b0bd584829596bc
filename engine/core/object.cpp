/*
 * Hands out ids and ties each to a live object, so a stale handle reads as empty instead of
 * dangling. An object binds its id on construction and releases it on destruction, which puts the
 * slot on a free list for reuse.
 */
#include "core/object.h"

namespace engine {

std::vector<ObjectTable::Slot>& ObjectTable::slots() {
  static std::vector<Slot> table(1);  // slot 0 stays empty
  return table;
}

std::vector<std::uint32_t>& ObjectTable::freeSlots() {
  static std::vector<std::uint32_t> free;
  return free;
}

ObjectId ObjectTable::reserve() {
  auto& table = slots();
  auto& free = freeSlots();
  std::uint32_t index;
  if (!free.empty()) {
    // If slot 5 was released at generation 1, this returns {5, 2}, and the old {5, 1} no longer
    // matches.
    index = free.back();
    free.pop_back();
  } else {
    index = std::uint32_t(table.size());
    table.push_back({});
  }
  return {index, table[index].generation};
}

void ObjectTable::bind(ObjectId id, Object* object) {
  Slot& slot = slots()[id.index];
  if (slot.generation == id.generation) slot.object = object;
}

void ObjectTable::release(ObjectId id) {
  if (id.index == 0) return;
  Slot& slot = slots()[id.index];
  // Stops a second release, which would list the slot twice and let two objects share it.
  if (slot.generation != id.generation) return;
  slot.object = nullptr;
  // Generation 0 is never handed out, so a default id never matches a slot.
  if (++slot.generation == 0) slot.generation = 1;
  freeSlots().push_back(id.index);
}

std::size_t ObjectTable::liveCount() {
  std::size_t count = 0;
  for (const Slot& slot : slots()) count += slot.object != nullptr;
  return count;
}

Object::Object() : id_(ObjectTable::reserve()) {
  ObjectTable::bind(id_, this);
}

void Object::takeId(ObjectId reserved) {
  // Refs already taken to the constructor's id read empty from here on.
  ObjectTable::release(id_);
  id_ = reserved;
  ObjectTable::bind(id_, this);
}

Object::~Object() {
  ObjectTable::release(id_);
}

}  // namespace engine
