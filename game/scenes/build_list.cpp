/*
 * Turns the table SceneList::kBuildList into engine registrations: builderFor maps an entry's kind
 * to one of three builder functions, and registerScenes hands that function over with the entry's
 * name.
 */
#include "scenes/build_list.h"

#include <string>

#include "core/engine.h"
#include "core/scene_manager.h"
#include "scenes/MainMenuScene.h"
#include "scenes/PlayScene.h"
#include "scenes/StartScene.h"
#include "state/SceneList.h"

namespace game {

namespace {

void buildStartScene(engine::Engine& engine) {
  StartScene::build(engine);
}
void buildMainMenuScene(engine::Engine& engine) {
  MainMenuScene::build(engine);
}
void buildPlayScene(engine::Engine& engine) {
  PlayScene::build(engine);
}

engine::SceneBuilder builderFor(SceneList::Kind kind) {
  switch (kind) {
    case SceneList::Kind::Start:
      return buildStartScene;
    case SceneList::Kind::MainMenu:
      return buildMainMenuScene;
    case SceneList::Kind::Play:
      return buildPlayScene;
  }
  // Reached only by a value outside the three enumerators, which then gets the start scene.
  return buildStartScene;
}

}  // namespace

void registerScenes(engine::SceneManager& scenes) {
  // Table order is call order; the four Play entries, 2 to 5, share one builder.
  for (const SceneList::Entry& entry : SceneList::kBuildList) {
    scenes.addScene(std::string(entry.name), builderFor(entry.kind));
  }
}

}  // namespace game
