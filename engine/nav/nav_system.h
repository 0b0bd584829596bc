#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/ref.h"
#include "core/system.h"
#include "nav/nav_build_settings.h"
#include "nav/nav_crowd.h"
#include "nav/nav_geometry.h"
#include "nav/nav_mesh.h"

namespace engine {

class Engine;
class NavMeshAgent;

// Class representing navigation for the running engine: the current scene's mesh, built
// from its colliders right after the scene is built (or on request), and the crowd of
// agents walking it. The crowd moves once per frame in the animation step, on the frame's
// scaled time: after the per-frame steps have set destinations, before the after-all
// steps (cameras) read where the agents went, and slowed by the time scale like
// everything else. A scene change drops the mesh and the crowd.
class NavSystem final : public EngineSystem {
 public:
  // Gives the ground height (world units) at a world x, z, or nothing off the ground.
  using GroundHeight = std::function<std::optional<float>(float x, float z)>;

  explicit NavSystem(Engine& engine, NavBuildSettings settings = {});
  ~NavSystem() override;

  // Builds the mesh from the scene's colliders; false when there is nothing to walk.
  bool rebuild();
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
  void moveObject(NavMeshAgent& agent, float seconds);

  Engine& engine_;
  NavBuildSettings settings_;
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<Ref<NavMeshAgent>> agents_;
  GroundHeight groundHeight_;
  bool noMeshLogged_ = false;
};

}  // namespace engine
