/*
 * Builds rifles from their data as trees of small mesh parts, and makes the animation clips that
 * move them. buildBody() creates what the view model and the dummy have in common;
 * buildViewModel() then adds the bolt, the magazine and empty marker objects. The clips address
 * parts by the same name constants used in building, and their keys hold local positions, so names
 * and rest places must agree between the two. Materials and the two generated textures are cached
 * for the whole run and shared between rifles, while meshes are made anew for each build. In model
 * space z runs from butt to muzzle, y is up and x is to the right.
 */
#include "content/RifleBuilder.h"

#include <cmath>
#include <map>
#include <tuple>

#include "content/MeshShapes.h"
#include "physics/capsule_collider.h"
#include "physics/rigidbody.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "render/texture.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::vec3;

// Plain red, green and blue; material() adds the opaque alpha.
constexpr glm::vec3 kScopeColor{0.07f, 0.07f, 0.08f};
constexpr glm::vec3 kRubber{0.05f, 0.05f, 0.05f};
constexpr glm::vec3 kBrass{0.78f, 0.62f, 0.25f};
// Rest places of the moving parts in the model's space.
constexpr vec3 kBoltRest{0.03f, 0.03f, -0.02f};
constexpr vec3 kMagazineRest{0.0f, -0.07f, 0.04f};
// Where the barrel leaves the receiver, and the scope's axis.
constexpr float kBreech = 0.14f;
// Height of the barrel's axis. Receiver, barrel, brake and muzzle marker all use it, so they stay
// in line when it changes.
constexpr float kBoreY = 0.01f;
// The ring bases take their height from the distance between this and the bore, so the two can be
// moved apart without editing the bases.
constexpr float kScopeY = 0.075f;
// The colour of every part is the material's: the meshes are white.
const engine::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Generated finishes, 64 pixels square, shared by every rifle: a wood grain of long wavy
// lines, and a camouflage of soft blotches in four colours.
std::shared_ptr<engine::Texture> grain() {
  // The lambda runs once, on the first call, and later calls return the same texture. The
  // pointer's identity matters, because material() uses it as part of its key.
  static const std::shared_ptr<engine::Texture> made = [] {
    auto texture = std::make_shared<engine::Texture>("wood grain", 64, 64);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const float u = float(x) / 64.0f, v = float(y) / 64.0f;
        // The lines run along u and are bent by the inner sine. Nine whole waves fit across v and
        // two across u, so the pattern meets itself at the edges when it repeats.
        const float wave =
            std::sin((v * 9.0f + std::sin(u * 6.2831853f * 2.0f) * 0.6f) * 6.2831853f);
        const float ring = 0.5f + 0.5f * wave;
        // Cubing keeps most of the surface light and the dark lines narrow: ring = 0 gives 1.0,
        // 0.5 gives 0.965 and only 1 gives the darkest 0.72.
        const float shade = 0.72f + 0.28f * (1.0f - ring * ring * ring);
        texture->setPixel(x, y, engine::Color(shade, shade * 0.97f, shade * 0.93f, 1.0f));
      }
    }
    texture->setWrap(engine::TextureWrap::Repeat);
    return texture;
  }();
  return made;
}

// Made once and shared, in the same way as the grain.
std::shared_ptr<engine::Texture> camouflage() {
  static const std::shared_ptr<engine::Texture> made = [] {
    auto texture = std::make_shared<engine::Texture>("camouflage", 64, 64);
    const glm::vec3 colours[4] = {
        {0.42f, 0.4f, 0.28f}, {0.26f, 0.3f, 0.18f}, {0.5f, 0.42f, 0.3f}, {0.14f, 0.14f, 0.11f}};
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        // Three wave fields, wrapped so the pattern tiles; the strongest picks the colour.
        const float u = float(x) / 64.0f * 6.2831853f, v = float(y) / 64.0f * 6.2831853f;
        // u and v each cover a full turn and appear only with whole multiples, so both fields have
        // the same value at opposite edges and the texture tiles.
        const float a = std::sin(u * 2.0f + std::sin(v * 3.0f)) + std::sin(v * 2.0f);
        const float b = std::sin(u * 3.0f - v + 1.3f) + std::cos(v * 4.0f + std::sin(u));
        // The tests run in order, so a high a wins whatever b is: a = 1.2 with b = 0.8 picks
        // colour 3, not 1. With a = -0.5 and b = -0.4 the sum is -0.9, which picks 2. What matches
        // none of them gets the base colour 0.
        const int pick = a > 0.9f ? 3 : (b > 0.6f ? 1 : (a + b < -0.8f ? 2 : 0));
        texture->setPixel(x, y, engine::Color(colours[pick], 1.0f));
      }
    }
    texture->setWrap(engine::TextureWrap::Repeat);
    return texture;
  }();
  return made;
}

