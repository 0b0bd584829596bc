#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "render/color_tint_filter.h"
#include "render/render_system.h"
#include "render/texture.h"

namespace engine::testing {
namespace {

// The heat, snow and water looks of the mesh shader, read back from the pixels they leave.
class GlSurfaceLooks : public GlFixture {
 protected:
  // A flat square of `size` metres at height 0, facing up, its corners' alphas `alpha`.
  static std::shared_ptr<Mesh> sheet(float size, float alpha) {
    auto mesh = std::make_shared<Mesh>("sheet");
    const float h = size * 0.5f;
    mesh->setVertices({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}});
    mesh->setNormals(std::vector<glm::vec3>(4, {0, 1, 0}));
    mesh->setColors(std::vector<Color>(4, {1, 1, 1, alpha}));
    mesh->setIndices({0, 2, 1, 0, 3, 2});
    return mesh;
  }

  // A camera 3 m above the origin looking straight down.
  Camera* lookDown() {
    Camera* camera = makeCamera("Camera");
    camera->transform()->setPosition({0, 3, 0});
    camera->transform()->setEulerAngles({90, 0, 0});
    return camera;
  }
};

TEST_F(GlSurfaceLooks, AHotBodyIsDrawnBrightWhateverItsCoat) {
  Camera* camera = makeCamera("Camera");
  camera->setClearFlags(ClearFlags::SolidColor);
  camera->setBackgroundColor(colors::kBlack);
  auto coat = material({1, 1, 1, 1}, "Standard");
  place({0, 0, 3}, coat, cube({0.08f, 0.07f, 0.06f, 1.0f}));  // a near-black coat
  draw();
  const Pixel dark = centre();
  auto heat = material({1.0f, 0.9f, 0.6f, 1.0f}, "Thermal Unlit");
  heat->setFloat("_Heat", 1.0f);
  engine.find("Cube")->getComponent<MeshRenderer>()->setSharedMaterial(heat);
  draw();
  const Pixel hot = centre();
  EXPECT_LT(dark.brightness(), 40);
  EXPECT_GT(hot.brightness(), 200) << "the face toward the eye is the hottest";
  EXPECT_GE(hot.r, hot.b) << "warm colours";
}

TEST_F(GlSurfaceLooks, SnowLiesOnWhatFacesUp) {
  lookDown();
  auto grass = material({0.2f, 0.45f, 0.15f, 1.0f}, "Standard");
  place({0, -0.5f, 0}, grass, cube(), 1.0f);
  draw();
  const Pixel green = centre();
  grass->setFloat("_Snow", 1.0f);
  draw();
  const Pixel snowy = centre();
  EXPECT_GT(green.g, green.b + 30);
  EXPECT_GT(snowy.brightness(), green.brightness() + 60) << "white on top";
  EXPECT_NEAR(snowy.b, snowy.g, 30) << "snow is not green";
}

TEST_F(GlSurfaceLooks, WaterIsDrawnDeepAndFadesOutAtTheShore) {
  lookDown();
  auto ground = material({0.6f, 0.4f, 0.2f, 1.0f}, "Unlit/Color");
  place({0, -3.5f, 0}, ground, cube(), 6.0f);  // a brown bed half a metre under the water
  draw();
  const Pixel bed = centre();

  auto water = std::make_shared<Material>("Water");
  water->setColor({0.05f, 0.2f, 0.3f, 1.0f});
  water->setRenderQueue(2900);
  auto surrounding = std::make_shared<Texture>("around", 1, 1, TextureKind::Cube);
  surrounding->fill({0.7f, 0.8f, 0.95f, 1.0f});
  water->setTexture("_Cube", surrounding);
  MeshRenderer* deep = place({0, 0, 0}, water, sheet(8.0f, 1.0f));
  deep->transform()->setLocalScale(glm::vec3(1.0f));
  draw();
  const Pixel wet = centre();
  EXPECT_GT(wet.b, wet.r + 20) << "deep water, not the brown bed";
  EXPECT_GT(std::abs(wet.r - bed.r) + std::abs(wet.b - bed.b), 80);

  // Where the water is shallow (alpha 0 at the shore) the bed shows through.
  deep->setMesh(sheet(8.0f, 0.0f));
  draw();
  EXPECT_NEAR(centre().r, bed.r, 6);
  EXPECT_NEAR(centre().b, bed.b, 6);
}

TEST_F(GlSurfaceLooks, ThroughTheViewsDepthWaterThinsOutWhereTheGroundNearsItsSurface) {
  Camera* camera = lookDown();
  auto ground = material({0.6f, 0.4f, 0.2f, 1.0f}, "Unlit/Color");
  place({-1.5f, -3.0f, 0}, ground, cube(), 2.0f);  // a bed 2 m down on the left
  place({1.5f, -1.05f, 0}, ground, cube(), 2.0f);  // a bank 5 cm down on the right
  auto water = std::make_shared<Material>("Water");
  water->setColor({0.05f, 0.2f, 0.3f, 1.0f});
  water->setRenderQueue(2900);
  water->setFloat("_FadeDepth", 0.6f);
  // Deep water by its own vertices everywhere: only the view's depth tells the two apart.
  place({0, 0, 0}, water, sheet(8.0f, 1.0f))->transform()->setLocalScale(glm::vec3(1.0f));
  const int left = kWidth / 2 - 40;
  const int right = kWidth / 2 + 40;
  const int row = kHeight / 2;
  const auto apart = [](const Pixel& a, const Pixel& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };

  draw();
  const Pixel before = at(right, row);
  EXPECT_GT(before.b, before.r + 20) << "without the view's depth: water over the bank too";

  camera->setDepthTextureMode(DepthTextureMode::Depth);
  draw();
  const Pixel deep = at(left, row);
  const Pixel shallow = at(right, row);
  EXPECT_GT(deep.b, deep.r + 20) << "still water over the deep bed";
  EXPECT_GT(shallow.r, shallow.b + 40) << "the bank shows through 5 cm of water";
  EXPECT_GT(apart(deep, shallow), 80);
}

// A red wall standing beyond a pond, seen across the water from a metre above it.
class GlWaterMirror : public GlSurfaceLooks {
 protected:
  void SetUp() override {
    GlSurfaceLooks::SetUp();
    if (IsSkipped()) return;
    camera = makeCamera("Camera");
    camera->transform()->setPosition({0, 1, -6});
    camera->transform()->setEulerAngles({5, 0, 0});
    camera->setDepthTextureMode(DepthTextureMode::Depth);
    wall = place({0, 2, 14}, material({1, 0, 0, 1}), cube(), 8.0f);
    auto look = std::make_shared<Material>("Water");
    look->setColor({0.05f, 0.2f, 0.3f, 1.0f});
    look->setFloat("_ReflectAmount", 1.0f);
    look->setRenderQueue(2900);
    water = place({0, 0, 2}, look, sheet(16.0f, 1.0f));
    water->transform()->setLocalScale(glm::vec3(1.0f));
  }

