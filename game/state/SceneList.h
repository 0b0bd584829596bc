#pragma once

#include <array>
#include <string_view>

namespace game {

// Class listing the scenes of the build in build-index order. Code loads the menu by index
// 1 or by the name "MainMenu" and the play scene by the name "Game_Play"; the menu's
// new-game and continue paths also load index 5, so indices 3 to 5 build the play scene
// as well and no index the game loads is missing.
class SceneList {
 public:
  SceneList() = delete;

  // What a build index holds.
  enum class Kind { Start, MainMenu, Play };
  struct Entry {
    std::string_view name;
    Kind kind;
  };

  static constexpr int kStart = 0;
  static constexpr int kMainMenu = 1;
  static constexpr int kGamePlay = 2;

  static constexpr std::string_view kStartName = "Start";
  static constexpr std::string_view kMainMenuName = "MainMenu";
  static constexpr std::string_view kGamePlayName = "Game_Play";

  // The build list; a scene's build index is its position here.
  static constexpr std::array<Entry, 6> kBuildList = {{
      {kStartName, Kind::Start},
      {kMainMenuName, Kind::MainMenu},
      {kGamePlayName, Kind::Play},
      {"Game_Play_3", Kind::Play},
      {"Game_Play_4", Kind::Play},
      {"Game_Play_5", Kind::Play},
  }};
};

}  // namespace game