// The cache is deliberately kept across the statics reset: it holds only looks built from
// constants and data.
std::shared_ptr<engine::Material> material(glm::vec3 color,
                                           std::shared_ptr<engine::Texture> texture = nullptr) {
  static std::map<std::tuple<float, float, float, const engine::Texture*>,
                  std::shared_ptr<engine::Material>>
      shared;
  // Colour and texture together form the key, and a null texture counts as a value of its own. The
  // lookup creates an empty slot for a new key, which the test below then fills. Colours are
  // compared exactly, so a slightly different shade gets its own material.
  auto& slot = shared[std::make_tuple(color.r, color.g, color.b, texture.get())];
  if (!slot) {
    slot = std::make_shared<engine::Material>("Standard");
    slot->setName("rifle");
    slot->setColor(engine::Color(color, 1.0f));
    if (texture) slot->setMainTexture(std::move(texture));
  }
  // The returned material belongs to every part with this look, so changing it at run time would
  // recolour other rifles as well.
  return slot;
}

// The look of the stock for the rifle's finish.
std::shared_ptr<engine::Material> stockMaterial(const RifleSpec& rifle) {
  // Finishes are matched by exact text, and one that matches none of the three falls through to
  // the plain stock colour.
  if (rifle.finish == "wood") return material(rifle.stockColor, grain());
  // The colour is pulled towards white before it tints the pattern, so the four colours stay
  // readable: a channel of 0.2 becomes 0.2 * 0.4 + 0.6 = 0.68, and even black becomes 0.6.
  if (rifle.finish == "camo")
    return material(rifle.stockColor * 0.4f + glm::vec3(0.6f), camouflage());
  // Halfway between stock and metal colour, with no texture.
  if (rifle.finish == "steel") return material(glm::mix(rifle.stockColor, rifle.metalColor, 0.5f));
  return material(rifle.stockColor);
}

// Creates one child in the parent's local space. With a null mesh it gets no renderer and `look`
// goes unused, which is how the empty pivots and markers are made. The layer is passed to each
// part because it is set object by object.
GameObject* part(engine::Engine& engine, const char* name, Transform* parent, vec3 position,
                 std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> look,
                 int layer) {
  GameObject* object = engine.createObject(name, parent);
  object->setLayer(layer);
  object->transform()->setLocalPosition(position);
  if (mesh) {
    auto* renderer = object->addComponent<engine::MeshRenderer>();
    renderer->setMesh(std::move(mesh));
    renderer->setSharedMaterial(std::move(look));
  }
  return object;
}

// Shortcut for a plain colour, resolved through the material cache so that repeated calls share
// one material.
GameObject* part(engine::Engine& engine, const char* name, Transform* parent, vec3 position,
                 std::shared_ptr<engine::Mesh> mesh, glm::vec3 color, int layer) {
  return part(engine, name, parent, position, std::move(mesh), material(color), layer);
}

// The stock's outline pieces (z, y) for its style, each a convex block: forend, grip and butt.
struct StockShape {
  // Order matters for the first entry only: buildBody() names that object "Stock" and the others
  // "StockPart".
  std::vector<std::vector<glm::vec2>> blocks;
  std::vector<glm::vec2> pad;  // the butt pad, in rubber
  // Thickness across x in metres; the styles that do not set it keep this value.
  float width = 0.045f;
};

