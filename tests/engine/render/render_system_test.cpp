/*
 * Checks what the render system chooses to draw for each camera and hands to the backend. Tests
 * look at this in two ways: buildView returns the choice for one camera at once, without a frame,
 * while lastFrame reads the headless backend's counts and is only up to date after a frame has
 * been drawn. The Drawing fixture gives its props one shared quad and one shared material, so a
 * test takes away a single condition at a time. As the quad has two triangles, the triangle count
 * also tells which mesh was used.
 */
#include <gtest/gtest.h>

#include "render/color_tint_filter.h"
#include "render/mesh_renderer.h"
#include "render/particle_system.h"
#include "render/radial_blur_filter.h"
#include "render/render_settings.h"
#include "render/skinned_mesh_renderer.h"
#include "render/terrain.h"
#include "render/trail_renderer.h"
#include "render_fixture.h"

namespace engine {
namespace {

using testing::RenderTest;

std::shared_ptr<Mesh> quad() {
  auto mesh = std::make_shared<Mesh>("quad");
  // A square of side 2 in the xy plane around the origin, split along one diagonal into two
  // triangles.
  mesh->setVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  mesh->setIndices({0, 1, 2, 0, 2, 3});
  return mesh;
}

class Drawing : public RenderTest {
 protected:
  MeshRenderer* makeProp(const std::string& name, glm::vec3 position, int layer = 0) {
    GameObject* object = engine.createObject(name);
    object->setLayer(layer);
    object->transform()->setPosition(position);
    auto* renderer = object->addComponent<MeshRenderer>();
    renderer->setMesh(mesh);
    renderer->setSharedMaterial(material);
    return renderer;
  }
  // Shared by all props of a test, so a test that needs another shape gives its renderer a new
  // mesh instead of editing this one.
  std::shared_ptr<Mesh> mesh = quad();
  std::shared_ptr<Material> material = std::make_shared<Material>();
};

TEST_F(Drawing, EnabledCamerasDrawInRisingDepth) {
  Camera* scope = makeCamera("scope");
  Camera* weapon = makeCamera("weapon");
  Camera* thermal = makeCamera("thermal");
  // The depths 0, 2 and 1 differ from the order of creation, so cameras drawn as they were made
  // would fail the check.
  scope->setDepth(0.0f);
  weapon->setDepth(2.0f);
  thermal->setDepth(1.0f);
  engine.runFrame();
  EXPECT_EQ(lastFrame().cameraNames, (std::vector<std::string>{"scope", "thermal", "weapon"}));
  thermal->setEnabled(false);
  engine.runFrame();
  EXPECT_EQ(lastFrame().cameraNames, (std::vector<std::string>{"scope", "weapon"}));
}

TEST_F(Drawing, NoCameraDrawsNothing) {
  // Stands where a default camera would see it, so only the missing camera explains the zero
  // counts.
  makeProp("rock", {0, 0, 10});
  engine.runFrame();
  EXPECT_EQ(lastFrame().cameras, 0);
  EXPECT_EQ(lastFrame().meshRenderers, 0);
}

TEST_F(Drawing, RenderersAreDrawnOnlyInViewOnDrawnLayersWithMeshAndMaterial) {
  makeCamera("eye");
  makeProp("ahead", {0, 0, 10});
  // About 37 degrees to the left of the view axis, since atan(15 / 20) is 36.9, so culling must
  // allow for the width of the view.
  makeProp("far left but in view", {-15, 0, 20});
  makeProp("behind", {0, 0, -10});
  makeProp("beyond the far plane", {0, 0, 1500});
  makeProp("ignored layer", {0, 0, 10}, 2);
  makeProp("no material", {0, 0, 10})->setSharedMaterials({});
  makeProp("no mesh", {0, 0, 10})->setMesh(nullptr);
  makeProp("disabled", {0, 0, 10})->setEnabled(false);
  makeProp("inactive", {0, 0, 10})->gameObject()->setActive(false);
  RenderSystem& system = renderSystem();
  // Bit n of the mask stands for layer n, so this draws everything except layer 2.
  system.cameras().front()->setCullingMask(~(1u << 2));
  const RenderView view = system.buildView(*system.cameras().front());
  std::vector<std::string> drawn;
  for (const MeshRenderer* renderer : view.meshRenderers) {
    drawn.push_back(renderer->gameObject()->name());
  }
  EXPECT_EQ(drawn, (std::vector<std::string>{"ahead", "far left but in view"}));
  // Now layer 0 is left out, which leaves just the prop on layer 2: one renderer with the quad's
  // two triangles.
  system.cameras().front()->setCullingMask(~(1u << 0));
  engine.runFrame();
  EXPECT_EQ(lastFrame().meshRenderers, 1);
  EXPECT_EQ(lastFrame().triangles, 2u);
}

TEST_F(Drawing, AMeshPartlyInViewIsDrawn) {
  makeCamera("eye");
  MeshRenderer* wall = makeProp("wall", {0, 0, -1});
  // Given its own mesh first, because the next lines change the mesh in place and the quad belongs
  // to the whole fixture.
  wall->setMesh(std::make_shared<Mesh>());
  // With the object at z = -1 the corners lie at z = -1, 9 and 9: the pivot is behind the camera
  // but the far edge is in front. Culling by position alone would drop the wall.
  wall->mesh()->setVertices({{0, 0, 0}, {0, 0, 10}, {0, 1, 10}});
  wall->mesh()->setIndices({0, 1, 2});
  engine.runFrame();
  EXPECT_EQ(lastFrame().meshRenderers, 1);
}

TEST_F(Drawing, EachCameraCountsWhatItDraws) {
  makeCamera("left", {0, 0, 0});
  // Looks the opposite way from the same spot, so it adds a camera but no renderer; counting the
  // prop once per camera would give 2.
  makeCamera("turned away", {0, 0, 0}, {0, 180, 0});
  makeProp("ahead", {0, 0, 10});
  engine.runFrame();
  EXPECT_EQ(lastFrame().cameras, 2);
  EXPECT_EQ(lastFrame().meshRenderers, 1);
}

TEST_F(Drawing, DestroyedRenderersAreNoLongerDrawn) {
  makeCamera("eye");
  MeshRenderer* rock = makeProp("rock", {0, 0, 10});
  engine.runFrame();
  EXPECT_EQ(lastFrame().meshRenderers, 1);
  engine.destroy(rock->gameObject());
  // Two frames, so the count is 0 whether destruction takes effect before or after the first of
  // them is drawn.
  engine.runFrame();
  engine.runFrame();
  EXPECT_EQ(lastFrame().meshRenderers, 0);
  // The renderer must also leave the system's own list, not merely be skipped while drawing.
  EXPECT_EQ(renderSystem().rendererCount(), 0u);
}

TEST_F(Drawing, SkinnedBodiesTrailsAndParticlesAreHandedOver) {
  makeCamera("eye");
  GameObject* animal = engine.createObject("animal");
  animal->transform()->setPosition({0, 0, 10});
  auto* skin = animal->addComponent<SkinnedMeshRenderer>();
  skin->setMesh(mesh);
  skin->setSharedMaterial(material);
  // A body behind the camera is not drawn.
  GameObject* behind = engine.createObject("animal behind");
  behind->transform()->setPosition({0, 0, -10});
  auto* hidden = behind->addComponent<SkinnedMeshRenderer>();
  hidden->setMesh(mesh);
  hidden->setSharedMaterial(material);
  auto* trail = engine.createObject("bullet")->addComponent<TrailRenderer>();
  trail->setSharedMaterial(material);
  trail->setMinVertexDistance(0.1f);
  auto* dust = engine.createObject("dust")->addComponent<ParticleSystem>();
  dust->playOnAwake = false;
  // Adds particles without playing, so the count handed over stays at exactly these seven while
  // they live.
  dust->emit(7);
  engine.runFrame();
  EXPECT_EQ(lastFrame().skinnedRenderers, 1);
  EXPECT_EQ(lastFrame().trails, 0) << "a trail of one point has no length";
  // A move of 1 unit is well over the 0.1 minimum, so the next frame gives the trail a second
  // point and with it a length.
  trail->transform()->setPosition({0, 0, 1});
  engine.runFrame();
  EXPECT_EQ(lastFrame().trails, 1);
  EXPECT_EQ(lastFrame().particleSystems, 1);
  EXPECT_EQ(lastFrame().particles, 7);
}

// A skinned body drawn small (far off, or through a wide lens) is drawn with its far mesh;
// near, or through a narrow scope that fills the view with it, with its full one.
TEST_F(Drawing, ASkinnedBodySmallInTheViewIsDrawnWithItsFarMesh) {
  Camera* eye = makeCamera("eye");
  auto far = std::make_shared<Mesh>("far quad");
  // One triangle against the quad's two, so the triangle count tells which mesh was drawn.
  far->setVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});
  far->setIndices({0, 1, 2});
  GameObject* animal = engine.createObject("animal");
  auto* skin = animal->addComponent<SkinnedMeshRenderer>();
  skin->setMesh(mesh);
  skin->setFarMesh(far, 0.1f);
  skin->setSharedMaterial(material);
  const struct {
    float distance;
    float fieldOfView;
    // Across a view 2 x distance x tan(fov / 2) wide, the quad's 2 units take up about 0.17, 0.009
    // and 0.29 in the three cases. Against the 0.1 given to setFarMesh, only the middle one is
    // small.
    std::size_t triangles;
  } cases[] = {{10.0f, 60.0f, 2}, {200.0f, 60.0f, 1}, {200.0f, 2.0f, 2}};
  // The same renderer goes through all cases, so the choice must be made afresh each frame: the
  // last case has to come back from the far mesh to the full one.
  for (const auto& c : cases) {
    animal->transform()->setPosition({0, 0, c.distance});
    eye->setFieldOfView(c.fieldOfView);
    engine.runFrame();
    EXPECT_EQ(lastFrame().triangles, c.triangles) << c.distance << " m, " << c.fieldOfView;
  }
}

