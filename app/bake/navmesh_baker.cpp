// Makes the navigation mesh of every layout of the game ahead of time, into a folder the game
// reads (never writes) before its own cache, so no player waits for a layout's first build.
// Run by the build; each layout is built the way the game builds it (the play scene of the
// first level that uses it), so the meshes carry the keys the game will look for.
//
//   scopehunt_bake_navmeshes FOLDER
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "content/GameData.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/statics.h"
#include "nav/nav_system.h"
#include "prefs/pref_store.h"
#include "scenes/GameSystems.h"
#include "scenes/build_list.h"
#include "state/Global_Scripts.h"

namespace {

// Bakes the mesh of `level`'s play scene into `folder`; false when it gave none.
bool bakeLevel(int level, const std::filesystem::path& folder, const std::filesystem::path& prefs) {
  engine::StaticReset::resetAll();
  engine::Engine engine(std::make_unique<engine::FixedClock>());
  engine.addSystem<engine::PrefStore>(prefs);
  game::GameSystems::install(engine, engine::AudioOutput::Headless);
  game::registerScenes(engine.scenes());
  auto& nav = *engine.system<engine::NavSystem>();
  // The thread count is no part of a mesh's key: use the machine.
  engine::NavBuildSettings settings = nav.settings();
  settings.buildThreads = std::max(2, int(std::thread::hardware_concurrency()));
  nav.setSettings(settings);
  nav.setCacheFolder(folder);
  game::Global_Scripts::CurrLevelIndex = level;
  engine.scenes().load("Game_Play");
  engine.runFrame();
  nav.waitForMesh();
  return nav.mesh() != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The navigation cache stores only into a folder that no one else can write to.
  std::filesystem::permissions(
      folder, std::filesystem::perms::group_write | std::filesystem::perms::others_write,
      std::filesystem::perm_options::remove, error);
  // Meshes of layouts as they were before are of no use any more.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().filename().string().rfind("navmesh-", 0) == 0) {
      std::filesystem::remove(entry.path(), error);
    }
  }
  std::string prefs = (std::filesystem::temp_directory_path() / "scopehunt-bake-XXXXXX").string();
  if (!::mkdtemp(prefs.data())) {
    std::fprintf(stderr, "%s: no temporary folder for the save\n", argv[0]);
    return 1;
  }
  engine::Log::setStderr(false);
  const auto start = std::chrono::steady_clock::now();
  std::set<int> layouts;
  int baked = 0;
  const auto& levels = game::GameData::get().levels;
  for (std::size_t level = 0; level < levels.size(); ++level) {
    if (!layouts.insert(levels[level].layout).second) continue;
    if (bakeLevel(int(level), folder, prefs)) {
      ++baked;
    } else {
      std::fprintf(stderr, "%s: level %zu gave no navigation mesh\n", argv[0], level);
    }
  }
  std::filesystem::remove_all(prefs, error);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A missing mesh only costs a build in the game: the build of the game goes on.
  std::printf("navigation meshes of %d of %zu layouts made in %.1f s\n", baked, layouts.size(),
              seconds);
  return 0;
}