// Only the forend depends on the rifle's measurements; grip, butt and pad are fixed, so every
// stock ends at z = -0.49. A style that is not named below gets the classic stock.
StockShape stockShape(const RifleSpec& rifle) {
  StockShape shape;
  // The forend covers a share of the barrel ahead of the breech. A barrel of 0.6 puts its end at
  // 0.14 + 0.36 = 0.5 on a chassis and at 0.14 + 0.3 = 0.44 on the other styles.
  const float forendEnd =
      kBreech + rifle.barrelLength * (rifle.stockStyle == "chassis" ? 0.6f : 0.5f);
  if (rifle.stockStyle == "chassis" || rifle.stockStyle == "skeleton") {
    const bool chassis = rifle.stockStyle == "chassis";
    shape.width = chassis ? 0.05f : 0.04f;
    // A straight square forend, a steep grip, a butt frame open in the middle with a raised
    // cheek piece.
    shape.blocks.push_back(
        {{-0.1f, -0.045f}, {forendEnd, -0.04f}, {forendEnd, 0.0f}, {-0.1f, 0.0f}});
    shape.blocks.push_back({{-0.1f, -0.03f}, {-0.14f, -0.13f}, {-0.19f, -0.13f}, {-0.16f, -0.03f}});
    shape.blocks.push_back(
        {{-0.16f, -0.005f}, {-0.46f, -0.005f}, {-0.46f, -0.03f}, {-0.16f, -0.03f}});
    shape.blocks.push_back({{-0.3f, 0.0f}, {-0.46f, 0.0f}, {-0.46f, 0.04f}, {-0.32f, 0.04f}});
    shape.blocks.push_back({{-0.38f, -0.1f}, {-0.47f, -0.12f}, {-0.47f, -0.03f}, {-0.4f, -0.03f}});
    if (chassis) {
      shape.blocks.push_back(
          {{-0.19f, -0.04f}, {-0.4f, -0.1f}, {-0.4f, -0.08f}, {-0.19f, -0.025f}});
    }
    // The pad starts at -0.47, where the butt blocks end, so the rubber continues the stock
    // without a gap; the other styles follow the same rule.
    shape.pad = {{-0.47f, -0.12f}, {-0.49f, -0.12f}, {-0.49f, 0.04f}, {-0.47f, 0.04f}};
  } else if (rifle.stockStyle == "thumbhole") {
    // A full forend, a vertical grip under a hole for the thumb, and a high comb.
    shape.blocks.push_back({{-0.1f, -0.04f},
                            {forendEnd - 0.03f, -0.035f},
                            {forendEnd, -0.015f},
                            {forendEnd, 0.0f},
                            {-0.1f, 0.0f}});
    shape.blocks.push_back(
        {{-0.08f, -0.035f}, {-0.13f, -0.14f}, {-0.19f, -0.14f}, {-0.17f, -0.04f}});
    shape.blocks.push_back({{-0.1f, 0.0f}, {-0.3f, 0.015f}, {-0.3f, -0.005f}, {-0.1f, -0.02f}});
    shape.blocks.push_back({{-0.17f, -0.1f},
                            {-0.19f, -0.14f},
                            {-0.47f, -0.13f},
                            {-0.47f, -0.01f},
                            {-0.3f, 0.015f},
                            {-0.27f, -0.05f}});
    shape.pad = {{-0.47f, -0.13f}, {-0.49f, -0.13f}, {-0.49f, 0.0f}, {-0.47f, -0.01f}};
  } else {
    // A classic hunting stock: a forend tapering to a rounded tip, a curved pistol grip,
    // a comb that falls to the butt.
    shape.blocks.push_back({{-0.1f, -0.04f},
                            {forendEnd - 0.04f, -0.032f},
                            {forendEnd, -0.018f},
                            {forendEnd, 0.0f},
                            {-0.1f, 0.0f}});
    shape.blocks.push_back({{-0.06f, -0.04f},
                            {-0.12f, -0.1f},
                            {-0.17f, -0.1f},
                            {-0.2f, -0.04f},
                            {-0.14f, -0.01f},
                            {-0.1f, 0.0f}});
    shape.blocks.push_back({{-0.14f, -0.01f},
                            {-0.2f, -0.05f},
                            {-0.47f, -0.12f},
                            {-0.47f, -0.012f},
                            {-0.3f, -0.004f},
                            {-0.14f, 0.0f}});
    shape.pad = {{-0.47f, -0.12f}, {-0.49f, -0.122f}, {-0.49f, -0.01f}, {-0.47f, -0.012f}};
  }
  return shape;
}

