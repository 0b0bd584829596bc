/*
 * Links a scene object to its agent in the navigation crowd and passes settings, destinations and
 * questions about its state between the two. Nothing here assigns crowdId_, yet it decides what a
 * call does: at 0 or above the call goes to the crowd, below 0 the value is just kept or a neutral
 * answer given. Code past that test uses system() and crowd() without a null check, so the id must
 * be below 0 whenever either is gone.
 */
#include "nav/nav_mesh_agent.h"

#include "core/engine.h"
#include "core/log.h"
#include "nav/nav_system.h"

namespace engine {

// The runtime fields take their defaults, so a copy starts with crowdId_ -1 even when `other` is
// in the crowd.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      updatePosition(other.updatePosition),
      updateRotation(other.updateRotation),
      params_(other.params_),
      angularSpeed_(other.angularSpeed_),
      stopped_(other.stopped_) {}

NavSystem* NavMeshAgent::system() const {
  return gameObject()->engine().system<NavSystem>();
}

void NavMeshAgent::onEnable() {
  NavSystem* nav = system();
  if (!nav) {
    if (!noSystemLogged_) {
      Log::warning("NavMeshAgent on '{}': the engine has no navigation system; it stays put",
                   name());
      noSystemLogged_ = true;
    }
    return;
  }
  nav->join(*this);
}

void NavMeshAgent::onDisable() {
  if (NavSystem* nav = system()) nav->leave(*this);
  // wanted_ is kept, so destination() still gives the old target, but it no longer counts as
  // wanted.
  wantsDestination_ = false;
}

bool NavMeshAgent::setDestination(vec3 target) {
  if (!isActiveAndEnabled()) return false;
  NavSystem* nav = system();
  if (!nav) return false;
  if (crowdId_ < 0) {
    // Taken up when the agent is placed on a mesh; one still being made is no fault.
    wantsDestination_ = true;
    wanted_ = target;
    if (!nav->crowd() && !nav->meshPending()) nav->warnNoMesh();
    return false;
  }
  // Stored before the crowd answers, so a refused target still shows in destination() when the
  // crowd holds none.
  wanted_ = target;
  wantsDestination_ = nav->crowd()->setDestination(crowdId_, target);
  return wantsDestination_;
}

vec3 NavMeshAgent::destination() const {
  if (crowdId_ >= 0) {
    const NavAgentState state = system()->crowd()->state(crowdId_);
    if (state.hasDestination) return state.destination;
  }
  return wanted_;
}

void NavMeshAgent::resetPath() {
  wantsDestination_ = false;
  if (crowdId_ >= 0) system()->crowd()->clearDestination(crowdId_);
}

void NavMeshAgent::setStopped(bool stopped) {
  stopped_ = stopped;
  if (crowdId_ >= 0) system()->crowd()->setStopped(crowdId_, stopped);
}

bool NavMeshAgent::warp(vec3 position) {
  if (crowdId_ < 0) return false;
  NavCrowd& crowd = *system()->crowd();
  if (!crowd.warp(crowdId_, position)) return false;
  // The crowd may settle on another point than the one asked for, so the transform takes the
  // position read back from it.
  const vec3 placed = crowd.state(crowdId_).position;
  transform()->setPosition(placed);
  lastWritten_ = placed;
  return true;
}

void NavMeshAgent::pushParams() {
  // The whole set goes over on each change; outside the crowd the new value just stays in params_.
  if (crowdId_ >= 0) system()->crowd()->setParams(crowdId_, params_);
}

void NavMeshAgent::setSpeed(float unitsPerSecond) {
  params_.speed = unitsPerSecond;
  pushParams();
}

void NavMeshAgent::setAcceleration(float unitsPerSecondSquared) {
  params_.acceleration = unitsPerSecondSquared;
  pushParams();
}

void NavMeshAgent::setStoppingDistance(float units) {
  params_.stoppingDistance = units;
  pushParams();
}

void NavMeshAgent::setRadius(float units) {
  params_.radius = units;
  pushParams();
}

void NavMeshAgent::setHeight(float units) {
  params_.height = units;
  pushParams();
}

void NavMeshAgent::setAvoidsOthers(bool avoid) {
  params_.avoidOthers = avoid;
  pushParams();
}

vec3 NavMeshAgent::velocity() const {
  return crowdId_ >= 0 ? system()->crowd()->state(crowdId_).velocity : vec3(0.0f);
}

float NavMeshAgent::remainingDistance() const {
  // Also 0 off the mesh, so 0 alone does not mean arrival; hasArrived() is false there.
  return crowdId_ >= 0 ? system()->crowd()->state(crowdId_).remainingDistance : 0.0f;
}

bool NavMeshAgent::hasPath() const {
  return crowdId_ >= 0 && system()->crowd()->state(crowdId_).hasPath;
}

bool NavMeshAgent::pathPending() const {
  return crowdId_ >= 0 && system()->crowd()->state(crowdId_).pathPending;
}

bool NavMeshAgent::isPathPartial() const {
  return crowdId_ >= 0 && system()->crowd()->state(crowdId_).partialPath;
}

bool NavMeshAgent::hasArrived() const {
  return crowdId_ >= 0 && system()->crowd()->state(crowdId_).arrived;
}

}  // namespace engine
