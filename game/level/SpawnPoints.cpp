/*
 * Works only on lists the caller owns: choose returns an index and the caller must mark it as
 * taken. The anyFree test at its start matters, because without a free point the draw loop would
 * never end.
 */
#include "level/SpawnPoints.h"

#include <algorithm>

#include "core/random.h"
#include "core/transform.h"

namespace game {

bool SpawnPoints::anyFree(const std::vector<engine::Ref<engine::GameObject>>& points,
                          const std::vector<std::int32_t>& taken) {
  // A spawn point that is gone from the scene can't take an animal either.
  for (std::size_t i = 0; i < taken.size() && i < points.size(); ++i) {
    if (taken[i] == 0 && points[i]) return true;
  }
  return false;
}

std::optional<std::size_t> SpawnPoints::choose(
    const std::vector<engine::Ref<engine::GameObject>>& points,
    const std::vector<std::int32_t>& taken, const Draw& draw) {
  if (!anyFree(points, taken)) return std::nullopt;
  const std::size_t n = std::min(points.size(), taken.size());
  const auto isFree = [&](std::size_t i) { return taken[i] == 0 && points[i]; };
  for (;;) {
    const std::int32_t r = draw ? draw(std::int32_t(n)) : engine::Random::range(0, std::int32_t(n));
    // A supplied draw may return a number out of range; it is dropped and drawn again.
    if (r < 0 || std::size_t(r) >= n) continue;
    // If only point 1 of 4 is free, draws 0 and 1 find it; 2 and 3 reach the end and draw again.
    for (std::size_t i = std::size_t(r); i < n; ++i) {
      if (isFree(i)) return i;
    }
  }
}

std::vector<engine::Ref<engine::GameObject>> SpawnPoints::childrenOf(
    const engine::Ref<engine::GameObject>& holder) {
  std::vector<engine::Ref<engine::GameObject>> children;
  if (!holder) return children;
  for (engine::Transform* child : holder->transform()->children()) {
    children.emplace_back(child->gameObject());
  }
  return children;
}

}  // namespace game