// The body every rifle model shares: stock, receiver, barrel, trigger and guard and scope,
// and on the heavy calibres a muzzle brake and a bipod, shaped by the rifle's data.
GameObject* buildBody(engine::Engine& engine, const RifleSpec& rifle, const std::string& name,
                      Transform* parent, int layer) {
  // The model gets no position of its own. The clips key its position around zero, so an offset
  // for holding the rifle belongs on the parent.
  GameObject* model = engine.createObject(name, parent);
  model->setLayer(layer);
  Transform* at = model->transform();
  const auto metal = material(rifle.metalColor);
  const auto stock = stockMaterial(rifle);

  const StockShape shape = stockShape(rifle);
  int block = 0;
  for (const auto& outline : shape.blocks) {
    part(engine, block++ == 0 ? "Stock" : "StockPart", at, {0.0f, -0.005f, 0.0f},
         MeshShapes::prism(outline, shape.width, kWhite), stock, layer);
  }
  // Two percent wider than the stock, which keeps the pad's sides from lying in the same plane as
  // the stock's.
  part(engine, "ButtPad", at, {0.0f, -0.005f, 0.0f},
       MeshShapes::prism(shape.pad, shape.width * 1.02f, kWhite), material(kRubber), layer);

  // The round action, with its bedding under it.
  part(engine, "Receiver", at, {0.0f, kBoreY, 0.0f},
       MeshShapes::lathe(
           {{-0.11f, 0.016f}, {-0.1f, 0.018f}, {kBreech, 0.018f}, {kBreech + 0.005f, 0.016f}},
           kWhite, 14),
       metal, layer);
  // The barrel tapers from the breech to the crown; the heavy ones stay thick.
  const float heavy = rifle.muzzleBrake ? 1.25f : 1.0f;
  // The heavy factor thickens the outside only; the radius of 0.0035 that ends the profile is the
  // same on all barrels. At the breech a heavy barrel measures 0.0135 * 1.25 = 0.0169, still
  // inside the receiver's 0.018.
  const float muzzle = kBreech + rifle.barrelLength;
  part(engine, "Barrel", at, {0.0f, kBoreY, 0.0f},
       MeshShapes::lathe({{kBreech, 0.0135f * heavy},
                          {kBreech + 0.06f, 0.0125f * heavy},
                          {kBreech + rifle.barrelLength * 0.4f, 0.0105f * heavy},
                          {muzzle - 0.004f, 0.0085f * heavy},
                          {muzzle, 0.007f * heavy},
                          {muzzle, 0.0035f}},
                         kWhite, 12),
       metal, layer);
  if (rifle.muzzleBrake) {
    // Ported rings: the brake's vents read along its side.
    std::vector<glm::vec2> brake{{muzzle - 0.005f, 0.0125f}};
    // Each ring is 0.008 of full radius followed by 0.004 of groove. The fourth starts at 0.036
    // and ends at 0.048 past the muzzle, just before the closing collar at 0.05, so another ring
    // would need the collar moved.
    for (int ring = 0; ring < 4; ++ring) {
      const float z = muzzle + 0.012f * float(ring);
      brake.insert(brake.end(),
                   {{z, 0.016f}, {z + 0.008f, 0.016f}, {z + 0.008f, 0.012f}, {z + 0.012f, 0.012f}});
    }
    brake.push_back({muzzle + 0.05f, 0.016f});
    brake.push_back({muzzle + 0.055f, 0.012f});
    part(engine, "MuzzleBrake", at, {0.0f, kBoreY, 0.0f}, MeshShapes::lathe(brake, kWhite, 12),
         metal, layer);
  }
  // Trigger and its guard below the action.
  part(engine, "Trigger", at, {0.0f, -0.005f, 0.0f},
       MeshShapes::prism(
           {{-0.055f, -0.04f}, {-0.062f, -0.065f}, {-0.068f, -0.064f}, {-0.062f, -0.04f}}, 0.006f,
           kWhite),
       metal, layer);
  part(engine, "TriggerGuard", at, {0.0f, -0.005f, 0.0f},
       MeshShapes::prism({{-0.02f, -0.04f},
                          {-0.03f, -0.075f},
                          {-0.1f, -0.08f},
                          {-0.11f, -0.04f},
                          {-0.1f, -0.072f},
                          {-0.035f, -0.068f}},
                         0.008f, kWhite),
       metal, layer);

  // The scope: objective bell ahead, turrets on the saddle, the eyepiece behind, in its
  // rings on their bases.
  const float back = -0.06f, length = rifle.scopeLength;
  // The scope grows forward from a fixed eyepiece. A length of 0.3 puts the front at 0.24 and
  // gives a bell radius of 0.018 + 0.012 = 0.03.
  const float front = back + length;
  const float bell = 0.018f + length * 0.04f;
  // The steps near each end are fixed distances, and the profile has to run from back to front.
  // The straight tube between back + 0.07 and front - 0.09 therefore exists only for lengths above
  // 0.16.
  part(engine, "Scope", at, {0.0f, kScopeY, 0.0f},
       MeshShapes::lathe({{back, 0.012f},
                          {back + 0.005f, 0.019f},
                          {back + 0.05f, 0.019f},
                          {back + 0.07f, 0.0135f},
                          {front - 0.09f, 0.0135f},
                          {front - 0.05f, bell},
                          {front, bell},
                          {front, bell - 0.003f}},
                         kWhite, 16),
       material(kScopeColor), layer);
  // A little behind the middle of the scope: with a length of 0.3 it comes to -0.06 + 0.135 =
  // 0.075.
  const float saddle = back + length * 0.45f;
  // The offset of 0.012 is less than the tube's radius of 0.0135, so the turret's base is sunk
  // into the tube and leaves no gap.
  part(engine, "TurretTop", at, {0.0f, kScopeY + 0.012f, saddle},
       MeshShapes::cylinder(0.009f, 0.009f, 0.016f, kWhite, 12), material(kScopeColor), layer);
  GameObject* windage =
      part(engine, "TurretSide", at, {0.012f, kScopeY, saddle},
           MeshShapes::cylinder(0.009f, 0.009f, 0.016f, kWhite, 12), material(kScopeColor), layer);
  // A cylinder grows along +y from its base; this turn points it along +x, out of the right side.
  windage->transform()->setLocalEulerAngles({0.0f, 0.0f, -90.0f});
  // Both rings keep a fixed distance from the ends, so they move with the scope's length: at 0.3
  // they sit at z = 0.025 and 0.14, on the straight tube.
  for (float z : {back + 0.085f, front - 0.1f}) {
    part(engine, "ScopeRing", at, {0.0f, kScopeY, 0.0f},
         MeshShapes::lathe({{z - 0.007f, 0.0165f}, {z + 0.007f, 0.0165f}}, kWhite, 14), metal,
         layer);
    // With the present heights the box is 0.035 tall and centred at 0.0465, so it spans 0.029 to
    // 0.064. That reaches from just over the receiver's top at 0.028 into the ring, whose
    // underside is at 0.0585.
    part(engine, "RingBase", at, {0.0f, (kScopeY + kBoreY) * 0.5f + 0.004f, z},
         MeshShapes::box({0.016f, kScopeY - kBoreY - 0.03f, 0.014f}, kWhite), metal, layer);
  }

  if (rifle.bipod) {
    // Legs folded down and splayed under the forend's tip.
    const float mount = kBreech + rifle.barrelLength * 0.45f;
    // At 45 percent of the barrel the mount stays behind the forend's end, which is at 50 or 60
    // percent.
    part(engine, "BipodMount", at, {0.0f, -0.045f, mount},
         MeshShapes::box({0.03f, 0.015f, 0.03f}, kWhite), metal, layer);
    for (float side : {-1.0f, 1.0f}) {
      GameObject* leg =
          part(engine, side < 0 ? "BipodLegL" : "BipodLegR", at, {side * 0.012f, -0.05f, mount},
               MeshShapes::limb(0.006f, 0.005f, 0.2f, kWhite, 8), metal, layer);
      // A limb hangs from its origin, so the legs pivot at the mount. The roll follows the sign of
      // `side` and spreads them to their own sides, and the pitch of -20 swings the feet forward.
      leg->transform()->setLocalEulerAngles({-20.0f, 0.0f, side * 22.0f});
    }
  }
  return model;
}

