#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "core/ref.h"
#include "core/system.h"
#include "nav/detail/nav_build_settings.h"
#include "nav/detail/nav_crowd.h"
#include "nav/detail/nav_geometry.h"
#include "nav/detail/nav_mesh.h"
#include "nav/detail/nav_mesh_data.h"
#include "physics/terrain_collider.h"

namespace engine {

class Engine;
class NavMeshAgent;
class NavMeshJob;

// Class representing navigation for the running engine: the current scene's mesh, made
// from its colliders right after the scene is built (or on request), and the crowd of
// agents walking it. A layout's mesh is the same every time, so it is made once: meshes
// are kept in memory for scenes built again, and on disk (when a cache folder is set) for
// the next run. A mesh that must be built is built on worker threads while the scene's
// frames go on; its agents stand until it is ready (meshPending()). The crowd moves once per frame
// in the animation step, on the frame's scaled time: after the per-frame steps have set
// destinations, before the after-all steps (cameras) read where the agents went, and slowed by the
// time scale like everything else. A scene change drops the mesh and the crowd.
class NavSystem final : public EngineSystem {
 public:
  // Gives the ground height (world units) at a world x, z, or nothing off the ground.
  using GroundHeight = std::function<std::optional<float>(float x, float z)>;

  explicit NavSystem(Engine& engine, NavBuildSettings settings = {});
  ~NavSystem() override;

  // Makes the mesh of the scene's colliders now, from a cache when it can; false when there
  // is nothing to walk.
  bool rebuild();
  // Starts making the mesh of the scene's colliders: at once from memory, otherwise on a
  // worker thread; the mesh arrives at the start of a later frame.
  void rebuildInBackground();
  // Whether the scene's mesh is still being made; its agents stand until it is there.
  bool meshPending() const { return pending_ != nullptr; }
  // Waits for the mesh being made and takes it up; at once when none is.
  void waitForMesh();
  // Where meshes are kept between runs; empty for none (the default). A folder that is not
  // ours alone (see checkCacheFolder) is refused with one log line when first needed, and
  // meshes are then only built and kept in memory.
  void setCacheFolder(std::filesystem::path folder) {
    cacheFolder_ = std::move(folder);
    cacheChecked_ = false;
  }
  const std::filesystem::path& cacheFolder() const { return cacheFolder_; }
  // A read-only folder of meshes made ahead (shipped with the game), searched before the
  // cache folder and never written.
  void addShippedFolder(std::filesystem::path folder) {
    shippedFolders_.push_back(std::move(folder));
  }
  // The layers whose fixed colliders are obstacles (all by default); colliders on other
  // layers are left out of the mesh.
  void setObstacleLayers(std::uint32_t layers) { obstacleLayers_ = layers; }
  // While held, meshes that must be built or read wait to start (tests and tools use it to
  // see a scene before its mesh); releasing starts them.
  void setBuildsHeld(bool held);
  // Where the last mesh taken up came from.
  enum class MeshSource { None, Memory, Disk, Build };
  MeshSource lastSource() const { return lastSource_; }
  // The scene being built has nothing that walks (ground only looked at, as a backdrop):
  // it gets no mesh and no mesh is made for it. Holds until that scene unloads.
  void leaveSceneUnwalked() { sceneUnwalked_ = true; }
  // Builds the mesh from given geometry; false (and a log line) when it gives no mesh.
  bool build(const NavGeometry& geometry);
  // Takes a mesh built elsewhere (nullptr drops the mesh); agents move over to it.
  void setMesh(std::unique_ptr<NavMesh> mesh);
  // Drops the mesh and the crowd; agents stay put until a new mesh exists.
  void clear();

  // The current mesh and crowd, or nullptr.
  const NavMesh* mesh() const { return mesh_.get(); }
  NavCrowd* crowd() { return crowd_.get(); }
  const NavBuildSettings& settings() const { return settings_; }
  void setSettings(const NavBuildSettings& settings) { settings_ = settings; }
  // Where agents stand: the mesh height unless this gives a height at their x, z (the
  // collector sets it to the terrain's height, which the mesh only approximates).
  void setGroundHeight(GroundHeight groundHeight) { groundHeight_ = std::move(groundHeight); }

  void processInput() override;
  void animate(double scaledDelta) override;
  void sceneLoaded() override;
  void sceneUnloaded() override;

 private:
  friend class NavMeshAgent;
  void join(NavMeshAgent& agent);
  void leave(NavMeshAgent& agent);
  // Puts an agent into the crowd where its object stands; false when it can't be placed.
  bool place(NavMeshAgent& agent);
  void warnNoMesh();
  // Takes up finished jobs: their meshes go to memory, and the wanted one into the scene.
  void collectJobs();
  void takeUp(const NavMeshData& data, MeshSource source, double milliseconds);
  void remember(std::uint64_t key, std::shared_ptr<const NavMeshData> data);
  std::shared_ptr<const NavMeshData> recall(std::uint64_t key);
  void moveObject(NavMeshAgent& agent, float seconds);
  // The cache folder when it may be used; checked (and cleared of leftovers) once.
  std::optional<std::filesystem::path> usableCacheFolder();

  Engine& engine_;
  NavBuildSettings settings_;
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<Ref<NavMeshAgent>> agents_;
  GroundHeight groundHeight_;
  bool noMeshLogged_ = false;

  std::filesystem::path cacheFolder_;
  bool cacheChecked_ = false;
  bool cacheUsable_ = false;
  std::vector<std::filesystem::path> shippedFolders_;
  std::uint32_t obstacleLayers_ = 0xffffffffu;
  // Meshes made in this run, the last used first.
  std::list<std::pair<std::uint64_t, std::shared_ptr<const NavMeshData>>> remembered_;
  // Jobs still running, and the one whose mesh the scene waits for.
  std::vector<std::unique_ptr<NavMeshJob>> jobs_;
  NavMeshJob* pending_ = nullptr;
  // The terrains of the scene whose mesh is awaited: agents stand on them.
  std::vector<Ref<TerrainCollider>> pendingTerrains_;
  MeshSource lastSource_ = MeshSource::None;
  bool buildsHeld_ = false;
  // Between the scene's build and its unloading; agents that join before wait quietly.
  bool sceneLoaded_ = false;
  // The scene asked for no mesh (leaveSceneUnwalked).
  bool sceneUnwalked_ = false;
};

}  // namespace engine
