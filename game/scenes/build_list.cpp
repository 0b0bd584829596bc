#include "scenes/build_list.h"

#include <string>

#include "core/engine.h"
#include "core/scene_manager.h"
#include "scenes/PlayScene.h"
#include "state/scene_list.h"

namespace game {

namespace {

// The start scene and the menu have no objects yet; each gains its content as it is made.
void buildStartScene(engine::Engine&) {}
void buildMainMenuScene(engine::Engine&) {}
void buildPlayScene(engine::Engine& engine) { PlayScene::build(engine); }

engine::SceneBuilder builderFor(SceneList::Kind kind) {
  switch (kind) {
    case SceneList::Kind::Start:
      return buildStartScene;
    case SceneList::Kind::MainMenu:
      return buildMainMenuScene;
    case SceneList::Kind::Play:
      return buildPlayScene;
  }
  return buildStartScene;
}

}  // namespace

void registerScenes(engine::SceneManager& scenes) {
  for (const SceneList::Entry& entry : SceneList::kBuildList) {
    scenes.addScene(std::string(entry.name), builderFor(entry.kind));
  }
}

}  // namespace game
