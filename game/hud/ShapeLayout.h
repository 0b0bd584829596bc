#pragma once

#include <vector>

#include "core/component.h"
#include "core/ref.h"
#include "ui/rect_transform.h"

namespace game {

// Where an interface element sits: its anchors, pivot, offset and size in canvas units.
struct Placement {
  engine::vec2 anchorMin{0.5f};
  engine::vec2 anchorMax{0.5f};
  engine::vec2 pivot{0.5f};
  engine::vec2 position{0.0f};
  engine::vec2 size{100.0f};

  // A fixed-size box whose anchors and pivot sit at `anchor`, as RectTransform::place.
  static Placement at(engine::vec2 anchor, engine::vec2 position, engine::vec2 size);
  // The element's placement now.
  static Placement of(const engine::RectTransform& rect);
  void applyTo(engine::RectTransform& rect) const;
};

// Class representing the controls that move when the screen turns: each element has a place
// on a landscape screen (where the scene built it) and one on a portrait screen, where the
// scope's ring spans the width and the controls gather in the bands above and below it.
class ShapeLayout final : public engine::Behaviour {
  ENGINE_COMPONENT(ShapeLayout)

  // The layout on `canvas`, added on first use.
  static ShapeLayout& on(engine::GameObject& canvas);
  // Adds an element with its portrait place; its landscape place is where it is now.
  void add(engine::RectTransform& rect, const Placement& portrait);

  // Taller than wide.
  static bool portrait();

 protected:
  void lateUpdate() override;

 private:
  struct Entry {
    engine::Ref<engine::RectTransform> rect;
    Placement landscape;
    Placement portrait;
  };
  std::vector<Entry> entries_;
  int shown_ = -1;  // -1 nothing applied yet, 0 landscape, 1 portrait
};

// Class representing the scope's sight: a round window of the shorter side's size, narrowed
// where the screen is too short across to leave the controls their bands beside it (4:3) or
// above and below it (portrait), with black bars over the rest of the screen. The reticle
// lives in the sight and scales with it.
class ScopeFit final : public engine::Behaviour {
  ENGINE_COMPONENT(ScopeFit)

  // The canvas units the sight is built at (its reticle's lengths are of this size).
  static constexpr float kBuiltSize = 720.0f;
  // The band (canvas units) kept free for controls on each side of the ring, along the
  // longer side of the screen.
  static constexpr float kControlBand = 230.0f;

  engine::Ref<engine::RectTransform> sight;
  // Left, right, bottom and top bars.
  std::vector<engine::Ref<engine::RectTransform>> bars;

  // The ring's size in canvas units on a screen of `units` canvas units.
  static float ringSize(engine::vec2 units);

 protected:
  void lateUpdate() override;
};

}  // namespace game
