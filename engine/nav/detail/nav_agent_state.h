#pragma once

#include <glm/glm.hpp>

namespace engine {

// What a crowd agent is doing, as read after the crowd's latest update.
struct NavAgentState {
  // On the mesh, world units; velocity in units per second.
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  // A destination was given and not cleared; `destination` is the mesh point it became.
  bool hasDestination = false;
  glm::vec3 destination{0.0f};
  // A path to the destination exists (it may end short of it: see partialPath).
  bool hasPath = false;
  // The path is still being searched for.
  bool pathPending = false;
  // The destination cannot be reached; the path leads as close as the mesh allows.
  bool partialPath = false;
  // The agent came within its stopping distance and stands.
  bool arrived = false;
  bool stopped = false;
  // Along the path to its end, world units; the straight distance while the path is
  // pending; zero without a destination.
  float remainingDistance = 0.0f;
};

}  // namespace engine
