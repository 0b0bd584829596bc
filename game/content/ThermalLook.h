#pragma once

#include "content/GameData.h"
#include "core/engine.h"

namespace game {

class InfraredHandler;

// Class giving an animal its thermal look: the InfraredHandler on the animal's root with a
// thermal material of the kind (a hot body, drawn bright whatever the light) and three
// thermal parts, heat glows of the head, the chest and the whole body that only the animal
// camera draws; and the outline shown while the player aims at it. Every animal template, passive
// or aggressive, is given it by its builder.
class ThermalLook {
 public:
  ThermalLook() = delete;

  // The thermal parts of every kind, in order: head, chest, whole body.
  static constexpr int kPartCount = 3;

  // Adds the thermal skin and parts to the animal template `root`, whose first child is
  // its model. Returns the handler.
  static InfraredHandler* attachTo(engine::Engine& engine, engine::GameObject& root,
                                   const AnimalKind& kind);
};

}  // namespace game
