#pragma once

#include "core/component.h"
#include "core/transform.h"
#include "nav/detail/nav_agent_params.h"

namespace engine {

class NavSystem;

// Class representing a scene object that walks the navigation mesh: given a destination
// it follows a path there, steering round obstacles and other agents, and brakes to stand
// just within its stopping distance. The navigation system moves the object (and turns it to face
// where it goes) once per frame, after the per-frame steps. While the component is
// disabled it leaves its object alone and takes no part in the crowd; enabling it again
// starts it afresh from wherever the object is, without a destination.
class NavMeshAgent final : public Component {
  ENGINE_COMPONENT(NavMeshAgent)
  NavMeshAgent() = default;
  // Copies take the settings only; a copy starts without a path.
  NavMeshAgent(const NavMeshAgent& other);

  // Heads for the mesh point nearest `target` (world units). False when that cannot
  // start: the agent is disabled, off the mesh, or no mesh is near the target. Without a
  // mesh yet, the destination is kept and taken up once a mesh is built.
  bool setDestination(vec3 target);
  // The destination on the mesh (or as asked for, while the agent is off the mesh).
  vec3 destination() const;
  // Drops the destination and the path; the agent slows to a halt.
  void resetPath();
  // Stands at once, keeping the path; resume() walks on.
  void stop() { setStopped(true); }
  void resume() { setStopped(false); }
  void setStopped(bool stopped);
  bool isStopped() const { return stopped_; }
  // Moves the object and the agent at once to the mesh point nearest `position`.
  bool warp(vec3 position);

  // Top speed, units per second.
  float speed() const { return params_.speed; }
  void setSpeed(float unitsPerSecond);
  // Most change of velocity, units per second squared.
  float acceleration() const { return params_.acceleration; }
  void setAcceleration(float unitsPerSecondSquared);
  // Fastest turn towards the walking direction, degrees per second.
  float angularSpeed() const { return angularSpeed_; }
  void setAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
  // Distance from the destination (along the path, units) at which the agent stands.
  float stoppingDistance() const { return params_.stoppingDistance; }
  void setStoppingDistance(float units);
  // Size of the agent for avoidance, units.
  float radius() const { return params_.radius; }
  void setRadius(float units);
  float height() const { return params_.height; }
  void setHeight(float units);
  // Whether it steers round other agents.
  bool avoidsOthers() const { return params_.avoidOthers; }
  void setAvoidsOthers(bool avoid);
  // Whether the system moves and turns the object (off: the game moves it itself).
  bool updatePosition = true;
  bool updateRotation = true;

  // Current velocity, units per second (zero while not on the mesh).
  vec3 velocity() const;
  // Path length left to the destination, units (the straight distance while the path is
  // searched for, zero without a destination).
  float remainingDistance() const;
  // A path to the destination exists (kept while stopped and after arriving).
  bool hasPath() const;
  // The path is still being searched for (it takes a frame or a few).
  bool pathPending() const;
  // The destination is out of reach; the path ends as close to it as the mesh allows.
  bool isPathPartial() const;
  // Came within the stopping distance of the destination and stands.
  bool hasArrived() const;
  // Placed on a navigation mesh and walking it.
  bool isOnNavMesh() const { return crowdId_ >= 0; }

  // Every movement setting at once.
  const NavAgentParams& params() const { return params_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class NavSystem;
  NavSystem* system() const;
  void pushParams();

  NavAgentParams params_;
  float angularSpeed_ = 120.0f;
  bool stopped_ = false;
  // Runtime state, owned by the navigation system while the agent is in its crowd.
  int crowdId_ = -1;
  bool wantsDestination_ = false;
  vec3 wanted_{0.0f};
  vec3 lastWritten_{0.0f};
  bool offMeshLogged_ = false;
  bool noSystemLogged_ = false;
};

}  // namespace engine
