#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace game {

// One kind of animal of the roster: its look, hit points, score and speeds.
struct AnimalKind {
  std::string id;    // "lion", "white_tiger", ...
  std::string name;  // as the player reads it
  // Body plan the model is built from: "quadruped", "ape", "biped" or "snake".
  std::string plan;
  // The shape of that plan it is built as ("cat", "canine", "bear", "antelope", "horse",
  // "elephant", "rhinoceros", "rabbit", "cheetah"; "ape"; "theropod", "raptor", "crested",
  // "hadrosaur"; "cobra"); empty for the plan's usual one.
  std::string form;
  float length = 1.0f;  // nose to tail, metres
  float height = 1.0f;  // shoulder (or hip) height, metres
  float width = 0.5f;   // flank to flank, metres
  int hp = 100;
  int Score = 10;
  float walkSpeed = 1.5f;  // metres per second
  float runSpeed = 10.0f;
  glm::vec3 color{0.5f};   // main coat
  glm::vec3 accent{0.2f};  // stripes, mane, belly
  // Turns on the hunter that comes near (see ChangeAi): big cats, bears, wolves, gorillas,
  // rhinoceroses, elephants and dinosaurs.
  bool aggressive = false;
  // From wildlife.json: roaming pace and charging pace (metres per second) and the seconds
  // between two bites of a charging animal.
  float roamSpeed = 3.0f;
  float chaseSpeed = 6.0f;
  float punchRate = 1.5f;
  // Features of the model, by name: "mane", "stripes", "spots", "trunk", "tusks", "horn",
  // "horns", "ears", "crest".
  std::vector<std::string> features;

  bool has(const std::string& feature) const;
};

// One kind of a mission's mixed herd and how many of it are spawned.
struct HerdMember {
  std::string animal;  // an AnimalKind id
  int count = 0;
};

// What one level index plays: its layout, its animals and its limits.
struct LevelEntry {
  int index = 0;
  // Not in the file: the level index decides it (LevelIndex::layout).
  int layout = 0;
  std::string animal;         // an AnimalKind id
  int TargetCount = 0;        // animals spawned
  int kills = 0;              // kills that win the level
  float TimeCount = 120.0f;   // seconds
  std::string headstatement;  // the briefing sentence
  bool alert = false;         // mode-2 animals are quicker to notice the player
  // From wildlife.json: how many of the spawned animals turn on the hunter, and a factor on
  // every animal's pace (mode 2 is quicker and more alert).
  int predators = 0;
  float speed = 1.0f;
  // How near (metres) the hunter may come before a predator turns on him and chases.
  float reach = 25.0f;
  // A factor on every animal's hit points: the first levels teach, later ones and mode 2
  // ask for more vital hits or a better rifle.
  float toughness = 1.0f;
  // A mission level's mixed herd, spawned by the layout's own spawner (its counts add up to
  // TargetCount); empty for a level whose animals the level controller spawns.
  std::vector<HerdMember> herd;

  // The hit points an animal of `kind` has on this level (at least 1).
  int hitPoints(const AnimalKind& kind) const;
};

// A volume that fails the level when an animal reaches it.
struct FailZone {
  std::string kind;        // "route" or "escape"
  glm::vec2 center{0.0f};  // x, z in metres
  glm::vec2 size{10.0f};
};

// A pond or a river: an ellipse of water on the ground, its surface `depth` metres above the
// ground at its centre.
struct WaterEntry {
  glm::vec2 center{0.0f};  // x, z in metres
  glm::vec2 size{10.0f};   // full lengths along its own x and z
  float yaw = 0.0f;        // degrees
  float depth = 1.0f;
};

// One of the hunting grounds that levels are played on.
struct LayoutEntry {
  int index = 0;
  std::string name;
  unsigned seed = 1;
  float hills = 8.0f;  // height of the tallest hills, metres
  int trees = 50;
  int rocks = 20;
  int walls = 0;
  int pipes = 0;
  int facades = 0;
  // How the ground looks: "grass", "dry" (savanna), "red" (red earth), "dark" (forest floor)
  // or "rock" (quarries and craters); and the trees: "mixed" (pines and broadleaves),
  // "acacia" (flat-topped, of the savanna) or "pine".
  std::string ground = "grass";
  std::string treeStyle = "mixed";
  glm::vec2 start{0.0f, -110.0f};  // the player's start (x, z)
  float startYaw = 0.0f;           // degrees, 0 looks north (+z)
  float spawnDistanceMin = 45.0f;  // spawn points lie this far in front of the start
  float spawnDistanceMax = 130.0f;
  float spawnArc = 70.0f;  // degrees either side of the start's view
  int spawnCount = 10;
  std::optional<FailZone> failZone;
  std::vector<WaterEntry> water;
};

// Class representing the game's scene data read from data/: the animal roster, the 40
// level entries and the 20 layouts. Its job is to load them once, check that they fit
// together (every level names a known animal and layout, every layout can seat its
// levels' animals) and hand them out.
class GameData {
 public:
  // The data of this run, loaded on first use from dataFolder(); throws a DataError with a
  // one-line message when a file is missing, damaged or does not fit together.
  static const GameData& get();
  // Loads and checks the files of `folder`; throws a DataError naming the file, the entry
  // and the problem.
  static GameData load(const std::string& folder);
  // The same from the texts of the files; without a wildlife text no animal turns on the
  // hunter and all roam at the default pace.
  static GameData fromTexts(std::string_view animals, std::string_view levels,
                            std::string_view layouts, std::string_view wildlife = {});
  // The same from the parsed files, without the wildlife file (as above) or with it.
  static GameData fromJson(const nlohmann::json& animals, const nlohmann::json& levels,
                           const nlohmann::json& layouts);
  static GameData fromJson(const nlohmann::json& animals, const nlohmann::json& levels,
                           const nlohmann::json& layouts, const nlohmann::json& wildlife);
  // Where the data files are: $SCOPEHUNT_DATA_DIR, or the folder this build was made from.
  static std::string dataFolder();

  float groundSize = 400.0f;   // metres along x and z, centred on the origin
  int groundResolution = 129;  // height samples per side
  std::vector<AnimalKind> animals;
  std::vector<LevelEntry> levels;
  std::vector<LayoutEntry> layouts;

  // The animal of this id; throws when there is none.
  const AnimalKind& animal(const std::string& id) const;
  // The entry of a level index 0 to 39; throws outside.
  const LevelEntry& level(int index) const;
  const LayoutEntry& layout(int index) const;

 private:
  // Checks and reads the parsed files; `wildlife` is null when there is no wildlife file.
  static GameData fromFiles(const nlohmann::json& animals, const nlohmann::json& levels,
                            const nlohmann::json& layouts, const nlohmann::json* wildlife);
};

}  // namespace game
