/*
 * Maps finger ids to pointer numbers, one slot per pointer, from the claim at touch down until
 * release.
 */
#include "window/pointer_slots.h"

namespace engine {

int PointerSlots::pointerFor(std::int64_t id, bool claim) {
  for (int i = 0; i < InputSystem::kMaxPointers; ++i) {
    // A released slot keeps its old id, so only a down slot may match.
    if (down_[std::size_t(i)] && fingers_[std::size_t(i)] == id) return i;
  }
  if (!claim) return -1;
  for (int i = 0; i < InputSystem::kMaxPointers; ++i) {
    if (!down_[std::size_t(i)]) {
      down_[std::size_t(i)] = true;
      fingers_[std::size_t(i)] = id;
      return i;
    }
  }
  return -1;
}

void PointerSlots::release(int pointer) {
  if (pointer >= 0 && pointer < InputSystem::kMaxPointers) down_[std::size_t(pointer)] = false;
}

}  // namespace engine
