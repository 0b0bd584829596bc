#pragma once

#include "core/component.h"
#include "core/ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Class representing an advertisement icon that comes and goes with its panel: shown when
// the panel is, hidden when it is hidden.
class AdIcon_Handler : public engine::Behaviour {
  ENGINE_COMPONENT(AdIcon_Handler)

  engine::Ref<engine::GameObject> AdIcon;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace game
