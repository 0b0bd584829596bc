/*
 * Builds the borders of a ground out of scene objects: a trigger volume with a visible line along
 * one side, and four unseen walls round the outside. The zone's kind decides both the script on
 * the volume and the look of the line, flags for "escape" and a fence for any other kind. The
 * visible pieces follow the terrain's height and get a renderer but no collider here, so the
 * volume and the walls do the physical work. Ground coordinates are centred on zero, and a
 * glm::vec2 holds x and z, its y being the world's z.
 */
#include "content/BorderBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/MeshShapes.h"
#include "physics/box_collider.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "state/Layers.h"
#include "wildlife/failscript.h"
#include "wildlife/failscript1.h"

namespace game {

namespace {

using engine::GameObject;
using glm::vec3;

// Upper limits in metres, not exact gaps: the line is cut into equal parts no longer than this.
constexpr float kPostSpacing = 6.0f;
constexpr float kFlagSpacing = 12.0f;

std::shared_ptr<engine::Material> paint(const char* name, engine::Color color) {
  auto material = std::make_shared<engine::Material>("Standard");
  material->setName(name);
  material->setColor(color);
  return material;
}

// Meshes and materials come in as shared pointers, so the pieces of one line share them and a
// change to the material shows on every piece using it.
GameObject* drawn(engine::Engine& engine, engine::Transform* parent, const char* name,
                  std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
  GameObject* object = engine.createObject(name, parent);
  object->setLayer(Layers::kProps);
  auto* renderer = object->addComponent<engine::MeshRenderer>();
  renderer->setMesh(std::move(mesh));
  renderer->setSharedMaterial(std::move(material));
  return object;
}

// A fence along the line from `a` to `b` (x, z): posts on the ground and two rails.
void fence(engine::Engine& engine, engine::Transform* parent, const TerrainShape& shape,
           glm::vec2 a, glm::vec2 b) {
  auto postMesh = MeshShapes::box({0.18f, 1.4f, 0.18f}, engine::colors::kWhite);
  auto railMesh = MeshShapes::box({0.08f, 0.12f, 1.0f}, engine::colors::kWhite);
  auto wood = paint("fence", {0.45f, 0.3f, 0.16f, 1.0f});
  // Rounding up keeps the gaps within the limit: 50 m gives 9 spans of about 5.56 m and, with both
  // ends included, 10 posts. The minimum of 1 prevents a division by zero below.
  const int posts = std::max(1, int(std::ceil(glm::length(b - a) / kPostSpacing)));
  vec3 previous(0.0f);
  for (int i = 0; i <= posts; ++i) {
    const glm::vec2 at = glm::mix(a, b, float(i) / float(posts));
    const vec3 foot(at.x, shape.heightAt(at.x, at.y), at.y);
    GameObject* post = drawn(engine, parent, "FencePost", postMesh, wood);
    // Raised by half the post's 1.4 m height, so that it stands on the ground.
    post->transform()->setPosition(foot + vec3(0, 0.7f, 0));
    if (i > 0) {
      // Taken between the feet in 3D, so the rails tilt with the slope. The first post has no
      // predecessor and gets no rails.
      const vec3 span = foot - previous;
      for (float height : {0.55f, 1.1f}) {
        GameObject* rail = drawn(engine, parent, "FenceRail", railMesh, wood);
        rail->transform()->setPosition((foot + previous) * 0.5f + vec3(0, height, 0));
        rail->transform()->setRotation(engine::lookRotation(span));
        // The rail mesh is 1 m long in z, so the scale is the span's length in metres.
        rail->transform()->setLocalScale({1.0f, 1.0f, glm::length(span)});
      }
    }
    previous = foot;
  }
}

// A line of red and white flags from `a` to `b` (x, z).
void flags(engine::Engine& engine, engine::Transform* parent, const TerrainShape& shape,
           glm::vec2 a, glm::vec2 b) {
  auto poleMesh = MeshShapes::cylinder(0.05f, 0.04f, 3.0f, engine::colors::kWhite, 6);
  auto clothMesh = MeshShapes::box({0.02f, 0.6f, 0.9f}, engine::colors::kWhite);
  auto pole = paint("flag_pole", {0.85f, 0.85f, 0.82f, 1.0f});
  auto red = paint("flag_red", {0.85f, 0.12f, 0.1f, 1.0f});
  auto white = paint("flag_white", {0.95f, 0.95f, 0.92f, 1.0f});
  const int count = std::max(1, int(std::ceil(glm::length(b - a) / kFlagSpacing)));
  for (int i = 0; i <= count; ++i) {
    const glm::vec2 at = glm::mix(a, b, float(i) / float(count));
    const vec3 foot(at.x, shape.heightAt(at.x, at.y), at.y);
    drawn(engine, parent, "FlagPole", poleMesh, pole)->transform()->setPosition(foot);
    // Even indices are red, so a line starts with red.
    GameObject* cloth = drawn(engine, parent, "Flag", clothMesh, i % 2 ? white : red);
    // Half the cloth's 0.9 m width in z, which puts its edge at the pole.
    cloth->transform()->setPosition(foot + vec3(0, 2.6f, 0.45f));
  }
}

}  // namespace

GameObject* BorderBuilder::failZone(engine::Engine& engine, const FailZone& zone,
                                    const TerrainShape& shape, engine::Transform* parent) {
  GameObject* volume = engine.createObject("FailZone_" + zone.kind, parent);
  volume->setLayer(Layers::kIgnoreRays);
  volume->transform()->setPosition(
      {zone.center.x, shape.heightAt(zone.center.x, zone.center.y), zone.center.y});
  auto* box = volume->addComponent<engine::BoxCollider>();
  box->setTrigger(true);
  // The zone's second size runs along z; the height is fixed at 30 m.
  box->setSize({zone.size.x, 30.0f, zone.size.y});
  const bool escape = zone.kind == "escape";
  if (escape) {
    volume->addComponent<failscript>();
  } else {
    volume->addComponent<failscript1>();
  }

  // Shown along the edge that faces the middle of the ground, where the hunter stands.
  GameObject* border = engine.createObject("Border", parent);
  // Picks the edge nearer z = 0: a zone centred at z = 80 and 20 deep gets its line at 70, one
  // centred at -80 gets it at -70.
  const float side = zone.center.y >= 0.0f ? -1.0f : 1.0f;
  const float edge = zone.center.y + side * zone.size.y * 0.5f;
  const float half = zone.size.x * 0.5f;
  const float limit = shape.size * 0.5f - 1.0f;
  const glm::vec2 a(std::max(zone.center.x - half, -limit), edge);
  const glm::vec2 b(std::min(zone.center.x + half, limit), edge);
  if (escape) {
    flags(engine, border->transform(), shape, a, b);
  } else {
    fence(engine, border->transform(), shape, a, b);
  }
  // The border is a sibling of the volume, not its child, so moving or removing the returned
  // object leaves the line as it was.
  return volume;
}

void BorderBuilder::groundEdges(engine::Engine& engine, const TerrainShape& shape,
                                engine::Transform* parent) {
  GameObject* edges = engine.createObject("GroundEdges", parent);
  const float half = shape.size * 0.5f;
  const float thick = 4.0f;
  // Each wall is centred half its thickness outside the edge, so its inner face lies on the edge:
  // for a 200 m ground, centre 102 and face 100. The extra two thicknesses of length, 208 m in
  // all, close the corners.
  const struct {
    vec3 center;
    vec3 size;
  } walls[] = {{{half + thick * 0.5f, 0, 0}, {thick, 400.0f, shape.size + thick * 2.0f}},
               {{-half - thick * 0.5f, 0, 0}, {thick, 400.0f, shape.size + thick * 2.0f}},
               {{0, 0, half + thick * 0.5f}, {shape.size + thick * 2.0f, 400.0f, thick}},
               {{0, 0, -half - thick * 0.5f}, {shape.size + thick * 2.0f, 400.0f, thick}}};
  for (const auto& wall : walls) {
    GameObject* object = engine.createObject("Edge", edges->transform());
    object->setLayer(Layers::kIgnoreRays);
    object->transform()->setPosition(wall.center);
    object->addComponent<engine::BoxCollider>()->setSize(wall.size);
  }
}

}  // namespace game
