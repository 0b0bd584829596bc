#pragma once

#include "core/component.h"
#include "core/sequence.h"

namespace game {

// Class representing a one-shot effect that must not follow what it was made on: at start it
// leaves its parent where it stands, and 0.05 s of scaled time later it hides.
class particleoff final : public engine::Behaviour {
  ENGINE_COMPONENT(particleoff)

  // Detaches the object, waits 0.05 s of scaled time, deactivates it.
  engine::Sequence particles();

 protected:
  void onStart() override;
};

}  // namespace game
