/*
 * Gives the running scene a navigation mesh and walks its agents over it. A rebuild reduces
 * geometry and settings to a key, then takes the mesh from memory or leaves it to a job that
 * collectJobs() picks up from processInput() or waitForMesh(). Either way takeUp() assembles the
 * mesh and setMesh() swaps it in, with a new crowd that the agents are placed into. pending_ marks
 * the one job whose mesh the scene still wants; clearing it lets a job finish without touching the
 * scene. While a crowd exists, animate() moves it and copies the results back to the objects.
 */
#include "nav/nav_system.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/engine.h"
#include "core/log.h"
#include "nav/detail/nav_mesh_builder.h"
#include "nav/detail/nav_mesh_job.h"
#include "nav/detail/nav_mesh_key.h"
#include "nav/detail/nav_mesh_store.h"
#include "nav/detail/nav_scene_collector.h"
#include "nav/nav_mesh_agent.h"
#include "prefs/data_folder.h"

namespace engine {

namespace {

// An object that moved farther than this (world units, across the ground) since the
// system last put it down was moved by someone else: its agent follows it there.
constexpr float kMovedElsewhere = 1e-3f;
// Below this speed (units per second) an agent keeps its heading.
constexpr float kTurnSpeed = 0.05f;
// Bytes of mesh tiles kept in memory for scenes built again (the last mesh is always
// kept): a restart or a replay finds its mesh at once, and reading one again from disk
// takes a millisecond.
constexpr std::size_t kRememberedBytes = std::size_t(4) << 20;

}  // namespace

NavSystem::NavSystem(Engine& engine, NavBuildSettings settings)
    : engine_(engine), settings_(settings) {}

// Defined here because jobs_ owns NavMeshJob objects, a type the header only declares and which
// must be complete to be deleted.
NavSystem::~NavSystem() {
  // Running jobs stop between tiles; none of them touches the engine.
  pending_ = nullptr;
  jobs_.clear();
}

bool NavSystem::rebuild() {
  rebuildInBackground();
  waitForMesh();
  return mesh_ != nullptr;
}

void NavSystem::rebuildInBackground() {
  NavSceneCollector collector(engine_, obstacleLayers_);
  NavGeometry geometry = collector.collect();
  pending_ = nullptr;
  if (!geometry.hasGround()) {
    // A scene without ground (a menu) has nothing to walk: no mesh, and nothing to say.
    setMesh(nullptr);
    return;
  }
  // Set before takeUp() can run, now or when the job ends, since takeUp() reads the terrains from
  // here.
  pendingTerrains_ = collector.terrains();
  // The key has to be taken while the geometry is still whole; further down it is moved into the
  // job.
  const std::uint64_t key = navMeshKey(geometry, settings_);
  if (std::shared_ptr<const NavMeshData> known = recall(key)) {
    takeUp(*known, MeshSource::Memory, 0.0);
    return;
  }
  setMesh(nullptr);
  // A scene built again while its mesh is still being made waits for the same job.
  for (const std::unique_ptr<NavMeshJob>& job : jobs_) {
    if (job->key() == key) pending_ = job.get();
  }
  if (!pending_) {
    jobs_.push_back(std::make_unique<NavMeshJob>(
        std::move(geometry), settings_, key, usableCacheFolder(), buildsHeld_, shippedFolders_));
    pending_ = jobs_.back().get();
  }
}

std::optional<std::filesystem::path> NavSystem::usableCacheFolder() {
  if (cacheFolder_.empty()) return std::nullopt;
  if (!cacheChecked_) {
    cacheChecked_ = true;
    std::string error;
    // The result is kept until setCacheFolder() resets cacheChecked_, so a refused folder is
    // warned about once and not on each rebuild.
    cacheUsable_ = checkCacheFolder(cacheFolder_, error);
    if (cacheUsable_) {
      NavMeshStore(cacheFolder_).removeLeftovers();
    } else {
      Log::warning("navigation meshes not cached: {}; they are built in memory", error);
    }
  }
  if (!cacheUsable_) return std::nullopt;
  return cacheFolder_;
}

void NavSystem::waitForMesh() {
  if (pending_) pending_->wait();
  collectJobs();
}

void NavSystem::setBuildsHeld(bool held) {
  buildsHeld_ = held;
  if (held) return;
  for (const std::unique_ptr<NavMeshJob>& job : jobs_) job->start();
}

void NavSystem::processInput() {
  if (!jobs_.empty()) collectJobs();
}

void NavSystem::collectJobs() {
  for (std::size_t i = 0; i < jobs_.size();) {
    NavMeshJob& job = *jobs_[i];
    if (!job.done()) {
      ++i;
      continue;
    }
    for (const NavMeshJob::Note& note : job.notes()) {
      if (note.warning) {
        Log::warning("{}", note.text);
      } else {
        Log::info("{}", note.text);
      }
    }
    // Data is remembered even when the scene no longer waits for this job, so going back to that
    // layout finds it in memory.
    if (job.data()) remember(job.key(), job.data());
    if (&job == pending_) {
      pending_ = nullptr;
      if (job.data()) {
        takeUp(*job.data(),
               job.source() == NavMeshJob::Source::Store ? MeshSource::Disk : MeshSource::Build,
               job.milliseconds());
      } else if (!agents_.empty()) {
        warnNoMesh();
      }
    }
    // The next job slides into slot i, so i does not advance here. The job dies with this line,
    // which is why its data is used and pending_ is cleared before it.
    jobs_.erase(jobs_.begin() + std::ptrdiff_t(i));
  }
}

void NavSystem::takeUp(const NavMeshData& data, MeshSource source, double milliseconds) {
  std::string problems;
  std::unique_ptr<NavMesh> mesh = NavMeshBuilder::assemble(data, settings_, problems);
  if (!mesh) {
    Log::warning("navigation mesh not built: {}", problems);
    setMesh(nullptr);
    return;
  }
  if (!problems.empty()) Log::warning("navigation mesh: {}", problems);
  lastSource_ = source;
  if (source == MeshSource::Build) {
    Log::info("navigation mesh: {} tiles, {} polygons, built in {:.0f} ms", mesh->tileCount(),
              mesh->polygonCount(), milliseconds);
  } else if (source == MeshSource::Memory) {
    Log::info("navigation mesh: {} tiles, {} polygons, kept from an earlier build",
              mesh->tileCount(), mesh->polygonCount());
  } else if (source == MeshSource::Disk) {
    Log::info("navigation mesh: {} tiles, {} polygons, read from the cache in {:.0f} ms",
              mesh->tileCount(), mesh->polygonCount(), milliseconds);
  }
  setMesh(std::move(mesh));
  // Has to follow setMesh(), which clears groundHeight_. The function holds its own copy of the
  // list because pendingTerrains_ changes with the next rebuild or unload, and it tests each
  // reference on every call. The first terrain that contains the point gives the height.
  std::vector<Ref<TerrainCollider>> terrains = pendingTerrains_;
  if (!terrains.empty()) {
    setGroundHeight([terrains](float x, float z) -> std::optional<float> {
      for (const Ref<TerrainCollider>& terrain : terrains) {
        if (terrain && terrain->contains(x, z)) return terrain->heightAt(x, z);
      }
      return std::nullopt;
    });
  }
}

// Puts the entry in front, replacing one with the same key, then drops old entries from the back
// of the budget. The running sum includes entries already dropped, so once it passes 4 MiB
// everything older goes too: sizes of 1, 2, 3 and 0.5 MiB sum to 1, 3, 6 and 6.5, and the last two
// are erased.
void NavSystem::remember(std::uint64_t key, std::shared_ptr<const NavMeshData> data) {
  std::erase_if(remembered_, [key](const auto& entry) { return entry.first == key; });
  remembered_.emplace_front(key, std::move(data));
  // The meshes of the last few layouts: enough for a restart or a replay, little memory.
  std::size_t bytes = 0;
  for (auto it = remembered_.begin(); it != remembered_.end();) {
    bytes += it->second->byteSize();
    if (it != remembered_.begin() && bytes > kRememberedBytes) {
      it = remembered_.erase(it);
    } else {
      ++it;
    }
  }
}

std::shared_ptr<const NavMeshData> NavSystem::recall(std::uint64_t key) {
  for (auto it = remembered_.begin(); it != remembered_.end(); ++it) {
    if (it->first != key) continue;
    // Moving the entry to the front marks it as last used, so remember() drops it last. Splicing
    // relinks the node without copying the data.
    remembered_.splice(remembered_.begin(), remembered_, it);
    return remembered_.front().second;
  }
  return nullptr;
}

// Builds on the calling thread and bypasses the memory and disk caches. Clearing pending_ first
// keeps a job that ends later from replacing this mesh. No terrain heights are installed, and
// setMesh() drops earlier ones, so a caller that wants a ground height sets it afterwards.
bool NavSystem::build(const NavGeometry& geometry) {
  pending_ = nullptr;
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
  // The crowd was made from *mesh_, so it goes before that mesh is replaced.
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
  sceneLoaded_ = true;
  if (sceneUnwalked_) {
    setMesh(nullptr);
    if (!agents_.empty()) warnNoMesh();
    return;
  }
  rebuildInBackground();
  // With neither a mesh nor a job left, none will arrive by itself, so waiting agents are worth a
  // log line.
  if (!mesh_ && !pending_ && !agents_.empty()) warnNoMesh();
}

void NavSystem::sceneUnloaded() {
  // A job still running finishes for the memory and disk caches; the next scene does not
  // wait for it.
  pending_ = nullptr;
  pendingTerrains_.clear();
  sceneLoaded_ = false;
  sceneUnwalked_ = false;
  clear();
  // Agents whose objects outlive the scene stay listed, and the next setMesh() with a mesh places
  // them again.
  std::erase_if(agents_, [](const Ref<NavMeshAgent>& agent) { return !agent; });
}

void NavSystem::join(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), Ref<NavMeshAgent>(&agent)) == agents_.end()) {
    agents_.emplace_back(&agent);
  }
  // With a job pending the agent is only listed; setMesh() places it once the mesh arrives.
  if (crowd_) {
    place(agent);
  } else if (sceneLoaded_ && !pending_) {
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
  // Records the object's own position, so that the next animate() does not take the placing itself
  // for a move from outside.
  agent.lastWritten_ = at;
  if (agent.stopped_) crowd_->setStopped(agent.crowdId_, true);
  // A destination asked for earlier is handed to the new crowd, and the flag then records whether
  // the crowd accepted it.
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
    // Height is left out because moveObject() may write the terrain's height instead of the
    // crowd's.
    const vec2 moved(at.x - agent->lastWritten_.x, at.z - agent->lastWritten_.z);
    if (glm::length(moved) > kMovedElsewhere) {
      crowd_->warp(agent->crowdId_, at);
      agent->lastWritten_ = at;
    }
  }
  crowd_->update(seconds);
  // A paused frame still updates the crowd but leaves the objects alone. Written this way, the
  // test also stops on a NaN.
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
    // flat.y holds the world z speed, so heading 0 faces +Z and a velocity along +X gives 90
    // degrees.
    const float wanted = glm::degrees(std::atan2(flat.x, flat.y));
    // Takes the shorter way round: from 170 to -170 the difference is -340, which becomes a turn
    // of 20.
    float turn = std::remainder(wanted - euler.y, 360.0f);
    // At 120 degrees per second, a frame of 0.02 s turns at most 2.4 degrees. The max() keeps the
    // clamp's bounds in order when the angular speed is negative.
    const float most = std::max(agent.angularSpeed_, 0.0f) * seconds;
    turn = std::clamp(turn, -most, most);
    transform.setEulerAngles(vec3(euler.x, euler.y + turn, euler.z));
  }
}

}  // namespace engine