// A big body mesh given as a maker is made when a seen frame first needs it: a run whose
// pictures nobody looks at never makes it, though it draws frames for their colours.
TEST_F(Drawing, AMeshGivenAsAMakerIsMadeOnlyWhenASeenFrameFirstNeedsIt) {
  makeCamera("eye");
  int made = 0;
  GameObject* animal = engine.createObject("animal");
  animal->transform()->setPosition({0, 0, 10});
  auto* skin = animal->addComponent<SkinnedMeshRenderer>();
  skin->setMeshMaker([&] {
    ++made;
    return mesh;
  });
  skin->setSharedMaterial(material);
  renderSystem().setDrawOnDemand(true);
  renderSystem().setPicturesUnseen(true);
  for (int i = 0; i < 3; ++i) {
    // Drawing on demand covers one frame per request, so each frame has to be asked for again.
    renderSystem().drawNextFrame();
    engine.runFrame();
  }
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(skin->meshMade());
  // Shows that the frame really was drawn, so the maker was not spared merely because nothing ran.
  EXPECT_EQ(lastFrame().cameraNames, (std::vector<std::string>{"eye"}));
  EXPECT_EQ(lastFrame().skinnedRenderers, 0);
  // Seen, the body is made once and drawn whole.
  renderSystem().setPicturesUnseen(false);
  // The first seen frame makes the mesh and the second must reuse it, which keeps the counter at
  // 1.
  for (int i = 0; i < 2; ++i) {
    renderSystem().drawNextFrame();
    engine.runFrame();
  }
  EXPECT_EQ(made, 1);
  EXPECT_EQ(skin->mesh(), mesh);
  EXPECT_EQ(lastFrame().skinnedRenderers, 1);
  EXPECT_EQ(lastFrame().triangles, 2u);
}

