/*
 * Assembles scenery from a root object placed in the world, child objects placed in the root's
 * local space, and colliders sized separately from what is drawn. The drawn parts go through
 * look(), which makes a mesh and material the first time a key is asked for and hands out the same
 * pair afterwards. Most proportions are written in unit or ten-metre model space and brought to
 * size by the scale of an object. setTreeDrawDistance() changes materials already in that cache,
 * so it has to run after the trees it should affect have been built.
 */
#include "content/PropBuilder.h"

#include <functional>
#include <map>
#include <string>

#include <fmt/format.h>

#include "content/MeshShapes.h"
#include "physics/box_collider.h"
#include "physics/capsule_collider.h"
#include "physics/sphere_collider.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "state/Layers.h"

namespace game {

namespace {

using engine::GameObject;
using engine::vec3;

// Meshes and materials shared by every prop of a kind, made on first use; deliberately kept
// across the statics reset, since they are built from constants only.
struct PropLook {
  // White vertices, so the colour comes from the material and one mesh colour serves any tint.
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<engine::Material> material;
};

// A function-local static is built on the first call, so the order in which source files
// initialise their globals does not matter. Nothing is removed from the map here.
std::map<std::string, PropLook>& looks() {
  static std::map<std::string, PropLook> made;
  return made;
}

// The key alone decides what is returned: `make` and `color` are used only when it is new and
// ignored later. Two callers sharing a key must therefore pass the same shape and colour. The
// returned reference stays valid as more looks are added, because a std::map does not move its
// elements.
const PropLook& look(const std::string& key,
                     const std::function<std::shared_ptr<engine::Mesh>()>& make,
                     engine::Color color) {
  auto it = looks().find(key);
  if (it == looks().end()) {
    PropLook made{make(), std::make_shared<engine::Material>("Standard")};
    made.material->setName(key);
    made.material->setColor(color);
    it = looks().emplace(key, std::move(made)).first;
  }
  return it->second;
}

// The box is one metre along each edge, so the scale of the object that draws it is its size in
// metres.
const PropLook& boxLook(const std::string& key, engine::Color color) {
  return look(
      key, [] { return MeshShapes::box(vec3(1.0f), engine::colors::kWhite); }, color);
}

// Foot and yaw are set in world space, after the parent is attached. Tag and layer are set on this
// object only, so the builders repeat them on children that need them.
GameObject* propObject(engine::Engine& engine, engine::Transform* parent, const char* name,
                       vec3 foot, float yaw) {
  GameObject* object = engine.createObject(name, parent);
  object->setTag("scene");
  object->setLayer(Layers::kProps);
  object->transform()->setPosition(foot);
  object->transform()->setEulerAngles({0, yaw, 0});
  return object;
}

// The material is shared, so a change made to it shows on every prop drawn with the same key.
void draw(GameObject* object, const PropLook& prop) {
  auto* renderer = object->addComponent<engine::MeshRenderer>();
  renderer->setMesh(prop.mesh);
  renderer->setSharedMaterial(prop.material);
}

}  // namespace

// The parts are modelled for a tree of ten units and scaled together, so a height of 5 halves
// trunk, crown and colliders alike. The multiplier of 47 gives neighbouring variants different
// headings: variant 1 stands at 47 degrees and variant 8 at 376 - 360 = 16.
GameObject* PropBuilder::tree(engine::Engine& engine, engine::Transform* parent, vec3 foot,
                              float height, int variant) {
  GameObject* tree = propObject(engine, parent, "Tree", foot, float(variant * 47 % 360));
  const float scale = height / 10.0f;
  tree->transform()->setLocalScale(vec3(scale));
  // Trunk and crown are drawn from shared unit meshes; the collider covers the trunk.
  draw(tree,
       look("trunk",
            [] { return MeshShapes::cylinder(0.35f, 0.22f, 4.0f, engine::colors::kWhite, 6); },
            {0.36f, 0.25f, 0.16f, 1.0f}));
  auto* trunk = tree->addComponent<engine::CapsuleCollider>();
  trunk->setRadius(0.4f);
  // The capsule runs from 0 to 10, the full model height, although the trunk mesh is only 4 high
  // and ends inside the crown.
  trunk->setHeight(10.0f);
  trunk->setCenter({0, 5.0f, 0});
  GameObject* crown = engine.createObject("Crown", tree->transform());
  crown->setTag("scene");
  crown->setLayer(Layers::kProps);
  // The pine's cone starts at 3 and is 7 high, so its tip reaches 10, the full model height.
  crown->transform()->setLocalPosition({0, 3.0f, 0});
  if (variant % 2 == 0) {
    draw(crown,
         look("pine",
              [] { return MeshShapes::cylinder(2.6f, 0.0f, 7.0f, engine::colors::kWhite, 7); },
              {0.13f, 0.3f, 0.14f, 1.0f}));
  } else {
    // An ellipsoid is centred on its origin where the cone stands on its base. At 6 with a half
    // height of 2.6, the crown spans 3.4 to 8.6 and hides the end of the trunk at 4.
    crown->transform()->setLocalPosition({0, 6.0f, 0});
    draw(crown,
         look("broadleaf",
              [] {
                return MeshShapes::ellipsoid({3.0f, 2.6f, 3.0f}, engine::colors::kWhite, 8, 5);
              },
              {0.2f, 0.38f, 0.15f, 1.0f}));
  }
  auto* leaves = crown->addComponent<engine::SphereCollider>();
  leaves->setRadius(2.4f);
  // Raises the sphere to the body of the cone, whose origin is its base: the centre comes to 3 +
  // 2.5 = 5.5. The broadleaf crown needs no offset, as its origin is already its middle.
  if (variant % 2 == 0) leaves->setCenter({0, 2.5f, 0});
  return tree;
}

// The mesh has a radius of 0.5 and is centred on `foot`, so half of it lies below that point. With
// a size of 2 it is 2 m wide, 1.6 m deep and rises 0.6 m above the foot.
GameObject* PropBuilder::rock(engine::Engine& engine, engine::Transform* parent, vec3 foot,
                              float size, float yaw) {
  GameObject* rock = propObject(engine, parent, "Rock", foot, yaw);
  rock->transform()->setLocalScale({size, size * 0.6f, size * 0.8f});
  draw(rock,
       look("rock", [] { return MeshShapes::ellipsoid(vec3(0.5f), engine::colors::kWhite, 7, 4); },
            {0.47f, 0.46f, 0.44f, 1.0f}));
  rock->addComponent<engine::SphereCollider>()->setRadius(0.45f);
  return rock;
}

GameObject* PropBuilder::wall(engine::Engine& engine, engine::Transform* parent, vec3 foot,
                              float length, float yaw) {
  GameObject* wall = propObject(engine, parent, "Wall", foot, yaw);
  // Scales the root, so the collider and the child below are given in fractions of the wall. A
  // centre of 0.5 is 1.25 m up, which makes the box span 0 to 2.5 m.
  wall->transform()->setLocalScale({length, 2.5f, 0.6f});
  auto* box = wall->addComponent<engine::BoxCollider>();
  box->setSize(vec3(1.0f));
  box->setCenter({0, 0.5f, 0});
  // The shared unit box is centred on its origin: a child lifts it onto the wall's foot.
  GameObject* body = engine.createObject("WallBody", wall->transform());
  body->setTag("scene");
  body->setLayer(Layers::kProps);
  body->transform()->setLocalPosition({0, 0.5f, 0});
  draw(body, boxLook("wall", {0.6f, 0.55f, 0.48f, 1.0f}));
  return wall;
}

// The root is raised by the pipe's radius of 0.7, so the underside touches the foot's height.
GameObject* PropBuilder::pipe(engine::Engine& engine, engine::Transform* parent, vec3 foot,
                              float length, float yaw) {
  GameObject* pipe = propObject(engine, parent, "Pipe", foot + vec3(0, 0.7f, 0), yaw);
  GameObject* body = engine.createObject("PipeBody", pipe->transform());
  body->setTag("scene");
  body->setLayer(Layers::kProps);
  // The cylinder stands along y from its base. Its scale stretches it to `length`, the turn lays
  // it along z, and the shift by half the length centres it on the root, where the capsule is
  // centred too.
  body->transform()->setLocalEulerAngles({90, 0, 0});
  body->transform()->setLocalScale({1.0f, length, 1.0f});
  body->transform()->setLocalPosition({0, 0, -length * 0.5f});
  draw(body, look("pipe",
                  [] { return MeshShapes::cylinder(0.7f, 0.7f, 1.0f, engine::colors::kWhite, 10); },
                  {0.35f, 0.38f, 0.4f, 1.0f}));
  auto* capsule = pipe->addComponent<engine::CapsuleCollider>();
  capsule->setRadius(0.7f);
  capsule->setHeight(length);
  // Axis 2 is z, the direction the drawn body was turned to; the capsule sits on the root, which
  // has only the yaw.
  capsule->setDirection(2);
  return pipe;
}

// The root keeps a scale of one, so the collider and the children are in metres. The front reuses
// the key "wall", so its colour has to match the one in wall().
GameObject* PropBuilder::facade(engine::Engine& engine, engine::Transform* parent, vec3 foot,
                                float yaw) {
  GameObject* facade = propObject(engine, parent, "Facade", foot, yaw);
  auto* box = facade->addComponent<engine::BoxCollider>();
  box->setSize({12.0f, 9.0f, 0.8f});
  box->setCenter({0, 4.5f, 0});
  GameObject* front = engine.createObject("FacadeFront", facade->transform());
  front->setTag("scene");
  front->setLayer(Layers::kProps);
  front->transform()->setLocalPosition({0, 4.5f, 0});
  front->transform()->setLocalScale({12.0f, 9.0f, 0.8f});
  draw(front, boxLook("wall", {0.6f, 0.55f, 0.48f, 1.0f}));
  // Dark window openings on the front.
  for (int i = 0; i < 3; ++i) {
    GameObject* window = engine.createObject("Window", facade->transform());
    window->setLayer(Layers::kProps);
    // The windows stand at x = -4, 0 and 4. Each is 0.1 deep around z = -0.45, so its back meets
    // the facade's face at -0.4 and the rest stands out in front. They have no collider, as the
    // facade's box does the blocking.
    window->transform()->setLocalPosition({-4.0f + 4.0f * float(i), 5.5f, -0.45f});
    window->transform()->setLocalScale({1.6f, 2.2f, 0.1f});
    draw(window, boxLook("window", {0.08f, 0.08f, 0.1f, 1.0f}));
  }
  return facade;
}

// Built like tree(), with the same ten-unit scaling, but with one crown shape: the variant only
// turns it. Trunk and crown have keys of their own, so they do not share materials with the other
// trees.
GameObject* PropBuilder::acacia(engine::Engine& engine, engine::Transform* parent, vec3 foot,
                                float height, int variant) {
  GameObject* tree = propObject(engine, parent, "Tree", foot, float(variant * 53 % 360));
  const float scale = height / 10.0f;
  tree->transform()->setLocalScale(vec3(scale));
  draw(tree, look("acacia trunk",
                  [] { return MeshShapes::cylinder(0.3f, 0.18f, 8.2f, engine::colors::kWhite, 6); },
                  {0.34f, 0.26f, 0.18f, 1.0f}));
  auto* trunk = tree->addComponent<engine::CapsuleCollider>();
  trunk->setRadius(0.35f);
  trunk->setHeight(9.0f);
  trunk->setCenter({0, 4.5f, 0});
  GameObject* crown = engine.createObject("Crown", tree->transform());
  crown->setTag("scene");
  crown->setLayer(Layers::kProps);
  // The crown spans 7.7 to 9.5 around this height, which covers the trunk's end at 8.2.
  crown->transform()->setLocalPosition({0, 8.6f, 0});
  draw(crown,
       look("acacia crown",
            [] {
              return MeshShapes::ellipsoid({4.6f, 0.9f, 4.6f}, engine::colors::kWhite, 12, 5);
            },
            {0.32f, 0.38f, 0.15f, 1.0f}));
  auto* leaves = crown->addComponent<engine::BoxCollider>();
  // A flat box follows the thin crown better than a sphere would. It is smaller than the drawn 9.2
  // by 1.8 by 9.2, so shots past the rounded rim are not stopped.
  leaves->setSize({8.0f, 1.6f, 8.0f});
  return tree;
}

// Does not use propObject(), because a tuft carries no "scene" tag.
GameObject* PropBuilder::tuft(engine::Engine& engine, engine::Transform* parent, vec3 foot,
                              glm::vec3 color, float size, float yaw) {
  GameObject* tuft = engine.createObject("GrassTuft", parent);
  tuft->setLayer(Layers::kProps);
  tuft->transform()->setPosition(foot);
  tuft->transform()->setEulerAngles({0, yaw, 0});
  tuft->transform()->setLocalScale(vec3(size));
  // One material per colour, so the tufts of a layout draw together; beyond 45 m a tuft is
  // too small to see and is not drawn.
  const std::string key = fmt::format("tuft {:.2f} {:.2f} {:.2f}", color.r, color.g, color.b);
  // Two decimals go into the key, so reds of 0.301 and 0.304 both read 0.30 and share the material
  // of whichever came first.
  const PropLook& made = look(
      key,
      [] {
        // Three blades leaning apart.
        auto mesh = MeshShapes::cylinder(0.05f, 0.0f, 0.55f, engine::colors::kWhite, 4);
        return mesh;
      },
      engine::Color(color, 1.0f));
  // Runs for each tuft but writes the same value to the shared material, so repeating it changes
  // nothing.
  made.material->setFloat("_DrawDistance", 45.0f);
  for (int blade = 0; blade < 3; ++blade) {
    GameObject* part = engine.createObject("Blade", tuft->transform());
    part->setLayer(Layers::kProps);
    // The blades stand at x = -0.06, 0 and 0.06, with the middle one 0.04 forward, and roll by
    // -18, 0 and 18 degrees.
    part->transform()->setLocalPosition({0.06f * float(blade - 1), 0.0f, 0.04f * float(blade % 2)});
    part->transform()->setLocalEulerAngles({0, 0, 18.0f * float(blade - 1)});
    draw(part, made);
  }
  return tuft;
}

// A look that has not been made yet is skipped, not created. The value stays on the shared
// material, so trees built later with the same look have it too.
void PropBuilder::setTreeDrawDistance(float metres) {
  for (const char* part : {"trunk", "pine", "broadleaf"}) {
    auto it = looks().find(part);
    if (it != looks().end()) it->second.material->setFloat("_DrawDistance", metres);
  }
}

}  // namespace game
