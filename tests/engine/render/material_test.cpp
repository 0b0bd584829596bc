/*
 * Checks how a material stores named values and how renderers hand materials out. The first tests
 * set values on a plain Material and read them back by name, with no engine involved. The later
 * ones use a fixture that builds renderers inside a live engine and follow one material through
 * sharedMaterial, which gives the object in the slot, and material, which first swaps in a private
 * copy. Tests on ownership therefore depend on call order: a single call to material changes what
 * sharedMaterial returns afterwards.
 */
#include <gtest/gtest.h>

#include "render/material.h"
#include "render/mesh_renderer.h"
#include "render/skinned_mesh_renderer.h"
#include "render_fixture.h"

namespace engine {
namespace {

using testing::RenderTest;

TEST(Material, ValuesReadBackByNameAndKind) {
  Material material("Outlined");
  auto cube = std::make_shared<Texture>("forest reflection", 4, 4, TextureKind::Cube);
  material.setTexture("_Cube", cube);
  material.setFloat("_Outline", 0.02f);
  material.setColor("_OutlineColor", colors::kRed);
  material.setVector("_Wind", {1, 0, 0.5f, 2});

  EXPECT_EQ(material.shader(), "Outlined");
  EXPECT_EQ(material.getTexture("_Cube"), cube);
  EXPECT_FLOAT_EQ(material.getFloat("_Outline"), 0.02f);
  EXPECT_EQ(material.getColor("_OutlineColor"), colors::kRed);
  EXPECT_EQ(material.getVector("_Wind"), glm::vec4(1, 0, 0.5f, 2));
  for (const char* name : {"_Cube", "_Outline", "_OutlineColor", "_Wind"}) {
    EXPECT_TRUE(material.hasProperty(name)) << name;
  }
  EXPECT_FALSE(material.hasProperty("_Rotation"));
}

// An unset colour reads as clear through getColor, yet color() reads as white on the same empty
// material. The main colour has its own fallback, so the two getters can't be swapped for each
// other.
TEST(Material, UnsetValuesReadAsDefaults) {
  const Material material;
  EXPECT_FLOAT_EQ(material.getFloat("_Rotation"), 0.0f);
  EXPECT_EQ(material.getColor("_OutlineColor"), colors::kClear);
  EXPECT_EQ(material.getVector("_Wind"), glm::vec4(0.0f));
  EXPECT_EQ(material.getTexture("_Cube"), nullptr);
  EXPECT_EQ(material.color(), colors::kWhite);
  EXPECT_EQ(material.mainTexture(), nullptr);
}

TEST(Material, SettingAgainOverwritesAndANullTextureClears) {
  Material material;
  material.setFloat("_Rotation", 10.0f);
  material.setFloat("_Rotation", 11.5f);
  EXPECT_FLOAT_EQ(material.getFloat("_Rotation"), 11.5f);
  material.setTexture("_Cube", Texture::solid("snow", colors::kWhite, TextureKind::Cube));
  // Setting null removes the entry rather than storing an empty one, so hasProperty turns false
  // again. The float set twice still counts as one entry.
  material.setTexture("_Cube", nullptr);
  EXPECT_FALSE(material.hasProperty("_Cube"));
  EXPECT_EQ(material.floats().size(), 1u);
}

TEST(Material, MainColourAndTextureUseTheirConventionalNames) {
  Material material;
  material.setColor(colors::kGreen);
  auto texture = Texture::solid("bark", colors::kGrey);
  material.setMainTexture(texture);
  EXPECT_EQ(material.getColor("_Color"), colors::kGreen);
  EXPECT_EQ(material.getTexture("_MainTex"), texture);
}

TEST(Material, CopiesHaveTheirOwnValuesAndShareTextures) {
  Material original("Standard");
  auto texture = Texture::solid("fur", colors::kGrey);
  original.setTexture("_MainTex", texture);
  original.setFloat("_Outline", 0.0f);
  // The copy takes the value tables but only the pointers to textures. Changing or adding a value
  // on the copy leaves the original as it was, while both still name the same texture object.
  Material copy = original;
  copy.setFloat("_Outline", 0.05f);
  copy.setColor("_OutlineColor", colors::kRed);
  EXPECT_FLOAT_EQ(original.getFloat("_Outline"), 0.0f);
  EXPECT_FALSE(original.hasProperty("_OutlineColor"));
  EXPECT_EQ(copy.getTexture("_MainTex"), texture);
}

class Renderers : public RenderTest {
 protected:
  MeshRenderer* makeRenderer(const std::string& name, std::shared_ptr<Material> material) {
    auto* renderer = engine.createObject(name)->addComponent<MeshRenderer>();
    // The pointer is moved into the renderer, and null is accepted, as the slot test below passes
    // it.
    renderer->setSharedMaterial(std::move(material));
    return renderer;
  }
  std::shared_ptr<Material> fur = std::make_shared<Material>("Outlined");
};

TEST_F(Renderers, SharedMaterialIsTheSameForEveryRenderer) {
  MeshRenderer* a = makeRenderer("a", fur);
  MeshRenderer* b = makeRenderer("b", fur);
  // The write goes through a's pointer and is read through b's, which works only because neither
  // renderer has copied the material.
  a->sharedMaterial()->setFloat("_Outline", 0.3f);
  EXPECT_FLOAT_EQ(b->sharedMaterial()->getFloat("_Outline"), 0.3f);
  EXPECT_FALSE(a->ownsMaterial(0));
}

TEST_F(Renderers, OwnMaterialIsACopyMadeOnceAndChangesOnlyThatRenderer) {
  fur->setFloat("_Outline", 0.0f);
  MeshRenderer* a = makeRenderer("a", fur);
  MeshRenderer* b = makeRenderer("b", fur);
  // The first call to material copies fur into a's slot and marks the slot as owned. The second
  // call below returns that same copy, so changes made earlier through it aren't lost.
  std::shared_ptr<Material> own = a->material();
  own->setFloat("_Outline", 0.04f);
  EXPECT_NE(own, fur);
  EXPECT_TRUE(a->ownsMaterial(0));
  EXPECT_EQ(a->material(), own);
  // Once the copy exists it also takes the place of the shared material, so both getters agree for
  // a while b still sees fur.
  EXPECT_EQ(a->sharedMaterial(), own);
  EXPECT_FLOAT_EQ(fur->getFloat("_Outline"), 0.0f);
  EXPECT_FLOAT_EQ(b->sharedMaterial()->getFloat("_Outline"), 0.0f);
}

TEST_F(Renderers, PuttingASharedMaterialDropsTheOwnCopy) {
  MeshRenderer* renderer = makeRenderer("animal", fur);
  // The result is dropped on purpose: the call is made to give the renderer its own copy, which
  // the next assignment then has to replace.
  renderer->material();
  auto thermal = std::make_shared<Material>("Thermal");
  renderer->setSharedMaterial(thermal);
  EXPECT_EQ(renderer->sharedMaterial(), thermal);
  EXPECT_FALSE(renderer->ownsMaterial(0));
}

TEST_F(Renderers, EverySlotCanBecomeOwn) {
  MeshRenderer* renderer = makeRenderer("tree", nullptr);
  auto bark = std::make_shared<Material>();
  auto leaves = std::make_shared<Material>();
  // The whole list is replaced, so the null material given at creation leaves no extra slot
  // behind.
  renderer->setSharedMaterials({bark, leaves});
  const auto own = renderer->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], bark);
  EXPECT_NE(own[1], leaves);
  EXPECT_TRUE(renderer->ownsMaterial(1));
  // Only slots 0 and 1 exist. Asking about a slot past the end answers false instead of failing.
  EXPECT_FALSE(renderer->ownsMaterial(2));
}

