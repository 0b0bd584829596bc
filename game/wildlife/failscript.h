#pragma once

#include "core/component.h"

namespace game {

// Class representing a border the animals must not cross, on a trigger volume: an animal
// (tag "Enemy") entering it fails the level while the level is being played. The player
// may cross it.
class failscript final : public engine::Behaviour {
  ENGINE_COMPONENT(failscript)

 protected:
  void onTriggerEnter(engine::Collider& other) override;
};

// Fails the level for an entry by an object with one of the given tags, while the level is
// being played: a level already won or failed keeps its result panel.
void failLevelOnEntry(const engine::Collider& other, bool playerToo);

}  // namespace game
