/*
 * Paints a level's small picture from interface images stacked back to front: sky, hills, ground,
 * water, trees and a dark veil. Sizes and places are fractions of the requested size, apart from
 * the trunks' width, so the picture scales with its card. A separate helper lays a slanted streak
 * over a parent and hands it to the component that drives it.
 */
#include "scenes/LevelThumbnail.h"

#include <random>

#include <fmt/format.h>

#include "content/TerrainBuilder.h"
#include "menus/Shine.h"
#include "ui/image.h"
#include "ui/rect_transform.h"

namespace game {

namespace {

using engine::vec2;
using engine::vec4;

constexpr int kTrees = 6;
constexpr vec4 kSky{0.55f, 0.70f, 0.86f, 1.0f};
constexpr vec4 kSnow{0.88f, 0.91f, 0.95f, 1.0f};
constexpr vec4 kWater{0.25f, 0.45f, 0.62f, 1.0f};
constexpr vec4 kVeil{0.0f, 0.0f, 0.0f, 0.42f};

// The shade scales only the colour and alpha stays 1, so the far hills at 0.8 are darker but still
// solid.
vec4 opaque(glm::vec3 colour, float shade = 1.0f) {
  return {colour * shade, 1.0f};
}

engine::Image* patch(UiBuilder& ui, engine::GameObject* parent, const std::string& name,
                     vec2 anchor, vec2 position, vec2 size, vec4 colour, const char* sprite = "") {
  engine::Image* image = ui.image(name, parent, anchor, position, size, colour, sprite);
  // Decoration takes no pointer hits, so a press reaches whatever lies behind the picture.
  image->raycastTarget = false;
  return image;
}

}  // namespace

engine::GameObject* LevelThumbnail::build(UiBuilder& ui, engine::GameObject* parent,
                                          const LayoutEntry& layout, bool snow, vec2 size) {
  engine::Image* frame = patch(ui, parent, "Thumbnail", UiBuilder::kCenter, {0, 0}, size, kSky);
  engine::GameObject* picture = frame->gameObject();
  const GroundLook look = GroundLook::named(layout.ground);
  const vec4 ground = snow ? kSnow : opaque(look.grass);
  const vec4 far = snow ? vec4(0.78f, 0.82f, 0.88f, 1.0f) : opaque(look.grass, 0.8f);
  const float horizon = size.y * 0.45f;
  // Hills along the horizon, higher where the layout's hills are.
  const float rise = std::clamp(layout.hills / 20.0f, 0.2f, 1.0f) * size.y * 0.18f;
  // With hills of 10 and a height of 100 the rise is 0.5 * 18 = 9: each hill is 14.4 tall and
  // starts at 45 - 4.5 = 40.5, its foot covered by the ground painted next.
  for (int i = 0; i < 3; ++i) {
    // Kept inside the picture: the outer hills end at its edges.
    patch(ui, picture, fmt::format("Hill{}", i), UiBuilder::kBottom,
          {(float(i) - 1.0f) * size.x * 0.25f, horizon - rise * 0.5f}, {size.x * 0.5f, rise * 1.6f},
          far, "dot");
  }
  patch(ui, picture, "Ground", UiBuilder::kBottom, {0, 0}, {size.x, horizon}, ground);
  if (!layout.water.empty()) {
    patch(ui, picture, "Water", UiBuilder::kBottom, {0, horizon * 0.25f},
          {size.x * 0.7f, horizon * 0.3f}, kWater, "dot");
  }
  // Trees where the layout's seed puts them, nearer ones lower and larger.
  std::mt19937 random(layout.seed * 7919u + 17u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const int trees = layout.trees > 0 ? kTrees : 0;
  const vec4 crown = snow ? vec4(0.25f, 0.35f, 0.3f, 1.0f) : vec4(0.18f, 0.32f, 0.14f, 1.0f);
  const vec4 trunk{0.28f, 0.2f, 0.12f, 1.0f};
  for (int i = 0; i < trees; ++i) {
    // Depth is drawn before the sideways place; swapping the two draws would move every level's
    // trees. Depth 0 puts the foot at 0.85 of the horizon at half scale, depth 1 at the bottom
    // edge at 1.2.
    const float depth = unit(random);
    const float scale = 0.5f + 0.7f * depth;
    const float across = unit(random);
    const float foot = horizon * (1.0f - depth) * 0.85f;
    const float height = size.y * 0.16f * scale;
    const bool flat = layout.treeStyle == "acacia";
    const vec2 crownSize =
        flat ? vec2(size.x * 0.2f * scale, height * 0.3f) : vec2(height * 0.45f, height * 0.8f);
    // The whole crown stays inside the picture.
    const float x = (across - 0.5f) * (size.x - crownSize.x);
    patch(ui, picture, fmt::format("Trunk{}", i), UiBuilder::kBottom, {x, foot},
          {3.0f * scale, height}, trunk);
    // Starts 0.4 of its own height below the trunk's top and is painted after it, which hides the
    // join.
    patch(ui, picture, fmt::format("Crown{}", i), UiBuilder::kBottom,
          {x, foot + height - crownSize.y * 0.4f}, crownSize, crown, "dot");
  }
  patch(ui, picture, "Veil", UiBuilder::kCenter, {0, 0}, size, kVeil);
  return picture;
}

void LevelThumbnail::addShine(UiBuilder& ui, engine::GameObject* parent, vec2 size) {
  // Alpha starts at 0, so the streak stays unseen until something raises it.
  engine::Image* streak = ui.image("Shine", parent, {0.5f, 0.5f}, {0, 0},
                                   {size.y * 0.12f, size.y * 0.9f}, {1.0f, 1.0f, 1.0f, 0.0f});
  streak->raycastTarget = false;
  streak->transform()->setLocalEulerAngles({0.0f, 0.0f, -18.0f});
  parent->addComponent<Shine>()->streak = streak;
}

}  // namespace game
