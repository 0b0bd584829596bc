/*
 * Keeps level results as integers in the preference store. Callers pass indices from 0, while the
 * store holds numbers from 1, so index 7 uses "Stars8". An index outside the levels yields an
 * empty key, which makes reads give 0 and writes do nothing.
 */
#include "state/LevelRecords.h"

#include <algorithm>

#include <fmt/format.h>

#include "prefs/prefs.h"
#include "state/LevelIndex.h"

namespace game {

std::string LevelRecords::starsKey(int levelIndex) {
  if (!LevelIndex::isValid(levelIndex)) return {};
  return fmt::format("Stars{}", levelIndex + 1);
}

int LevelRecords::bestStars(int levelIndex) {
  const std::string key = starsKey(levelIndex);
  if (key.empty()) return 0;
  // A hand-edited value outside 0 to 3 reads as the nearest one.
  return std::clamp(int(engine::Prefs::getInt(key)), 0, kMostStars);
}

void LevelRecords::recordWin(int levelIndex, int stars) {
  const std::string key = starsKey(levelIndex);
  if (key.empty()) return;
  // A win is worth at least one star: 0 is kept as 1, 5 as 3.
  const int earned = std::clamp(stars, 1, kMostStars);
  if (earned > bestStars(levelIndex)) engine::Prefs::setInt(key, earned);
}

std::optional<int> LevelRecords::lastPlayed() {
  const int number = engine::Prefs::getInt(kLastPlayedKey);
  // A stored 0 gives index -1, which is no level.
  if (!LevelIndex::isValid(number - 1)) return std::nullopt;
  return number - 1;
}

void LevelRecords::setLastPlayed(int levelIndex) {
  if (LevelIndex::isValid(levelIndex)) engine::Prefs::setInt(kLastPlayedKey, levelIndex + 1);
}

}  // namespace game
