#include "nav/detail/nav_crowd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <recastnavigation/DetourCrowd.h>

#include "nav/detail/nav_mesh_impl.h"

namespace engine {

namespace {

constexpr int kInitialCapacity = 64;
// An agent this close beyond its stopping distance counts as there: a path's end is
// approached ever more slowly and would otherwise never quite be reached.
constexpr float kArrivalSlack = 0.05f;
// A new destination this close to the current one keeps the current path.
constexpr float kSameDestination = 0.01f;
// How far around a point the mesh is searched for the point's place on it.
const float kSearchHalfExtents[3] = {2.0f, 4.0f, 2.0f};

glm::vec3 toVec(const float* v) {
  return glm::vec3(v[0], v[1], v[2]);
}

struct Slot {
  bool live = false;
  int index = -1;
  NavAgentParams params;
  bool hasDestination = false;
  glm::vec3 destination{0.0f};
  dtPolyRef destinationRef = 0;
  bool arrived = false;
  bool stopped = false;
  float remaining = 0.0f;
};

struct CrowdFree {
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

}  // namespace

struct NavCrowd::Impl {
  explicit Impl(const NavMesh::Impl& meshImpl) : mesh(meshImpl) {}

  const NavMesh::Impl& mesh;
  std::unique_ptr<dtCrowd, CrowdFree> crowd;
  int capacity = 0;
  float maxRadius = 0.0f;
  std::vector<Slot> slots;
  std::vector<int> freeIds;
  int live = 0;

  Slot& slot(int id) {
    if (!valid(id)) throw std::out_of_range("no such navigation agent");
    return slots[std::size_t(id)];
  }
  bool valid(int id) const {
    return id >= 0 && std::size_t(id) < slots.size() && slots[std::size_t(id)].live;
  }

  std::unique_ptr<dtCrowd, CrowdFree> makeCrowd(int agents, float radius) const {
    std::unique_ptr<dtCrowd, CrowdFree> made(dtAllocCrowd());
    if (!made || !made->init(agents, radius, mesh.mesh)) {
      throw std::runtime_error("navigation crowd could not be set up (out of memory)");
    }
    dtObstacleAvoidanceParams avoidance{};
    avoidance.velBias = 0.5f;
    avoidance.weightDesVel = 2.0f;
    avoidance.weightCurVel = 0.75f;
    avoidance.weightSide = 0.75f;
    avoidance.weightToi = 2.5f;
    avoidance.horizTime = 2.5f;
    avoidance.gridSize = 33;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    made->setObstacleAvoidanceParams(0, &avoidance);
    return made;
  }

  static dtCrowdAgentParams toLibrary(const NavAgentParams& p, float speed) {
    dtCrowdAgentParams out;
    std::memset(&out, 0, sizeof out);
    out.radius = std::max(p.radius, 0.0f);
    out.height = std::max(p.height, 0.01f);
    out.maxAcceleration = std::max(p.acceleration, 0.0f);
    out.maxSpeed = std::max(speed, 0.0f);
    out.collisionQueryRange = std::max(out.radius * 12.0f, 1.0f);
    out.pathOptimizationRange = std::max(out.radius * 30.0f, 1.0f);
    out.separationWeight = 2.0f;
    out.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (p.avoidOthers) out.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    out.obstacleAvoidanceType = 0;
    out.queryFilterType = 0;
    return out;
  }

  // The mesh point nearest `point` and its polygon; ref 0 when none is near.
  dtPolyRef nearest(glm::vec3 point, glm::vec3& onMesh) const {
    dtPolyRef ref = 0;
    float found[3];
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    if (dtStatusFailed(query->findNearestPoly(&point.x, kSearchHalfExtents, crowd->getFilter(0),
                                              &ref, found)) ||
        ref == 0) {
      return 0;
    }
    onMesh = toVec(found);
    return ref;
  }

  // Puts the agent of `s` into the crowd at a mesh point and resumes its errand.
  bool place(Slot& s, glm::vec3 onMesh) {
    const dtCrowdAgentParams p = toLibrary(s.params, s.params.speed);
    s.index = crowd->addAgent(&onMesh.x, &p);
    if (s.index < 0) return false;
    resume(s);
    return true;
  }

  void resume(Slot& s) {
    if (s.hasDestination && !s.arrived && !s.stopped) {
      crowd->requestMoveTarget(s.index, s.destinationRef, &s.destination.x);
    }
  }

