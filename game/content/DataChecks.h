#pragma once

#include <nlohmann/json.hpp>

namespace game {

// The checks of the scene data files, one per file. Each walks its parsed file whole and
// throws a DataError naming the file, the entry and the field at the first problem, so that
// the readers after it only meet values of the right type and within range. A new field
// gets its line in its file's check, in the words of DataEntry.

void checkAnimals(const nlohmann::json& animals);
// Levels name animals and layouts, so their files come along (already checked).
void checkLevels(const nlohmann::json& levels, const nlohmann::json& animals,
                 const nlohmann::json& layouts);
void checkLayouts(const nlohmann::json& layouts);
// The wildlife file names animals and levels (already checked): paces, bites and predators.
void checkWildlife(const nlohmann::json& wildlife, const nlohmann::json& animals,
                   const nlohmann::json& levels);
void checkRifles(const nlohmann::json& rifles);
void checkMenus(const nlohmann::json& menus);
void checkAds(const nlohmann::json& ads);

}  // namespace game
