#pragma once

#include "core/component.h"
#include "core/ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Class representing a panel that puts an advertisement icon away when it is shown.
class AdIcon_off : public engine::Behaviour {
  ENGINE_COMPONENT(AdIcon_off)

  engine::Ref<engine::GameObject> AdIcon;

 protected:
  void onEnable() override;
};

}  // namespace game
