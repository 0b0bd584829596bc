#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "nav/detail/nav_agent_params.h"
#include "nav/detail/nav_agent_state.h"
#include "nav/detail/nav_mesh.h"

namespace engine {

// Class representing the agents walking one navigation mesh together: each follows its
// path to its destination, steers round the others and brakes to stop at its stopping
// distance. Agents are named by small ids that stay valid until removed; the crowd grows
// as agents join. It must not outlive its mesh.
class NavCrowd {
 public:
  explicit NavCrowd(const NavMesh& mesh);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Places an agent at the mesh point nearest `position`; -1 when no mesh is near.
  int add(glm::vec3 position, const NavAgentParams& params);
  // Takes the agent out; its id may be given to a later agent.
  void remove(int id);
  // Whether `id` names an agent of this crowd.
  bool contains(int id) const;
  // Changes how the agent moves, from the next update on.
  void setParams(int id, const NavAgentParams& params);
  const NavAgentParams& params(int id) const;

  // Sends the agent to the mesh point nearest `destination`; false when no mesh is near
  // it (the agent then keeps what it was doing).
  bool setDestination(int id, glm::vec3 destination);
  // Forgets the destination; the agent slows to a halt.
  void clearDestination(int id);
  // A stopped agent stands at once and keeps its destination for when it resumes.
  void setStopped(int id, bool stopped);
  // Moves the agent at once to the mesh point nearest `position`, keeping its
  // destination; false (and the agent stays) when no mesh is near.
  bool warp(int id, glm::vec3 position);

  // Moves every agent on by `seconds`; nothing happens for zero or less.
  void update(float seconds);

  // What the agent is doing after the latest update.
  NavAgentState state(int id) const;
  // Agents in the crowd.
  int agentCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
