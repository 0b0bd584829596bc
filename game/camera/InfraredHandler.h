#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "core/sequence.h"
#include "render/material.h"
#include "render/renderer.h"

namespace game {

class LevelsHandler;

// Class representing an animal's thermal skin. While the level's thermal vision is on, the
// animal's model (its first child) wears the thermal material; in the last 0.2 s of a use it
// wears its own materials again, and 0.5 s later it is ready for the next use. The
// animal's thermal parts (heat glows that only the animal camera draws) are switched on by
// the level's rule when it starts and stay on.
class InfraredHandler final : public engine::Behaviour {
  ENGINE_COMPONENT(InfraredHandler)

  // This animal wears the thermal material.
  bool isInfrared = false;
  // This animal has been switched back for the current use.
  bool IsStandred = false;
  // The thermal material, and the animal's own (its body's) material.
  std::shared_ptr<engine::Material> InfraredMaterials;
  std::shared_ptr<engine::Material> StandredMaterial;
  // The level controller, found in the scene before the first frame.
  engine::Ref<LevelsHandler> levelsContollerObject;
  // The animal's thermal parts.
  std::vector<engine::Ref<engine::GameObject>> InfraradParts;

  // Puts the thermal material on the model and switches the thermal parts on.
  void Infrared();
  // Puts the animal's own materials back and starts wait_satandard.
  void StandredMaterialController();
  // Waits 0.5 s of scaled time, then clears isInfrared and IsStandred.
  engine::Sequence wait_satandard();
  // Deactivates the animal's third child (for scene events).
  void Camoff();
  // Which thermal parts a level shows: level index 2 or 12 only entry 2, 5 or 15 only
  // entry 0, any other every entry.
  static bool partShown(std::int32_t levelIndex, std::size_t part);

 protected:
  void onStart() override;
  void update() override;

 private:
  // The renderers the swap acts on: the skinned model of the first child, or every part of
  // a model built from rigid parts.
  std::vector<engine::Renderer*> modelRenderers() const;
  void showParts();

  struct Worn {
    engine::Ref<engine::Renderer> renderer;
    std::vector<std::shared_ptr<engine::Material>> materials;
  };
  // What each renderer wore before the thermal material went on.
  std::vector<Worn> own_;
};

}  // namespace game
