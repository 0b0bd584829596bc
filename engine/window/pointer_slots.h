#pragma once

#include <array>
#include <cstdint>

#include "input/input_system.h"

namespace engine {

// Class representing which finger is which pointer. A finger going down takes the lowest free
// pointer and keeps it until it lifts, so on a phone the first finger is pointer 0 as the mouse
// is on a desktop, and a second finger never moves the first one's drag.
class PointerSlots {
 public:
  // The pointer of the finger `id`, claiming a free one when `claim` is set; -1 when the
  // finger has none (or all are taken).
  int pointerFor(std::int64_t id, bool claim);
  // Frees the finger's pointer.
  void release(int pointer);

 private:
  std::array<std::int64_t, InputSystem::kMaxPointers> fingers_{};
  std::array<bool, InputSystem::kMaxPointers> down_{};
};

}  // namespace engine
