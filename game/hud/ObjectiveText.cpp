/*
 * Builds the "Kill ..." sentences for a level, either from a fixed table looked up by level index
 * or from a list of counts and names. The table covers one round of layouts, and the second mode
 * wraps around onto it except for its first level. Nothing is stored between calls.
 */
#include "hud/ObjectiveText.h"

#include <array>

#include <fmt/format.h>

#include "state/LevelIndex.h"

namespace game {

namespace {

// Sentences of levels 0 to 19 exactly as the HUD shows them, double spaces included.
constexpr std::array<std::string_view, LevelIndex::kLayoutCount> kModeOne = {
    "Lets Hunt, You have to Kill 1 Lion to Complete this Mission",
    "This is Hunt Time.  Kill 2 Gorilla",
    "Kill 2 Dinosour with in time.",
    "Kill 3 Bear's",
    "Kill 3 Dilophosaurus.",
    "Kill 4 Carnotaurus Dinosour.",
    "Kill 3 Elephant and clear route",
    "Kill 4 Bear's",
    "Kill 4 cheetah and clear route",
    "Kill 5 Wild Wolf's",
    "Kill 4 White Tiger.",
    "Kill 3 Rhinoceros dont let them Escape.",
    "Kill 4 King Cobra, Be Cautious, They are dangerous.",
    "Kill 3 Gazelle's",
    "Kill 4 Rabbit's",
    "Kill 4 Wolf with  in given time",
    "Kill 4 Gorilla's and clear route",
    "Kill 5 raptor's",
    "Kill 3 Parasaurolophus",
    "Kill 5 Wild Zebra within time",
};

// The first level of the second mode has a sentence of its own.
constexpr std::string_view kModeTwoFirst = "Kill 1 Tiger";

}  // namespace

std::optional<std::string_view> ObjectiveText::forLevel(int levelIndex) {
  if (!LevelIndex::isValid(levelIndex)) return std::nullopt;
  if (levelIndex == LevelIndex::kLayoutCount) return kModeTwoFirst;
  // The remainder folds the second mode onto the first: level 21 reads entry 1 and level 39 entry
  // 19. Level 20 would fold onto 0, so it is answered before this line.
  return kModeOne[std::size_t(levelIndex % LevelIndex::kLayoutCount)];
}

std::string ObjectiveText::forHerd(const std::vector<std::pair<int, std::string>>& kinds) {
  std::string sentence = "Kill";
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    // The last kind is joined with "and", those between with a comma, giving "Kill 2 A, 1 B and 3
    // C". An empty list leaves just "Kill".
    const char* joint = i == 0 ? " " : i + 1 == kinds.size() ? " and " : ", ";
    sentence += fmt::format("{}{} {}", joint, kinds[i].first, kinds[i].second);
  }
  return sentence;
}

}  // namespace game
