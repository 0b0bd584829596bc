#pragma once

#include <vector>

#include "core/component.h"
#include "core/ref.h"
#include "ui/rect_transform.h"
#include "ui/slider.h"

namespace game {

// Class representing the step marks of the zoom gauge: one mark beside the slider's track and
// one round the dial at each whole value the rifle's zoom can take, so the gauge reads as the
// scope's steps. The range is the current rifle's (it changes with the rifle), so the marks
// follow the slider's range; marks beyond the range are hidden.
class ZoomSteps final : public engine::Behaviour {
  ENGINE_COMPONENT(ZoomSteps)

  // The zoom slider whose steps are marked.
  engine::Ref<engine::Slider> slider;
  // The marks, children of the slider's track, in rising order.
  std::vector<engine::Ref<engine::RectTransform>> marks;
  // The dial's marks, centred on the dial in rising order: they go round its upper half from
  // the left (the lowest step) to the right (the highest), `dialRadius` units out.
  std::vector<engine::Ref<engine::RectTransform>> dialMarks;
  float dialRadius = 60.0f;

  // Places and shows the marks for the slider's range now.
  void layOut();

 protected:
  void update() override;

 private:
  float shownMin_ = 0.0f;
  float shownMax_ = -1.0f;
};

}  // namespace game
