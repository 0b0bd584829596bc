#pragma once

#include <vector>

#include "camera/outlineController.h"
#include "core/component.h"
#include "core/ref.h"

namespace game {

// Class representing the outline of an animal: while the view's crosshair rests on one of the
// animal's zones, every part of its model is outlined, so the animal stands out from the
// brush behind it; the outline goes when the aim leaves it. While thermal vision is on every
// animal is outlined, so a far one shows as more than a speck of heat.
class AnimalHighlight final : public engine::Behaviour {
  ENGINE_COMPONENT(AnimalHighlight)

  // The outline switches of the model's parts.
  std::vector<engine::Ref<outlineController>> parts;

  // Adds an outline switch to every drawn part of the model `root` (its first child) and
  // the highlight that drives them.
  static AnimalHighlight* attachTo(engine::GameObject& root);
  // Whether the outline is showing now.
  bool shown() const { return shown_; }

 protected:
  void update() override;
  void onDisable() override;

 private:
  bool aimedAt() const;
  void show(bool on);
  bool shown_ = false;
};

}  // namespace game
