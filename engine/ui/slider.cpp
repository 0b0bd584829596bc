/*
 * Keeps a number inside a range and shows it through the anchors of two rectangles. Setters and
 * pointer input alike end in set(), which constrains the candidate, stores it only when it
 * differs, moves the visuals and then notifies. Pointer positions get there as fractions through
 * setNormalizedValue().
 */
#include "ui/slider.h"

#include <algorithm>
#include <cmath>

#include "core/game_object.h"
#include "ui/ui_system.h"

namespace engine {

void Slider::setValue(float value) {
  set(value, true);
}

void Slider::setValueWithoutNotify(float value) {
  set(value, false);
}

void Slider::setMinValue(float minValue) {
  if (std::isnan(minValue)) return;
  minValue_ = minValue;
  set(value_, true);
  // Needed even when set() finds the value unchanged, because its fraction moves with the range: 5
  // in 0..10 shows at 0.5, but in -10..10 at 0.75.
  updateVisuals();
}

void Slider::setMaxValue(float maxValue) {
  if (std::isnan(maxValue)) return;
  maxValue_ = maxValue;
  set(value_, true);
  updateVisuals();
}

void Slider::setWholeNumbers(bool wholeNumbers) {
  wholeNumbers_ = wholeNumbers;
  set(value_, true);
}

float Slider::normalizedValue() const {
  // Negative for a reversed range, which still works: from 10 to 0, the value 8 gives -2 / -10 =
  // 0.2.
  const float span = maxValue_ - minValue_;
  if (span == 0.0f) return 0.0f;
  return std::clamp((value_ - minValue_) / span, 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float fraction) {
  if (std::isnan(fraction)) return;
  setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(fraction, 0.0f, 1.0f));
}

float Slider::constrain(float value) const {
  // std::clamp needs its low bound first, so a reversed range is put in order here.
  const float low = std::min(minValue_, maxValue_);
  const float high = std::max(minValue_, maxValue_);
  value = std::clamp(value, low, high);
  if (wholeNumbers_) value = std::round(value);
  return value;
}

void Slider::set(float value, bool notify) {
  if (std::isnan(value)) return;
  const float constrained = constrain(value);
  // Compared after rounding, so a whole-number slider dragged from 2.1 to 2.4 stays at 2 and
  // notifies nobody.
  if (constrained == value_) return;
  value_ = constrained;
  updateVisuals();
  // Comes last, so a listener sees the new value and the moved anchors.
  if (notify) onValueChanged.invoke(value_);
}

void Slider::onCreate() {
  // A value configured outside the range is brought into it quietly before anyone listens.
  value_ = constrain(value_);
  updateVisuals();
}

void Slider::onPointerDown(const PointerEventData& event) {
  Selectable::onPointerDown(event);
  followPointer(event.position);
}

void Slider::onPointerDrag(const PointerEventData& event) {
  followPointer(event.position);
}

void Slider::followPointer(vec2 position) {
  if (!isInteractive()) return;
  const auto* rect = getComponent<RectTransform>();
  if (!rect) return;
  const Rect area = rect->screenRect(UiSystem::screenSize());
  float fraction = 0.0f;
  switch (direction) {
    case Direction::LeftToRight:
    case Direction::RightToLeft:
      if (area.width <= 0.0f) return;
      // With an area starting at 100 and 200 wide, x = 150 gives 0.25, or 0.75 from right to left.
      fraction = (position.x - area.x) / area.width;
      if (direction == Direction::RightToLeft) fraction = 1.0f - fraction;
      break;
    case Direction::BottomToTop:
    case Direction::TopToBottom:
      if (area.height <= 0.0f) return;
      fraction = (position.y - area.y) / area.height;
      if (direction == Direction::TopToBottom) fraction = 1.0f - fraction;
      break;
  }
  setNormalizedValue(fraction);
}

void Slider::updateVisuals() {
  const float n = normalizedValue();
  const bool horizontalSlider =
      direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = horizontalSlider ? 0 : 1;
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin[axis] = reversed ? 1.0f - n : 0.0f;
    fill->anchorMax[axis] = reversed ? 1.0f : n;
  }
  if (RectTransform* handle = handleRect.get()) {
    const float at = reversed ? 1.0f - n : n;
    handle->anchorMin[axis] = at;
    handle->anchorMax[axis] = at;
  }
}

}  // namespace engine
