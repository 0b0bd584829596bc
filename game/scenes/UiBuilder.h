#pragma once

#include <string>

#include "core/engine.h"
#include "hud/ShapeLayout.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/rect_transform.h"
#include "ui/text.h"

namespace game {

// Class that puts interface widgets together for the scene builders: canvases scaled by the
// screen's shorter side from a 1280 x 720 landscape reference, and panels, labels, images and
// buttons placed by an anchor point of their parent and an offset in reference pixels.
class UiBuilder {
 public:
  explicit UiBuilder(engine::Engine& engine) : engine_(engine) {}

  // Anchor points of a parent rectangle (x, y from the bottom left, 0 to 1).
  static constexpr engine::vec2 kCenter{0.5f, 0.5f};
  static constexpr engine::vec2 kTop{0.5f, 1.0f};
  static constexpr engine::vec2 kBottom{0.5f, 0.0f};
  static constexpr engine::vec2 kTopLeft{0.0f, 1.0f};
  static constexpr engine::vec2 kTopRight{1.0f, 1.0f};
  static constexpr engine::vec2 kBottomLeft{0.0f, 0.0f};
  static constexpr engine::vec2 kBottomRight{1.0f, 0.0f};
  // The rim (canvas units) of labels drawn straight over the world.
  static constexpr float kWorldLabelOutline = 1.5f;
  static constexpr engine::vec2 kLeft{0.0f, 0.5f};
  static constexpr engine::vec2 kRight{1.0f, 0.5f};

  // A screen-space canvas covering the screen, drawn above canvases of lower order.
  engine::GameObject* canvas(const std::string& name, int sortingOrder);
  // The same for a menu screen laid out on the whole 1280 x 720 reference (720 x 1280 on a
  // portrait screen): scaled so that all of it fits on any screen.
  engine::GameObject* menuCanvas(const std::string& name, int sortingOrder);
  // Where `object` goes on a portrait screen; its landscape place is where it is now. The
  // canvas it is on moves it whenever the screen turns.
  static void portrait(engine::GameObject* object, const Placement& place);
  static void portrait(engine::GameObject* object, engine::vec2 anchor, engine::vec2 position,
                       engine::vec2 size) {
    portrait(object, Placement::at(anchor, position, size));
  }
  // The same for a widget: the object it is on goes there.
  static void portrait(engine::Component* widget, engine::vec2 anchor, engine::vec2 position,
                       engine::vec2 size) {
    portrait(widget->gameObject(), anchor, position, size);
  }
  // An empty rectangle: a holder of other widgets.
  engine::GameObject* group(const std::string& name, engine::GameObject* parent,
                            engine::vec2 anchor, engine::vec2 position, engine::vec2 size);
  // A rectangle stretched over its whole parent.
  engine::GameObject* fill(const std::string& name, engine::GameObject* parent);
  // A coloured (or sprite) image.
  engine::Image* image(const std::string& name, engine::GameObject* parent, engine::vec2 anchor,
                       engine::vec2 position, engine::vec2 size, engine::vec4 color,
                       const std::string& sprite = "");
  // A panel: a backdrop image over its rectangle.
  engine::GameObject* panel(const std::string& name, engine::GameObject* parent,
                            engine::vec2 anchor, engine::vec2 position, engine::vec2 size,
                            engine::vec4 color);
  engine::Text* text(const std::string& name, engine::GameObject* parent, engine::vec2 anchor,
                     engine::vec2 position, engine::vec2 size, const std::string& content,
                     int fontSize,
                     engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter,
                     engine::vec4 color = {1, 1, 1, 1});
  // The icons a button can carry, drawn from the interface's own shapes.
  enum class Icon {
    Reticle,    // a scope's ring with its cross and dot: the hunt
    Cartridge,  // a round standing on its case: the rifles
  };
  // Puts `icon` at the left end of `button` and moves its label right to make room.
  void icon(engine::Button* button, Icon icon);
  // A button with a backdrop and a centred label.
  engine::Button* button(const std::string& name, engine::GameObject* parent, engine::vec2 anchor,
                         engine::vec2 position, engine::vec2 size, const std::string& label,
                         engine::vec4 color = {0.16f, 0.42f, 0.2f, 0.95f});

 private:
  engine::GameObject* rect(const std::string& name, engine::GameObject* parent, engine::vec2 anchor,
                           engine::vec2 position, engine::vec2 size);
  engine::Engine& engine_;
};

}  // namespace game
