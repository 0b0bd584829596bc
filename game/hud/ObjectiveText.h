#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// Class holding the objective sentence the HUD shows for each level. The second mode's
// levels 21 to 39 reuse the sentences of levels 1 to 19; only 0 and 20 have their own.
// The numbers in the sentences are text only: the kill target that counts is scene data.
class ObjectiveText {
 public:
  ObjectiveText() = delete;

  // The sentence of a level index, or none outside 0 to 39.
  static std::optional<std::string_view> forLevel(int levelIndex);
  // The objective of a mixed herd, from its kinds' counts and names in order:
  // "Kill 2 Parasaurolophus and 1 Raptor".
  static std::string forHerd(const std::vector<std::pair<int, std::string>>& kinds);
  // The first briefing line that level 0 shows instead of the scene's own.
  static constexpr std::string_view kLevelZeroBriefing = "Kill 1 Tiger";
};

}  // namespace game