  void halt(const Slot& s) {
    crowd->resetMoveTarget(s.index);
    dtCrowdAgent* agent = crowd->getEditableAgent(s.index);
    for (float* v : {agent->vel, agent->nvel, agent->dvel}) v[0] = v[1] = v[2] = 0.0f;
  }

  // A fresh crowd big enough for `agents` of up to `radius`, with everyone moved over.
  void grow(int agents, float radius) {
    const int newCapacity = std::max({agents, capacity * 2, kInitialCapacity});
    const float newRadius = std::max(radius, maxRadius);
    std::vector<glm::vec3> positions(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i].live) positions[i] = toVec(crowd->getAgent(slots[i].index)->npos);
    }
    crowd = makeCrowd(newCapacity, newRadius);
    capacity = newCapacity;
    maxRadius = newRadius;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i].live) place(slots[i], positions[i]);
    }
  }

  // Path length from the agent through its next corners to the end of its path.
  static float remainingAlongPath(const dtCrowdAgent& agent) {
    glm::vec3 at = toVec(agent.npos);
    float total = 0.0f;
    for (int i = 0; i < agent.ncorners; ++i) {
      const glm::vec3 corner = toVec(&agent.cornerVerts[3 * i]);
      total += glm::distance(at, corner);
      at = corner;
    }
    const bool endSeen =
        agent.ncorners > 0 && (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!endSeen) total += glm::distance(at, toVec(agent.corridor.getTarget()));
    return total;
  }
};

NavCrowd::NavCrowd(const NavMesh& mesh) : impl_(std::make_unique<Impl>(*mesh.impl_)) {
  impl_->crowd = impl_->makeCrowd(kInitialCapacity, 1.0f);
  impl_->capacity = kInitialCapacity;
  impl_->maxRadius = 1.0f;
}

NavCrowd::~NavCrowd() = default;

int NavCrowd::add(glm::vec3 position, const NavAgentParams& params) {
  Impl& m = *impl_;
  glm::vec3 onMesh;
  if (m.nearest(position, onMesh) == 0) return -1;
  if (m.live + 1 > m.capacity || params.radius > m.maxRadius) m.grow(m.live + 1, params.radius);
  int id;
  if (!m.freeIds.empty()) {
    id = m.freeIds.back();
    m.freeIds.pop_back();
  } else {
    id = int(m.slots.size());
    m.slots.emplace_back();
  }
  Slot& s = m.slots[std::size_t(id)];
  s = Slot{};
  s.live = true;
  s.params = params;
  if (!m.place(s, onMesh)) {
    s.live = false;
    m.freeIds.push_back(id);
    return -1;
  }
  ++m.live;
  return id;
}

void NavCrowd::remove(int id) {
  Impl& m = *impl_;
  if (!m.valid(id)) return;
  Slot& s = m.slots[std::size_t(id)];
  m.crowd->removeAgent(s.index);
  s = Slot{};
  m.freeIds.push_back(id);
  --m.live;
}

bool NavCrowd::contains(int id) const {
  return impl_->valid(id);
}

int NavCrowd::agentCount() const {
  return impl_->live;
}

void NavCrowd::setParams(int id, const NavAgentParams& params) {
  Impl& m = *impl_;
  Slot& s = m.slot(id);
  if (params.radius > m.maxRadius) {
    s.params = params;
    m.grow(m.live, params.radius);
    return;
  }
  const float speed = m.crowd->getAgent(s.index)->params.maxSpeed;
  s.params = params;
  // Keep the braking speed of this frame; the next update works out a new one.
  const dtCrowdAgentParams p = Impl::toLibrary(params, std::min(speed, params.speed));
  m.crowd->updateAgentParameters(s.index, &p);
}

const NavAgentParams& NavCrowd::params(int id) const {
  return impl_->slot(id).params;
}

bool NavCrowd::setDestination(int id, glm::vec3 destination) {
  Impl& m = *impl_;
  Slot& s = m.slot(id);
  glm::vec3 onMesh;
  const dtPolyRef ref = m.nearest(destination, onMesh);
  if (ref == 0) return false;
  if (s.hasDestination && glm::distance(onMesh, s.destination) < kSameDestination) return true;
  s.hasDestination = true;
  s.destination = onMesh;
  s.destinationRef = ref;
  s.arrived = false;
  s.remaining = glm::distance(toVec(m.crowd->getAgent(s.index)->npos), onMesh);
  const dtCrowdAgentParams p = Impl::toLibrary(s.params, s.params.speed);
  m.crowd->updateAgentParameters(s.index, &p);
  m.resume(s);
  return true;
}

