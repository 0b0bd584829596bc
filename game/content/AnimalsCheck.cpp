/*
 * Checks the animal list entry by entry through DataEntry: an id not met before, a plan and form
 * from fixed sets, and sizes, points and speeds within ranges. The set of ids seen so far is the
 * one thing carried from entry to entry.
 */
#include <set>
#include <string>

#include <fmt/format.h>

#include "content/DataChecks.h"
#include "content/DataEntry.h"

namespace game {

void checkAnimals(const nlohmann::json& animals) {
  const DataEntry file(animals, "animals.json");
  std::set<std::string> ids;
  for (const DataEntry& animal :
       file.list("animals", 1, 64, [](std::size_t i) { return fmt::format("animal {}", i); })) {
    const std::string id = animal.text("id", 40);
    // insert reports false for an id already in the set, so the later of two equal ids is the one
    // that fails.
    if (!ids.insert(id).second) animal.fail(fmt::format("id \"{}\" is used twice", id));
    animal.text("name", 60);
    animal.choice("plan", {"quadruped", "ape", "biped", "snake"});
    animal.choice(
        "form",
        {"cat", "cheetah", "canine", "bear", "antelope", "horse", "elephant", "rhinoceros",
         "rabbit", "ape", "theropod", "raptor", "crested", "hadrosaur", "cobra"},
        "");
    // Bounds a model, its colliders and its navigation agent stay sound within.
    animal.number("length", 0.1, 20.0);
    // The lower bound matters: the four-legged plan divides by a share of the height.
    animal.number("height", 0.1, 10.0);
    animal.number("width", 0.05, 6.0);
    animal.whole("hp", 1, 100000);
    animal.whole("Score", 0, 100000);
    animal.number("walkSpeed", 0.0, 30.0);
    animal.number("runSpeed", 0.0, 60.0);
    animal.color("color");
    animal.color("accent");
    animal.flag("aggressive");
    for (const char* feature :
         {"mane", "stripes", "spots", "trunk", "tusks", "horn", "horns", "ears", "crest"}) {
      animal.flag(feature);
    }
  }
}

}  // namespace game