// The curves are taken by value and moved one by one into the clip, so the braced lists at the
// call sites are not kept elsewhere.
engine::AnimationClipPtr makeClip(const char* name, float length, engine::WrapMode wrap,
                                  std::vector<engine::PartCurve> curves) {
  auto clip = std::make_shared<engine::AnimationClip>(name, length, wrap);
  for (auto& curve : curves) clip->addCurve(std::move(curve));
  return clip;
}

engine::quat euler(float x, float y, float z) {
  return engine::eulerToQuat({x, y, z});
}

}  // namespace

// The root must be called kModel, since the idle, shoot, bolt and reload clips all have a curve
// for that name. The bolt and magazine need their constants for the same reason.
GameObject* RifleBuilder::buildViewModel(engine::Engine& engine, const RifleSpec& rifle,
                                         Transform* parent, int layer) {
  GameObject* model = buildBody(engine, rifle, kModel, parent, layer);
  Transform* at = model->transform();
  const auto metal = material(rifle.metalColor);
  // The bolt body runs in the action; its handle turns out to the right with a round knob.
  GameObject* bolt = part(engine, kBolt, at, kBoltRest, nullptr, metal, layer);
  // The offset cancels the bolt's rest place: 0.03 - 0.03 = 0 across and 0.03 - 0.02 = 0.01 up,
  // which puts the body on the bore's axis. Changing kBoltRest means changing this too.
  part(engine, "BoltBody", bolt->transform(), {-0.03f, -0.02f, 0.0f},
       MeshShapes::lathe({{-0.07f, 0.008f}, {-0.065f, 0.0095f}, {0.05f, 0.0095f}}, kWhite, 10),
       metal, layer);
  GameObject* handle = part(engine, "Handle", bolt->transform(), {0.0f, -0.015f, -0.08f},
                            MeshShapes::limb(0.004f, 0.004f, 0.045f, kWhite, 8), metal, layer);
  // Turns the hanging limb out to the right and slightly down. The knob is a child of the handle,
  // placed at the limb's far end, so it follows this turn and needs no angle of its own.
  handle->transform()->setLocalEulerAngles({0.0f, 0.0f, 70.0f});
  part(engine, "Knob", handle->transform(), {0.0f, -0.045f, 0.0f},
       MeshShapes::ellipsoid(vec3(0.009f), kWhite, 10, 6), metal, layer);
  // A detachable box on the tactical rifles, a short one flush with the stock on the others.
  const bool box = rifle.stockStyle == "chassis" || rifle.stockStyle == "skeleton";
  part(engine, kMagazine, at, kMagazineRest + vec3(0.0f, box ? -0.01f : 0.02f, 0.0f),
       MeshShapes::box({0.032f, box ? 0.07f : 0.03f, 0.075f}, kWhite), metal, layer);
  // An empty object at the barrel's end on the bore line. It has no mesh, so the material passed
  // along is not used.
  part(engine, kMuzzle, at, {0.0f, kBoreY, kBreech + rifle.barrelLength}, nullptr, metal, layer);
  part(engine, kEjectionPort, at, {0.04f, 0.03f, 0.02f}, nullptr, metal, layer);
  return model;
}