TEST_F(Drawing, EnabledFiltersOnTheCameraRunInOrder) {
  Camera* follow = makeCamera("follow");
  auto* blur = follow->gameObject()->addComponent<RadialBlurFilter>();
  auto* tint = follow->gameObject()->addComponent<ColorTintFilter>();
  // Sits on an object other than the camera's, so it must not turn up in this camera's filters.
  engine.createObject("elsewhere")->addComponent<ColorTintFilter>();
  RenderView view = renderSystem().buildView(*follow);
  // Filters are expected in the order they were added to the camera's object, since each one works
  // on the picture the one before it left.
  EXPECT_EQ(view.filters, (std::vector<const CameraFilter*>{blur, tint}));
  blur->setEnabled(false);
  view = renderSystem().buildView(*follow);
  EXPECT_EQ(view.filters, (std::vector<const CameraFilter*>{tint}));
}

TEST_F(Drawing, SkyMaterialIsHandedOverWhenTheCameraClearsToTheSky) {
  Camera* eye = makeCamera("eye");
  auto sky = std::make_shared<Material>("Skybox");
  RenderSettings::setSkybox(sky);
  EXPECT_EQ(renderSystem().buildView(*eye).skybox, sky);
  // The sky stays set in RenderSettings; only this camera stops asking for it, so its view must
  // carry none.
  eye->setClearFlags(ClearFlags::SolidColor);
  EXPECT_EQ(renderSystem().buildView(*eye).skybox, nullptr);
}

