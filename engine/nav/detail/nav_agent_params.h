#pragma once

namespace engine {

// How one crowd agent moves. Lengths are world units, speeds units per second,
// acceleration units per second squared.
struct NavAgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  // Top speed and the most the velocity changes per second.
  float speed = 3.5f;
  float acceleration = 8.0f;
  // The agent brakes to stand this far (along its path) from its destination.
  float stoppingDistance = 0.0f;
  // Steer round other agents and keep apart from them.
  bool avoidOthers = true;
};

}  // namespace engine
