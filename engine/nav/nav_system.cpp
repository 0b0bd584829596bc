#include "nav/nav_system.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/engine.h"
#include "core/log.h"
#include "nav/nav_mesh_agent.h"
#include "nav/nav_mesh_builder.h"
#include "nav/nav_scene_collector.h"

namespace engine {

namespace {

// An object that moved farther than this (world units, across the ground) since the
// system last put it down was moved by someone else: its agent follows it there.
constexpr float kMovedElsewhere = 1e-3f;
// Below this speed (units per second) an agent keeps its heading.
constexpr float kTurnSpeed = 0.05f;

}  // namespace

NavSystem::NavSystem(Engine& engine, NavBuildSettings settings)
    : engine_(engine), settings_(settings) {}

NavSystem::~NavSystem() = default;

bool NavSystem::rebuild() {
  NavSceneCollector collector(engine_);
  const NavGeometry geometry = collector.collect();
  if (!geometry.hasGround()) {
    // A scene without ground (a menu) has nothing to walk: no mesh, and nothing to say.
    setMesh(nullptr);
    return false;
  }
  std::vector<Ref<TerrainCollider>> terrains = collector.terrains();
  const bool built = build(geometry);
  if (built && !terrains.empty()) {
    setGroundHeight([terrains](float x, float z) -> std::optional<float> {
      for (const Ref<TerrainCollider>& terrain : terrains) {
        if (terrain && terrain->contains(x, z)) return terrain->heightAt(x, z);
      }
      return std::nullopt;
    });
  }
  return built;
}

bool NavSystem::build(const NavGeometry& geometry) {
  const auto start = std::chrono::steady_clock::now();
  NavMeshBuilder builder(settings_);
  std::unique_ptr<NavMesh> built = builder.build(geometry);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!built) {
    Log::warning("navigation mesh not built: {}", builder.error());
    setMesh(nullptr);
    return false;
  }
  if (!builder.error().empty()) Log::warning("navigation mesh: {}", builder.error());
  Log::info("navigation mesh: {} tiles, {} polygons, built in {:.0f} ms", built->tileCount(),
            built->polygonCount(), ms);
  setMesh(std::move(built));
  return true;
}

void NavSystem::setMesh(std::unique_ptr<NavMesh> mesh) {
  // Agents leave the old crowd before it goes; the new one takes them where they stand.
  for (const Ref<NavMeshAgent>& agent : agents_) {
    if (agent) agent->crowdId_ = -1;
  }
  crowd_.reset();
  mesh_ = std::move(mesh);
  groundHeight_ = nullptr;
  noMeshLogged_ = false;
  if (!mesh_) return;
  crowd_ = std::make_unique<NavCrowd>(*mesh_);
  for (const Ref<NavMeshAgent>& agent : agents_) {
    if (agent) place(*agent);
  }
}

void NavSystem::clear() {
  setMesh(nullptr);
}

void NavSystem::sceneLoaded() {
  rebuild();
}

void NavSystem::sceneUnloaded() {
  clear();
  std::erase_if(agents_, [](const Ref<NavMeshAgent>& agent) { return !agent; });
}

void NavSystem::join(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), Ref<NavMeshAgent>(&agent)) == agents_.end()) {
    agents_.emplace_back(&agent);
  }
  if (crowd_) {
    place(agent);
  } else {
    warnNoMesh();
  }
}

void NavSystem::leave(NavMeshAgent& agent) {
  if (crowd_ && agent.crowdId_ >= 0) crowd_->remove(agent.crowdId_);
  agent.crowdId_ = -1;
  std::erase_if(agents_,
                [&](const Ref<NavMeshAgent>& entry) { return !entry || entry.get() == &agent; });
}

bool NavSystem::place(NavMeshAgent& agent) {
  const vec3 at = agent.transform()->position();
  agent.crowdId_ = crowd_->add(at, agent.params_);
  if (agent.crowdId_ < 0) {
    if (!agent.offMeshLogged_) {
      Log::warning("NavMeshAgent on '{}' is not near the navigation mesh; it stays put",
                   agent.name());
      agent.offMeshLogged_ = true;
    }
    return false;
  }
  agent.lastWritten_ = at;
  if (agent.stopped_) crowd_->setStopped(agent.crowdId_, true);
  if (agent.wantsDestination_) {
    agent.wantsDestination_ = crowd_->setDestination(agent.crowdId_, agent.wanted_);
  }
  return true;
}

void NavSystem::warnNoMesh() {
  if (noMeshLogged_) return;
  Log::info("navigation: this scene has no navigation mesh; its agents stay put");
  noMeshLogged_ = true;
}

void NavSystem::animate(double scaledDelta) {
  if (!crowd_) return;
  const float seconds = float(scaledDelta);
  // Objects put somewhere else since the last frame take their agents along.
  for (const Ref<NavMeshAgent>& ref : agents_) {
    NavMeshAgent* agent = ref.get();
    if (!agent || agent->crowdId_ < 0 || !agent->updatePosition) continue;
    const vec3 at = agent->transform()->position();
    const vec2 moved(at.x - agent->lastWritten_.x, at.z - agent->lastWritten_.z);
    if (glm::length(moved) > kMovedElsewhere) {
      crowd_->warp(agent->crowdId_, at);
      agent->lastWritten_ = at;
    }
  }
  crowd_->update(seconds);
  if (!(seconds > 0.0f)) return;
  for (const Ref<NavMeshAgent>& ref : agents_) {
    NavMeshAgent* agent = ref.get();
    if (agent && agent->crowdId_ >= 0) moveObject(*agent, seconds);
  }
}

void NavSystem::moveObject(NavMeshAgent& agent, float seconds) {
  const NavAgentState state = crowd_->state(agent.crowdId_);
  Transform& transform = *agent.transform();
  if (agent.updatePosition) {
    vec3 at = state.position;
    if (groundHeight_) {
      if (const std::optional<float> ground = groundHeight_(at.x, at.z)) at.y = *ground;
    }
    transform.setPosition(at);
    agent.lastWritten_ = at;
  }
  const vec2 flat(state.velocity.x, state.velocity.z);
  if (agent.updateRotation && glm::length(flat) > kTurnSpeed) {
    const vec3 euler = transform.eulerAngles();
    const float wanted = glm::degrees(std::atan2(flat.x, flat.y));
    float turn = std::remainder(wanted - euler.y, 360.0f);
    const float most = std::max(agent.angularSpeed_, 0.0f) * seconds;
    turn = std::clamp(turn, -most, most);
    transform.setEulerAngles(vec3(euler.x, euler.y + turn, euler.z));
  }
}

}  // namespace engine
