#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Class keeping what the level list shows of each level's past in the save: the best stars
// a win earned ("Stars1" to "Stars40", by level number, 1 to 3; absent while the level was
// never won) and the level played last ("LevelLastPlayed", its level number; absent before
// the first hunt). Keys of their own, each an integer like every other saved value.
class LevelRecords {
 public:
  LevelRecords() = delete;

  static constexpr std::string_view kLastPlayedKey = "LevelLastPlayed";
  static constexpr int kMostStars = 3;

  // The stars key of a level index ("Stars1" for index 0); empty outside 0 to 39.
  static std::string starsKey(int levelIndex);
  // The best stars won on a level index, 0 when it was never won.
  static int bestStars(int levelIndex);
  // Keeps `stars` as the level's best when it beats what is saved.
  static void recordWin(int levelIndex, int stars);

  // The level index played last, if any.
  static std::optional<int> lastPlayed();
  static void setLastPlayed(int levelIndex);
};

}  // namespace game
