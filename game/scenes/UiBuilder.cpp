/*
 * Builds interface widgets in layers: a bare rectangle on the UI layer comes first, an image or
 * text component is added to it, and panels and buttons are made from images. Every widget except
 * a canvas needs an existing parent, so callers work from the canvas downwards. A second placement
 * for portrait screens is not kept on the widget but registered with the ShapeLayout of the canvas
 * above it, so it can be given only once the widget is parented.
 */
#include "scenes/UiBuilder.h"

#include <algorithm>

#include "state/Layers.h"
#include "ui/canvas.h"

namespace game {

using engine::GameObject;
using engine::vec2;
using engine::vec4;

GameObject* UiBuilder::canvas(const std::string& name, int sortingOrder) {
  GameObject* object = engine_.createObject(name);
  object->setLayer(Layers::kUi);
  auto* canvas = object->addComponent<engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  canvas->scaleMode = engine::Canvas::ScaleMode::ScaleWithShorterSide;
  canvas->referenceResolution = {1280.0f, 720.0f};
  object->addComponent<engine::RectTransform>()->stretch();
  return object;
}

// Reuses the ordinary canvas with its layer, order and 1280 x 720 reference, then replaces only
// the scaling rule.
GameObject* UiBuilder::menuCanvas(const std::string& name, int sortingOrder) {
  GameObject* object = canvas(name, sortingOrder);
  auto* canvas = object->getComponent<engine::Canvas>();
  canvas->scaleMode = engine::Canvas::ScaleMode::FitReference;
  // A portrait screen fits a 720 x 1280 reference, where the menus take their portrait places.
  canvas->referenceTurnsWithScreen = true;
  return object;
}

void UiBuilder::portrait(GameObject* object, const Placement& place) {
  // The search starts at the object itself and climbs to the nearest canvas. With none above it
  // the call returns without registering anything, and the widget keeps its one place.
  engine::Transform* canvas = object->transform();
  while (canvas && !canvas->gameObject()->getComponent<engine::Canvas>()) canvas = canvas->parent();
  if (!canvas) return;
  ShapeLayout::on(*canvas->gameObject()).add(*object->getComponent<engine::RectTransform>(), place);
}

GameObject* UiBuilder::rect(const std::string& name, GameObject* parent, vec2 anchor, vec2 position,
                            vec2 size) {
  GameObject* object = engine_.createObject(name, parent->transform());
  object->setLayer(Layers::kUi);
  auto* rect = object->addComponent<engine::RectTransform>();
  rect->place(anchor, position, size);
  return object;
}

GameObject* UiBuilder::group(const std::string& name, GameObject* parent, vec2 anchor,
                             vec2 position, vec2 size) {
  return rect(name, parent, anchor, position, size);
}

// Follows its parent's size instead of having its own. It draws nothing until an image is added,
// and callers may move its anchors afterwards to cover just a part of the parent.
GameObject* UiBuilder::fill(const std::string& name, GameObject* parent) {
  GameObject* object = engine_.createObject(name, parent->transform());
  object->setLayer(Layers::kUi);
  object->addComponent<engine::RectTransform>()->stretch();
  return object;
}

engine::Image* UiBuilder::image(const std::string& name, GameObject* parent, vec2 anchor,
                                vec2 position, vec2 size, vec4 color, const std::string& sprite) {
  auto* image = rect(name, parent, anchor, position, size)->addComponent<engine::Image>();
  image->color = color;
  image->sprite = sprite;
  return image;
}

GameObject* UiBuilder::panel(const std::string& name, GameObject* parent, vec2 anchor,
                             vec2 position, vec2 size, vec4 color) {
  return image(name, parent, anchor, position, size, color)->gameObject();
}

engine::Text* UiBuilder::text(const std::string& name, GameObject* parent, vec2 anchor,
                              vec2 position, vec2 size, const std::string& content, int fontSize,
                              engine::TextAlignment alignment, vec4 color) {
  auto* text = rect(name, parent, anchor, position, size)->addComponent<engine::Text>();
  text->setText(content);
  text->fontSize = fontSize;
  text->alignment = alignment;
  text->color = color;
  // Text lets pointer hits through, so a press on a button's label still reaches the button's
  // image beneath it.
  text->raycastTarget = false;
  return text;
}

engine::Button* UiBuilder::button(const std::string& name, GameObject* parent, vec2 anchor,
                                  vec2 position, vec2 size, const std::string& label, vec4 color) {
  engine::Image* backdrop = image(name, parent, anchor, position, size, color, "button");
  auto* button = backdrop->gameObject()->addComponent<engine::Button>();
  button->targetGraphic = backdrop;
  // An empty label creates no child at all, leaving the caller free to add its own texts.
  // Otherwise the font follows the height, rounded down: a 70-high button gets 29.
  if (!label.empty()) {
    text("Label", backdrop->gameObject(), kCenter, {0, 0}, size, label, int(size.y * 0.42f));
  }
  return button;
}

// Call after the button has its final size and label, and once per button, since each call adds
// another holder and shifts the label again.
void UiBuilder::icon(engine::Button* button, Icon icon) {
  GameObject* object = button->gameObject();
  // The size delta equals the real size only while both anchors coincide, as they do for buttons
  // made here; on a stretched button the proportions below would be wrong.
  const vec2 size = object->getComponent<engine::RectTransform>()->sizeDelta;
  const float side = size.y * 0.6f;
  const float margin = size.y * 0.35f;
  GameObject* holder = group("Icon", object, kLeft, {margin, 0}, {side, side});
  const vec4 color{0.92f, 0.95f, 0.92f, 1.0f};
  const auto shape = [&](const char* name, vec2 position, vec2 extent, const std::string& sprite) {
    image(name, holder, kCenter, position, extent, color, sprite)->raycastTarget = false;
  };
  if (icon == Icon::Reticle) {
    shape("Ring", {0, 0}, {side, side}, "ring");
    shape("Across", {0, 0}, {side * 0.9f, side * 0.06f}, "");
    shape("Upright", {0, 0}, {side * 0.06f, side * 0.9f}, "");
    shape("Dot", {0, 0}, {side * 0.16f, side * 0.16f}, "dot");
  } else {
    // The two shapes overlap to read as one cartridge: with a side of 60 the lower spans -30 to 6
    // and the upper about -2 to 28.
    shape("Case", {0, -side * 0.2f}, {side * 0.34f, side * 0.6f}, "button");
    shape("Bullet", {0, side * 0.22f}, {side * 0.26f, side * 0.5f}, "dot");
  }
  // The label stays centred in the room right of the icon.
  if (engine::Transform* label = object->transform()->find("Label")) {
    auto* rect = label->gameObject()->getComponent<engine::RectTransform>();
    const float room = margin + side;
    // Moving by half of what the width loses keeps the label's right edge in place. On a 300 x 100
    // button the icon takes 35 + 60 = 95, so the label goes from 300 wide at 0 to 205 wide at
    // 47.5, spanning -55 to 150. The width stops at zero on a button narrower than that room.
    rect->anchoredPosition.x += room * 0.5f;
    rect->sizeDelta.x = std::max(0.0f, rect->sizeDelta.x - room);
  }
}

}  // namespace game
