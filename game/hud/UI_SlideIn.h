#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "core/sequence.h"
#include "core/transform.h"
#include "ui/rect_transform.h"

namespace game {

// Class representing the slide-in of an interface panel: its job is to throw the panel one
// screen size off the chosen edge every time it is shown and let it glide back to where the
// scene put it, closing a fixed share of the remaining gap each frame.
class UI_SlideIn : public engine::Behaviour {
  ENGINE_COMPONENT(UI_SlideIn)

  // The screen edge the panel comes from.
  enum class SlideType { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };

  SlideType slideType = SlideType::FromBottom;
  // The panel's own rectangle, taken when created.
  engine::Ref<engine::RectTransform> rectObject;
  // The position the panel glides to (its rest position, taken when created).
  engine::vec2 anchoredPosition{0.0f, 0.0f};
  // The position applied now; moves toward anchoredPosition every frame.
  engine::vec2 startingPosition{0.0f, 0.0f};
  // Share of the smooth-step curve applied per frame, 0 to 1.
  float smooth = 0.2f;
  // Delay the slide by `time` when shown.
  bool wait = false;
  // The delay, in seconds of scaled time.
  float time = 1.0f;

  // Throws the panel off its edge so that it glides back into view.
  void OpenWindow();
  // Sends a vertically sliding panel up and out of view.
  void CloseWindow();

  // Waits `time` seconds of scaled time, then opens the window.
  engine::Sequence ShowAnim();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  // The target height before CloseWindow moved it out of view, for the next opening.
  float restY_ = 0.0f;
  bool closed_ = false;
};

}  // namespace game