  Camera* camera = nullptr;
  MeshRenderer* wall = nullptr;
  MeshRenderer* water = nullptr;
};

TEST_F(GlWaterMirror, TheWaterMirrorsTheWallOnTheFarShore) {
  // A third of the way up the picture: water whose reflected ray climbs into the wall.
  const int x = kWidth / 2;
  const int y = kHeight / 3;
  draw();
  const Pixel mirrored = at(x, y);
  EXPECT_EQ(gl->lastFrame().waterReflections, 1);
  wall->setEnabled(false);
  draw();
  const Pixel sky = at(x, y);
  EXPECT_GT(mirrored.r, sky.r + 30) << "the red wall shows in the water";
  EXPECT_GT(sky.b, sky.r + 30) << "without it the water mirrors the blue sky";
}

TEST_F(GlWaterMirror, AViewWithoutWaterMakesNoCopyOfItsPicture) {
  draw();
  const GlFrameStats seeing = gl->lastFrame();
  ASSERT_EQ(seeing.waterReflections, 1);
  // Looking up and away: the pond is out of the view.
  camera->transform()->setEulerAngles({-40, 180, 0});
  draw();
  EXPECT_EQ(gl->lastFrame().waterReflections, 0);
  // And a pond in view costs its own draw, nothing more.
  camera->transform()->setEulerAngles({5, 0, 0});
  water->setEnabled(false);
  draw();
  EXPECT_EQ(gl->lastFrame().waterReflections, 0);
  EXPECT_EQ(seeing.drawCalls, gl->lastFrame().drawCalls + 1);
}

// The pond's copies of the picture and of its depth and the tint's copy of the picture:
// frames drawn now and then free them once used, and look the same as frames that keep them.
TEST_F(GlWaterMirror, FramesDrawnOnDemandHoldNoCopiesAndLookTheSame) {
  auto* tint = camera->gameObject()->addComponent<ColorTintFilter>();
  tint->color = {0.2f, 0.9f, 0.2f, 1.0f};
  tint->strength = 0.5f;
  draw();
  RenderSystem& render = RenderSystem::of(engine);
  // The same moment drawn again, as the render system draws it.
  const auto redraw = [&] {
    gl->beginFrame(kWidth, kHeight);
    gl->drawView(render.buildView(*camera));
    gl->endFrame();
    return gl->readPixels();
  };
  const std::vector<std::uint8_t> kept = redraw();
  EXPECT_EQ(gl->lastFrame().waterReflections, 1);
  EXPECT_EQ(gl->lastFrame().copiesHeld, 3) << "drawing every frame keeps its copies";
  render.setDrawOnDemand(true);
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(redraw(), kept);
    EXPECT_EQ(gl->lastFrame().waterReflections, 1);
    EXPECT_EQ(gl->lastFrame().copiesHeld, 0);
  }
  render.setDrawOnDemand(false);
  EXPECT_EQ(redraw(), kept);
  EXPECT_EQ(gl->lastFrame().copiesHeld, 3);
}

TEST_F(GlSurfaceLooks, WaterMovesWithPlayTime) {
  Camera* camera = makeCamera("Camera");
  camera->transform()->setPosition({0, 1.5f, -4});
  camera->transform()->setEulerAngles({20, 0, 0});
  auto water = std::make_shared<Material>("Water");
  water->setColor({0.05f, 0.2f, 0.3f, 1.0f});
  water->setRenderQueue(2900);
  place({0, 0, 0}, water, sheet(40.0f, 1.0f));
  draw();
  const std::vector<std::uint8_t> before = pixels;
  for (int i = 0; i < 60; ++i) engine.runFrame();
  draw();
  int changed = 0;
  for (std::size_t i = 0; i < pixels.size(); i += 3) changed += pixels[i + 2] != before[i + 2];
  EXPECT_GT(changed, 50) << "the waves move";
}

}  // namespace
}  // namespace engine::testing
