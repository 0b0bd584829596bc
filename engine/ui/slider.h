#pragma once

#include "core/ref.h"
#include "ui/rect_transform.h"
#include "ui/selectable.h"
#include "ui/ui_event.h"

namespace engine {

// Class representing a slider: a value between a minimum and a maximum, optionally whole
// numbers only, that a press and drag along its rectangle sets (the pointer's place along the
// slider's direction picks the value). Every change of the value, from the pointer or from
// code, calls `onValueChanged` with the new value, unless set without notifying. The fill
// and handle rectangles, when set, are moved to show the value.
class Slider final : public Selectable {
  ENGINE_COMPONENT(Slider)

  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  // Its right (or top) anchor follows the value: a bar growing from the start.
  Ref<RectTransform> fillRect;
  // Its anchors sit at the value along the slider.
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to the range and, for whole numbers, rounded to the nearest (halves away from
  // zero); notifies when the stored value changes. A value that is not a number is ignored.
  void setValue(float value);
  void setValueWithoutNotify(float value);
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // A new range re-clamps the value (notifying when it changes).
  void setMinValue(float minValue);
  void setMaxValue(float maxValue);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool wholeNumbers);
  // The value as a fraction 0..1 of the range (0 for an empty range).
  float normalizedValue() const;
  void setNormalizedValue(float fraction);

  void onPointerDown(const PointerEventData& event) override;
  void onPointerDrag(const PointerEventData& event) override;

 protected:
  void onCreate() override;

 private:
  float constrain(float value) const;
  void set(float value, bool notify);
  void followPointer(vec2 position);
  void updateVisuals();

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
};

}  // namespace engine