TEST_F(Renderers, NoSlotsMeansNoMaterial) {
  auto* renderer = engine.createObject("bare")->addComponent<MeshRenderer>();
  EXPECT_EQ(renderer->sharedMaterial(), nullptr);
  EXPECT_EQ(renderer->material(), nullptr);
  EXPECT_TRUE(renderer->materials().empty());
}

TEST_F(Renderers, CopiesOfATemplateShareItsMaterialsAndOwnNone) {
  GameObject* templ = engine.createObject("animal");
  templ->setActive(false);
  GameObject* body = engine.createObject("body", templ->transform());
  auto* skin = body->addComponent<SkinnedMeshRenderer>();
  skin->setSharedMaterial(fur);
  skin->setBones({Ref<Transform>(body->transform())});
  // The template gets its own copy here, with the outline at 0.5. That copy, not fur, is what the
  // instance is expected to share.
  skin->material()->setFloat("_Outline", 0.5f);

  GameObject* copy = engine.instantiate(*templ);
  auto* copiedSkin = copy->getComponentInChildren<SkinnedMeshRenderer>();
  ASSERT_NE(copiedSkin, nullptr);
  EXPECT_EQ(copiedSkin->sharedMaterial(), skin->sharedMaterial());
  EXPECT_FALSE(copiedSkin->ownsMaterial(0));
  // The instance owns nothing yet, so this call copies first and then writes 0. The template keeps
  // its 0.5.
  copiedSkin->material()->setFloat("_Outline", 0.0f);
  EXPECT_FLOAT_EQ(skin->sharedMaterial()->getFloat("_Outline"), 0.5f);
  ASSERT_EQ(copiedSkin->bones().size(), 1u);
  // The template's bone pointed at its own body. In the instance it has to point at the instance's
  // body, or the copied skin would follow the template's skeleton.
  EXPECT_EQ(copiedSkin->bones()[0].get(), copiedSkin->transform());
}

TEST_F(Renderers, LayerComesFromTheObject) {
  MeshRenderer* renderer = makeRenderer("rock", fur);
  // The layer is changed after the renderer was added, so the renderer has to follow the object's
  // current layer and not one noted at creation.
  renderer->gameObject()->setLayer(9);
  EXPECT_EQ(renderer->layer(), 9);
}

}  // namespace
}  // namespace engine
