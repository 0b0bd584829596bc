#pragma once

namespace engine {
class SceneManager;
}

namespace game {

// Adds every scene of the game to the engine's build list, in build-index order
// (state/SceneList.h), each with the builder that puts it together.
void registerScenes(engine::SceneManager& scenes);

}  // namespace game