// The same body under a name chosen by the caller, without bolt, magazine or markers, so a lookup
// for those parts finds nothing here.
GameObject* RifleBuilder::buildDummy(engine::Engine& engine, const RifleSpec& rifle,
                                     const std::string& name, Transform* parent, int layer) {
  return buildBody(engine, rifle, name, parent, layer);
}

// Depends on the rifle only through boltSeconds; the other clips have fixed lengths. Keys hold
// absolute local values, so a curve for the bolt starts from kBoltRest and one for the model from
// zero.
RifleClips RifleBuilder::clips(const RifleSpec& rifle) {
  using engine::PartCurve;
  using engine::WrapMode;
  const vec3 rest{0.0f};
  const engine::quat level = euler(0, 0, 0);
  RifleClips made;
  // A slow sway of 4 mm and 0.4 degrees. The first and last keys are equal, so the loop restarts
  // without a jump.
  made.idle = makeClip("Idle", 3.0f, WrapMode::Loop,
                       {PartCurve{kModel,
                                  {{0.0f, rest}, {1.5f, {0.0f, 0.004f, 0.0f}}, {3.0f, rest}},
                                  {{0.0f, level}, {1.5f, euler(-0.4f, 0, 0)}, {3.0f, level}},
                                  {}}});
  // The kick takes 0.05 s, moving the rifle 0.08 back and tipping the muzzle up by 8 degrees, and
  // the remaining 0.3 s bring it to rest again.
  made.shoot = makeClip("Shoot", 0.35f, WrapMode::Once,
                        {PartCurve{kModel,
                                   {{0.0f, rest}, {0.05f, {0.0f, 0.01f, -0.08f}}, {0.35f, rest}},
                                   {{0.0f, level}, {0.05f, euler(-8.0f, 0, 0)}, {0.35f, level}},
                                   {}}});
  // The bolt: handle up, back, forward, down, in quarters of the rifle's bolt time.
  const float t = rifle.boltSeconds;
  // Only z changes, so the slide runs along the barrel, from -0.02 to -0.11.
  const vec3 back = kBoltRest + vec3(0.0f, 0.0f, -0.09f);
  // The turn ends before the slide starts, and the slide ends before the turn back. With a bolt
  // time of 1.2 s the handle has turned by 0.24, the bolt slides back from 0.3 to 0.54 and forward
  // until 0.84, and the turn back lasts from 0.9 to 1.08. ClampForever holds the last key, which
  // is the rest pose.
  made.bolt = makeClip("Bolt", t, WrapMode::ClampForever,
                       {PartCurve{kBolt,
                                  {{0.0f, kBoltRest},
                                   {0.25f * t, kBoltRest},
                                   {0.45f * t, back},
                                   {0.7f * t, kBoltRest},
                                   {t, kBoltRest}},
                                  {{0.0f, level},
                                   {0.2f * t, euler(0, 0, -70.0f)},
                                   {0.75f * t, euler(0, 0, -70.0f)},
                                   {0.9f * t, level},
                                   {t, level}},
                                  {}},
                        PartCurve{kModel,
                                  {{0.0f, rest}, {0.3f * t, {0.02f, -0.02f, 0.0f}}, {t, rest}},
                                  {{0.0f, level}, {0.3f * t, euler(0, 0, 12.0f)}, {t, level}},
                                  {}}});
  // Length of the reload in seconds. The keys are fractions of it, so this one number stretches
  // the whole motion: the magazine is fully out at 0.6 s and stays there until 1.2 s.
  const float r = 2.0f;
  // A quarter of a metre straight down, from y = -0.07 to -0.32.
  const vec3 out = kMagazineRest + vec3(0.0f, -0.25f, 0.0f);
  made.reload = makeClip("Reload", r, WrapMode::ClampForever,
                         {PartCurve{kMagazine,
                                    {{0.0f, kMagazineRest},
                                     {0.3f * r, out},
                                     {0.6f * r, out},
                                     {0.85f * r, kMagazineRest},
                                     {r, kMagazineRest}},
                                    {},
                                    {}},
                          PartCurve{kModel,
                                    {{0.0f, rest},
                                     {0.25f * r, {0.0f, -0.05f, 0.0f}},
                                     {0.85f * r, {0.0f, -0.05f, 0.0f}},
                                     {r, rest}},
                                    {{0.0f, level},
                                     {0.25f * r, euler(10.0f, 0, 25.0f)},
                                     {0.85f * r, euler(10.0f, 0, 25.0f)},
                                     {r, level}},
                                    {}}});
  return made;
}

// Makes one brass case with its own collider and rigid body, so physics can throw it once it is in
// play.
GameObject* RifleBuilder::buildShell(engine::Engine& engine, Transform* parent, int layer) {
  GameObject* shell = part(engine, "Shell", parent, vec3(0.0f),
                           MeshShapes::cylinder(0.006f, 0.006f, 0.05f, kWhite), kBrass, layer);
  auto* collider = shell->addComponent<engine::CapsuleCollider>();
  collider->setRadius(0.006f);
  collider->setHeight(0.05f);
  // Axis 1 is y, the direction the cylinder mesh is built along.
  collider->setDirection(1);
  auto* body = shell->addComponent<engine::Rigidbody>();
  body->setMass(0.01f);
  // The shell is returned inactive, so whoever uses it has to place and activate it first.
  shell->setActive(false);
  return shell;
}

}  // namespace game
