#include "ui/button.h"

namespace engine {

void Button::onPointerUp(const PointerEventData& event, bool over) {
  Selectable::onPointerUp(event, over);
  // Judged at the release: a button locked or hidden meanwhile does not fire.
  if (over && isInteractive()) onClick.invoke();
}

}  // namespace engine
