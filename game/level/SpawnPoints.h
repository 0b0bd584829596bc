#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/game_object.h"
#include "core/ref.h"

namespace game {

// Class representing the spawn bookkeeping both spawners share: the spawn points in child
// order, which are taken, and the draw-then-scan rule that picks a free one.
class SpawnPoints {
 public:
  using Draw = std::function<std::int32_t(std::int32_t count)>;

  // Whether any point that still exists is free.
  static bool anyFree(const std::vector<engine::Ref<engine::GameObject>>& points,
                      const std::vector<std::int32_t>& taken);
  // A free point: a uniform draw (`draw`, or the engine's generator when empty) over all
  // points, then a scan upward from it for a free one, then a new draw. Free points below the
  // draw are only found by a later draw. Nothing when no point is free.
  static std::optional<std::size_t> choose(
      const std::vector<engine::Ref<engine::GameObject>>& points,
      const std::vector<std::int32_t>& taken, const Draw& draw);
  // The children of `holder` in order; empty without a holder.
  static std::vector<engine::Ref<engine::GameObject>> childrenOf(
      const engine::Ref<engine::GameObject>& holder);
};

}  // namespace game
