#pragma once

#include <glm/glm.hpp>

#include "content/GameData.h"
#include "render/mesh.h"

namespace game {

// Class giving an animal's coat pattern, painted into its body's vertex colours, from the kind's
// two colours: a tiger's and a zebra's stripes across the body, a cheetah's spots, and for every
// kind a lighter belly and a darker back, so the shape reads through the scope as a living
// animal rather than a flat-coloured solid. The pattern is laid out in the animal's own
// space (metres), so body and neck and head carry one pattern across their joins.
class CoatPattern {
 public:
  CoatPattern() = delete;

  // The coat's colour at a point of the animal (metres from the model's origin).
  static glm::vec3 colorAt(const AnimalKind& kind, glm::vec3 point);
};

}  // namespace game
