#pragma once

#include <vector>

#include "core/component.h"
#include "ui/rect.h"

namespace game {

// Class representing a panel that keeps itself whole on the screen and clear of the
// advertisements' banners: at rest it moves the least way out from under a banner, and when
// the screen has no room for it at its full size (a portrait screen, a 4:3 one with the
// rectangle up) it shrinks a little until it fits. Its slide-in, when it has one, glides to
// the moved place.
class PanelFit final : public engine::Behaviour {
  ENGINE_COMPONENT(PanelFit)

  // Pixels kept free between the panel and the screen's edges or a banner.
  float margin = 8.0f;

  // How a panel whose rectangle is `panel` fits: the move (pixels) and the scale about its
  // centre that keep it inside `screen` and clear of every rectangle in `covers`.
  struct Fit {
    engine::vec2 shift{0.0f};
    float scale = 1.0f;
  };
  static Fit fit(const engine::Rect& panel, engine::vec2 screen,
                 const std::vector<engine::Rect>& covers, float margin);
  // The smallest scale a panel is given: below it the panel's text would be too small.
  static constexpr float kSmallestScale = 0.7f;

 protected:
  void lateUpdate() override;

 private:
  bool restKnown_ = false;
  engine::vec2 rest_{0.0f};
};

}  // namespace game
