#pragma once

#include "core/ref.h"
#include "ui/graphic.h"
#include "ui/selectable.h"
#include "ui/ui_event.h"

namespace engine {

// Class representing an on/off switch. A press and release over it flips it (under the
// same rule as a button's click); every change, from the pointer or from code, calls
// `onValueChanged` with the new state unless set without notifying. The check mark, when
// set, is enabled exactly while the toggle is on.
class Toggle final : public Selectable {
  ENGINE_COMPONENT(Toggle)

  Ref<Graphic> checkmark;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);

  void onPointerUp(const PointerEventData& event, bool over) override;

 protected:
  void onCreate() override;

 private:
  void set(bool on, bool notify);
  bool isOn_ = false;
};

}  // namespace engine
