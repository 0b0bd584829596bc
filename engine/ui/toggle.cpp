/*
 * Stores an on/off state, mirrors it in the check mark and then notifies, doing nothing when the
 * state is unchanged.
 */
#include "ui/toggle.h"

namespace engine {

void Toggle::setIsOn(bool on) {
  set(on, true);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  set(on, false);
}

void Toggle::onCreate() {
  // Applied directly, since set() ignores an unchanged state.
  if (Graphic* mark = checkmark.get()) mark->setEnabled(isOn_);
}

void Toggle::set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  if (Graphic* mark = checkmark.get()) mark->setEnabled(isOn_);
  if (notify) onValueChanged.invoke(isOn_);
}

void Toggle::onPointerUp(const PointerEventData& event, bool over) {
  Selectable::onPointerUp(event, over);
  if (over && isInteractive()) setIsOn(!isOn_);
}

}  // namespace engine