TEST_F(Drawing, TerrainsOnDrawnLayersAreHandedOver) {
  Camera* eye = makeCamera("eye");
  GameObject* ground = engine.createObject("ground");
  ground->setLayer(8);
  auto* terrain = ground->addComponent<Terrain>();
  terrain->detailObjectDistance = 55.0f;
  EXPECT_EQ(renderSystem().buildView(*eye).terrains, std::vector<const Terrain*>{terrain});
  // Leaves out layer 8, the ground's layer: terrains follow the culling mask just as meshes do.
  eye->setCullingMask(~(1u << 8));
  EXPECT_TRUE(renderSystem().buildView(*eye).terrains.empty());
}

TEST_F(Drawing, ViewCarriesTheCameraMatricesAndPixelViewport) {
  Camera* eye = makeCamera("eye", {1, 2, 3}, {0, 45, 0});
  // The rectangle is in fractions of the 1280 x 720 screen: x is 0.25 x 1280 = 320, y is 0.5 x 720
  // = 360, and the size is 640 x 360.
  eye->setRect({0.25f, 0.5f, 0.5f, 0.5f});
  const RenderView view = renderSystem().buildView(*eye);
  EXPECT_EQ(view.view, eye->worldToCameraMatrix());
  EXPECT_EQ(view.projection, eye->projectionMatrix());
  EXPECT_EQ(view.x, 320);
  EXPECT_EQ(view.y, 360);
  EXPECT_EQ(view.width, 640);
  EXPECT_EQ(view.height, 360);
}

TEST_F(Drawing, SceneLookReturnsToDefaultsWhenTheSceneIsUnloaded) {
  engine.scenes().addScene("first", [](Engine& e) {
    RenderSettings::setSkybox(std::make_shared<Material>("Skybox"));
    RenderSettings::setFog(true);
    // The test's one call on the render system, made while the first scene is being built and so
    // before that scene is unloaded.
    RenderSystem::of(e);
  });
  engine.scenes().addScene("second", [](Engine&) {});
  engine.scenes().load("first");
  // The scene is in place only after a frame has run, here and again after the second load.
  engine.runFrame();
  // The look must first differ from the defaults; otherwise the checks after the second scene
  // would pass without anything being put back.
  ASSERT_NE(RenderSettings::skybox(), nullptr);
  EXPECT_TRUE(RenderSettings::fog());
  engine.scenes().load("second");
  engine.runFrame();
  EXPECT_EQ(RenderSettings::skybox(), nullptr);
  EXPECT_FALSE(RenderSettings::fog());
}

TEST_F(Drawing, HeadlessBackendCountsFramesAtTheScreenSize) {
  makeCamera("eye");
  engine.runFrames(3);
  auto& backend = static_cast<HeadlessRenderBackend&>(renderSystem().backend());
  EXPECT_EQ(backend.frameCount(), 3u);
  // The viewport numbers expected in the camera rectangle test depend on this default size.
  EXPECT_EQ(backend.screenWidth(), 1280);
  EXPECT_EQ(backend.screenHeight(), 720);
}

}  // namespace
}  // namespace engine