void NavCrowd::clearDestination(int id) {
  Impl& m = *impl_;
  Slot& s = m.slot(id);
  m.crowd->resetMoveTarget(s.index);
  s.hasDestination = false;
  s.arrived = false;
  s.remaining = 0.0f;
}

void NavCrowd::setStopped(int id, bool stopped) {
  Impl& m = *impl_;
  Slot& s = m.slot(id);
  if (s.stopped == stopped) return;
  s.stopped = stopped;
  if (stopped) {
    m.halt(s);
  } else {
    m.resume(s);
  }
}

bool NavCrowd::warp(int id, glm::vec3 position) {
  Impl& m = *impl_;
  Slot& s = m.slot(id);
  glm::vec3 onMesh;
  if (m.nearest(position, onMesh) == 0) return false;
  m.crowd->removeAgent(s.index);
  if (!m.place(s, onMesh)) {
    // The slot just freed takes it back; the crowd never runs full here.
    throw std::runtime_error("navigation agent could not be put back into the crowd");
  }
  return true;
}

void NavCrowd::update(float seconds) {
  Impl& m = *impl_;
  if (!(seconds > 0.0f)) return;
  m.crowd->update(seconds, nullptr);
  for (Slot& s : m.slots) {
    if (!s.live || !s.hasDestination || s.arrived || s.stopped) continue;
    const dtCrowdAgent& agent = *m.crowd->getAgent(s.index);
    if (agent.targetState != DT_CROWDAGENT_TARGET_VALID) {
      s.remaining = glm::distance(toVec(agent.npos), s.destination);
      continue;
    }
    // With a path, the corners are as fresh as this update; none are left once the agent
    // stands on the end of its path.
    s.remaining = agent.ncorners > 0
                      ? Impl::remainingAlongPath(agent)
                      : glm::distance(toVec(agent.npos), toVec(agent.corridor.getTarget()));
    const bool reachesDestination = agent.corridor.getLastPoly() == s.destinationRef;
    // An agent told to stop some way off aims the slack inside that distance, so that it
    // stands within it (whoever waits for it to come that near sees it come).
    const float stopping = std::max(s.params.stoppingDistance, 0.0f);
    const float stand = stopping >= kArrivalSlack ? stopping - kArrivalSlack : stopping;
    const float left = s.remaining - stand;
    if (reachesDestination && left <= kArrivalSlack) {
      s.arrived = true;
      m.halt(s);
      continue;
    }
    // Brake so as to stand at the stopping distance: the top speed from which the agent's
    // acceleration still stops it in the path that is left.
    const float braking =
        std::sqrt(2.0f * std::max(s.params.acceleration, 0.0f) * std::max(left, 0.0f));
    const float speed = reachesDestination ? std::min(s.params.speed, braking) : s.params.speed;
    if (speed != agent.params.maxSpeed) {
      const dtCrowdAgentParams p = Impl::toLibrary(s.params, speed);
      m.crowd->updateAgentParameters(s.index, &p);
    }
  }
}

NavAgentState NavCrowd::state(int id) const {
  Impl& m = *impl_;
  const Slot& s = m.slot(id);
  const dtCrowdAgent& agent = *m.crowd->getAgent(s.index);
  NavAgentState out;
  out.position = toVec(agent.npos);
  out.velocity = toVec(agent.vel);
  out.hasDestination = s.hasDestination;
  out.destination = s.destination;
  out.arrived = s.arrived;
  out.stopped = s.stopped;
  out.remainingDistance = s.hasDestination ? s.remaining : 0.0f;
  if (s.hasDestination) {
    const bool searching = agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    const bool active = !s.arrived && !s.stopped;
    out.pathPending = active && searching;
    out.hasPath = s.arrived || s.stopped || agent.targetState == DT_CROWDAGENT_TARGET_VALID;
    out.partialPath = active && agent.targetState == DT_CROWDAGENT_TARGET_VALID &&
                      agent.corridor.getLastPoly() != s.destinationRef;
  }
  return out;
}

}  // namespace engine
