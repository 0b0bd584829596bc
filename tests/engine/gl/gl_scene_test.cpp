#include <cmath>

#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "render/particle_system.h"
#include "render/quality_settings.h"
#include "render/skinned_mesh_renderer.h"
#include "render/trail_renderer.h"

namespace engine::testing {
namespace {

using GlScene = GlFixture;

TEST_F(GlScene, SkyIsSkyColouredAboveTheHorizon) {
  makeCamera("Camera");
  draw();
  const Pixel top = at(kWidth / 2, kHeight - 4);
  EXPECT_GT(top.b, top.r + 40);
  EXPECT_GT(top.b, 120);
}

TEST_F(GlScene, SkyRotationTurnsTheSky) {
  makeCamera("Camera");
  draw();
  // A copy, because draw() overwrites pixels.
  const std::vector<std::uint8_t> before = pixels;
  RenderSettings::skybox()->setFloat("_Rotation", 90.0f);
  draw();
  EXPECT_NE(before, pixels);
}

TEST_F(GlScene, SolidColourCameraWithoutMeshesShowsItsBackground) {
  Camera* camera = makeCamera("Camera");
  camera->setClearFlags(ClearFlags::SolidColor);
  camera->setBackgroundColor({1.0f, 0.0f, 0.0f, 1.0f});
  draw();
  EXPECT_EQ(centre().r, 255);
  EXPECT_EQ(centre().g, 0);
}

TEST_F(GlScene, MeshShowsVertexColourTimesMaterialColour) {
  makeCamera("Camera");
  place({0, 0, 3}, material({1.0f, 0.5f, 1.0f, 1.0f}), cube({0.0f, 1.0f, 1.0f, 1.0f}));
  draw();
  // White in neither: cyan vertices times magenta-ish colour leave half green and full blue.
  EXPECT_LT(centre().r, 10);
  // The channels multiply one by one: (0, 1, 1) * (1, 0.5, 1) = (0, 0.5, 1), and 0.5 * 255 is
  // about 128.
  EXPECT_NEAR(centre().g, 128, 3);
  EXPECT_GT(centre().b, 250);
}

TEST_F(GlScene, LitMeshIsDarkerOnTheSideAwayFromTheSun) {
  Camera* camera = makeCamera("Camera");
  camera->setClearFlags(ClearFlags::SolidColor);
  camera->setBackgroundColor(colors::kBlack);
  // The sun shines from above: the top of a cube seen from above is brighter than its bottom
  // seen from below.
  camera->transform()->setPosition({0, 4, 0});
  // A pitch of 90 looks straight down and -90 straight up, so the middle pixel shows the top face
  // first and the bottom face second.
  camera->transform()->setEulerAngles({90, 0, 0});
  place({0, 0, 0}, material(colors::kWhite, "Standard"));
  draw();
  const int top = centre().brightness();
  camera->transform()->setPosition({0, -4, 0});
  camera->transform()->setEulerAngles({-90, 0, 0});
  draw();
  EXPECT_GT(top, centre().brightness() + 60);
}

TEST_F(GlScene, CullingMaskLeavesOutOtherLayers) {
  Camera* camera = makeCamera("Camera");
  // All layers but 9, the one the cube is on. The camera still clears to the sky, so blue must
  // beat red in the middle.
  camera->setCullingMask(~(1u << 9));
  place({0, 0, 3}, material(colors::kRed), nullptr, 1.0f, 9);
  draw();
  EXPECT_LT(centre().r, centre().b);
}

TEST_F(GlScene, LaterCameraDrawsOverItsViewportOnly) {
  makeCamera("World");
  Camera* inset = makeCamera("Inset", 1.0f);
  inset->setClearFlags(ClearFlags::SolidColor);
  inset->setBackgroundColor(colors::kGreen);
  // The right half of the screen. The left sample, near the top at x = 40, must keep the first
  // camera's sky.
  inset->setRect({0.5f, 0.0f, 0.5f, 1.0f});
  draw();
  EXPECT_EQ(at(kWidth * 3 / 4, kHeight / 2).g, 255);
  EXPECT_EQ(at(kWidth * 3 / 4, kHeight / 2).r, 0);
  EXPECT_GT(at(kWidth / 4, kHeight - 4).b, 120);
}

TEST_F(GlScene, DepthOnlyCameraKeepsThePictureBelow) {
  Camera* below = makeCamera("Below");
  below->setClearFlags(ClearFlags::SolidColor);
  below->setBackgroundColor(colors::kRed);
  Camera* above = makeCamera("Above", 1.0f);
  above->setClearFlags(ClearFlags::DepthOnly);
  // This camera sees only layer 5 and the one below sees no layer at all, so the blue cube can
  // come only from the upper camera. The red corner shows that clearing depth left the colours
  // alone.
  above->setCullingMask(1u << 5);
  place({0.0f, 0.0f, 3.0f}, material(colors::kBlue), nullptr, 0.5f, 5);
  below->setCullingMask(0);
  draw();
  EXPECT_EQ(at(4, 4).r, 255);
  EXPECT_EQ(centre().b, 255);
}

TEST_F(GlScene, NearerMeshHidesFartherOne) {
  makeCamera("Camera");
  place({0, 0, 6}, material(colors::kRed), nullptr, 2.0f);
  // Its front face is at z = 2.75, before the red cube's at z = 5, and both cover the middle
  // pixel.
  place({0, 0, 3}, material(colors::kGreen), nullptr, 0.5f);
  draw();
  EXPECT_EQ(centre().g, 255);
  EXPECT_EQ(centre().r, 0);
}

TEST_F(GlScene, FogPullsFarSurfacesToTheFogColour) {
  Camera* camera = makeCamera("Camera");
  camera->setClearFlags(ClearFlags::SolidColor);
  camera->setBackgroundColor(colors::kBlack);
  RenderSettings::setFog(true);
  RenderSettings::setFogMode(FogMode::Linear);
  RenderSettings::setFogStartDistance(0.0f);
  // Linear fog from 0 to 20 grows by 5% per unit. The far cube's front face, at z = 13.5, is about
  // two thirds fog, so green wins; the near one, at z = 2.5, is about one eighth fog and stays
  // mostly red.
  RenderSettings::setFogEndDistance(20.0f);
  RenderSettings::setFogColor({0.0f, 1.0f, 0.0f, 1.0f});
  auto red = material(colors::kRed);
  place({-3, 0, 15}, red, nullptr, 3.0f);
  place({2, 0, 3}, red, nullptr, 1.0f);
  draw();
  const Pixel far = at(kWidth / 2 - 16, kHeight / 2);
  const Pixel nearer = at(kWidth / 2 + 40, kHeight / 2);
  EXPECT_GT(far.g, far.r);
  EXPECT_GT(nearer.r, nearer.g);
}

TEST_F(GlScene, RenderersSharingAMeshDrawAsOneBatch) {
  makeCamera("Camera");
  // One mesh handed to each place() call. Left out, place() would build a new cube per renderer
  // and there would be nothing to share.
  auto mesh = cube();
  auto red = material(colors::kRed);
  auto green = material(colors::kGreen);
  for (int i = 0; i < 40; ++i) {
    // Eight columns by five rows, alternating between the two materials. Shadow casting is off so
    // that the counts below hold only the visible pass.
    place({float(i % 8) - 4.0f, float(i / 8) - 2.0f, 12.0f}, i % 2 ? red : green, mesh, 0.5f)
        ->setCastShadows(false);
  }
  draw();
  const GlFrameStats& stats = gl->lastFrame();
  EXPECT_EQ(stats.meshRenderers, 40);
  EXPECT_EQ(stats.meshBatches, 1);
  // The cubes and the sky, and no shadow pass without casters.
  EXPECT_EQ(stats.triangles, 40u * 12u + 1u);
  // One call for the batch of cubes and one for the sky. A cube is 12 triangles, two per face; the
  // sky is a single one.
  EXPECT_EQ(stats.drawCalls, 2);
  // Both colours show: the batch keeps each renderer's own "_Color".
  bool sawRed = false;
  bool sawGreen = false;
  // Looks over the whole picture, so the test doesn't depend on where each cube lands.
  for (int x = 0; x < kWidth; ++x) {
    for (int y = 0; y < kHeight; ++y) {
      const Pixel p = at(x, y);
      sawRed |= p.r > 200 && p.g < 50;
      sawGreen |= p.g > 200 && p.r < 50;
    }
  }
  EXPECT_TRUE(sawRed);
  EXPECT_TRUE(sawGreen);
}

TEST_F(GlScene, DifferentMeshesOfOneShapeDrawAsOneBatchEachWithItsOwnVertices) {
  makeCamera("Camera");
  // Two cube meshes made alike but apart: a small red one on the left, a big green one on
  // the right, both under the same look, with a ring of each further back.
  auto small = cube(colors::kRed, 1.0f);
  auto big = cube(colors::kGreen, 2.0f);
  auto look = material(colors::kWhite);
  place({-2, 0, 6}, look, small);
  place({2, 0, 6}, look, big);
  for (int i = 0; i < 10; ++i) {
    place({float(i) - 5.0f, 3.0f, 20.0f}, look, i % 2 ? small : big, 0.5f);
  }
  draw();
  const GlFrameStats& stats = gl->lastFrame();
  EXPECT_EQ(stats.meshRenderers, 12);
  EXPECT_EQ(stats.meshBatches, 1);
  // The cubes' own triangles, in their shadows and in the picture, and the sky.
  EXPECT_EQ(stats.triangles, 2u * 12u * 12u + 1u);
  // The sky, the shadows and the cubes.
  EXPECT_EQ(stats.drawCalls, 3);
  // 13 pixels a metre at 6 m: the small cube spans 54 +- 6, the big one 106 +- 13.
  EXPECT_EQ(at(54, kHeight / 2).r, 255);
  EXPECT_EQ(at(54, kHeight / 2).g, 0);
  EXPECT_EQ(at(116, kHeight / 2).g, 255);
  EXPECT_EQ(at(116, kHeight / 2).r, 0);
  EXPECT_GT(at(66, kHeight / 2).b, 120);
  EXPECT_GT(at(80, kHeight / 2).b, 120);
}

TEST_F(GlScene, PooledBatchesDrawTheSamePictureAsBatchesPerMesh) {
  makeCamera("Camera");
  auto look = material({0.9f, 0.8f, 0.7f, 1.0f}, "Standard");
  auto red = cube(colors::kRed, 1.0f);
  auto blue = cube(colors::kBlue, 1.5f);
  auto quad = std::make_shared<Mesh>("quad");
  quad->setVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  quad->setColors(std::vector<Color>(4, colors::kGreen));
  quad->setIndices({0, 1, 2, 0, 2, 3});
  quad->recalculateNormals();
  for (int i = 0; i < 12; ++i) {
    const std::shared_ptr<Mesh> meshes[3] = {red, blue, quad};
    place({float(i % 4) * 1.6f - 2.4f, float(i / 4) * 1.6f - 1.6f, 7.0f + float(i % 3)}, look,
          meshes[i % 3], 0.8f)
        ->transform()
        ->setEulerAngles({float(i) * 20.0f, float(i) * 35.0f, 0.0f});
  }
  draw();
  const std::vector<std::uint8_t> pooled = pixels;
  const GlFrameStats together = gl->lastFrame();
  gl->setPooledBatches(false);
  draw();
  const GlFrameStats apart = gl->lastFrame();
  EXPECT_EQ(pixels, pooled);
  EXPECT_EQ(together.triangles, apart.triangles);
  // Cubes of either size and the quads: two shapes, against three meshes.
  EXPECT_EQ(together.meshBatches, 2);
  EXPECT_EQ(apart.meshBatches, 3);
}

TEST_F(GlScene, PooledMeshStillDrawsRightAfterTheMeshesBeforeItAreGone) {
  makeCamera("Camera");
  auto look = material(colors::kWhite);
  GameObject* first = place({-2, 0, 6}, look, cube(colors::kRed, 1.0f))->gameObject();
  place({2, 0, 6}, look, cube(colors::kGreen, 2.0f));
  draw();
  EXPECT_EQ(at(54, kHeight / 2).r, 255);
  // Gone, and its mesh with it: the pool moves the green cube down into its room.
  engine.destroy(first);
  for (int frame = 0; frame < 130; ++frame) engine.runFrame();
  draw();
  EXPECT_GT(at(54, kHeight / 2).b, 120);
  EXPECT_EQ(at(116, kHeight / 2).g, 255);
  EXPECT_EQ(at(94, kHeight / 2).g, 255);
  EXPECT_GT(at(66, kHeight / 2).b, 120);
  // A new mesh of the same shape after the move reads its own vertices, not the old ones.
  place({-2, 0, 6}, look, cube(colors::kBlue, 1.0f));
  draw();
  EXPECT_EQ(at(54, kHeight / 2).b, 255);
  EXPECT_EQ(at(54, kHeight / 2).g, 0);
  EXPECT_EQ(at(116, kHeight / 2).g, 255);
}

TEST_F(GlScene, ChangedMeshIsUploadedAgain) {
  makeCamera("Camera");
  auto mesh = cube(colors::kRed);
  place({0, 0, 3}, material(colors::kWhite), mesh);
  draw();
  EXPECT_EQ(centre().r, 255);
  // The renderer keeps using the same mesh object, so only noticing the new colours can turn the
  // cube blue. The white material lets the vertex colour through unchanged.
  mesh->setColors(std::vector<Color>(mesh->vertexCount(), colors::kBlue));
  draw();
  EXPECT_EQ(centre().r, 0);
  EXPECT_EQ(centre().b, 255);
}

TEST_F(GlScene, BrokenMeshIsSkippedWithoutStoppingTheFrame) {
  makeCamera("Camera");
  auto broken = std::make_shared<Mesh>("broken");
  broken->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Index 7 points past the three vertices. The green cube placed afterwards must still be drawn.
  broken->setIndices({0, 1, 7});
  place({0, 0, 3}, material(colors::kRed), broken);
  place({0, 0, 3}, material(colors::kGreen), nullptr, 0.5f);
  draw();
  EXPECT_EQ(centre().g, 255);
}

TEST_F(GlScene, ParticlesDrawInFrontOfTheSky) {
  makeCamera("Camera");
  GameObject* emitter = engine.createObject("Dust");
  emitter->transform()->setPosition({0, 0, 4});
  auto* dust = emitter->addComponent<ParticleSystem>();
  dust->startSpeed = 0.0f;
  dust->startSize = 2.0f;
  // No particles over time, so the one from emit(1) is the only one. With no speed it stays at the
  // emitter in the middle of the view, and equal start and end colours make its age irrelevant.
  dust->rateOverTime = 0.0f;
  dust->startColor = colors::kRed;
  dust->endColor = colors::kRed;
  dust->simulationSpace = SimulationSpace::World;
  dust->emit(1);
  draw();
  EXPECT_GT(centre().r, 200);
  EXPECT_LT(centre().b, 60);
}

TEST_F(GlScene, MainTextureIsSampledThroughTheMeshCoordinates) {
  makeCamera("Camera");
  auto quad = std::make_shared<Mesh>("quad");
  quad->setVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  // The left edge has u = 0 and the right edge u = 1, so the red texel covers the left half and
  // the green one the right.
  quad->setUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  quad->setIndices({0, 1, 2, 0, 2, 3});
  auto picture = std::make_shared<Texture>("halves", 2, 1);
  picture->setPixel(0, 0, colors::kRed);
  picture->setPixel(1, 0, colors::kGreen);
  // Without blending between the two texels each half is one pure colour, which the exact values
  // below rely on.
  picture->setFilter(TextureFilter::Nearest);
  auto look = material(colors::kWhite);
  look->setMainTexture(picture);
  place({0, 0, 1}, look, quad, 4.0f);
  draw();
  EXPECT_EQ(at(20, kHeight / 2).r, 255);
  EXPECT_EQ(at(20, kHeight / 2).g, 0);
  EXPECT_EQ(at(kWidth - 20, kHeight / 2).g, 255);
  EXPECT_EQ(at(kWidth - 20, kHeight / 2).r, 0);
  // A change of the picture is uploaded again.
  picture->setPixel(0, 0, colors::kBlue);
  draw();
  EXPECT_EQ(at(20, kHeight / 2).b, 255);
}

// A level's meshes and textures leave the GPU with the level, however few frames are drawn
// after it (a picture run draws only the frames it keeps).
TEST_F(GlScene, CopiesOfGoneMeshesAndTexturesAreFreedByTheNextFrame) {
  makeCamera("Camera");
  auto picture = std::make_shared<Texture>("spot", 2, 2);
  auto look = material(colors::kWhite);
  look->setMainTexture(picture);
  place({-1, 0, 4}, material(colors::kRed));
  MeshRenderer* gone = place({1, 0, 4}, look);
  picture.reset();
  look.reset();
  draw();
  const GlFrameStats before = gl->lastFrame();
  ASSERT_GE(before.meshesHeld, 2u);
  ASSERT_GE(before.texturesHeld, 1u);
  engine.destroy(gone->gameObject());
  draw();
  draw();
  EXPECT_EQ(gl->lastFrame().meshesHeld, before.meshesHeld - 1);
  EXPECT_EQ(gl->lastFrame().texturesHeld, before.texturesHeld - 1);
  EXPECT_GT(at(kWidth / 2 - 20, kHeight / 2).r, 200) << "the kept cube is still drawn";
}

TEST_F(GlScene, ReducedRenderScaleStillFillsTheScreen) {
  QualitySettings::setQualityLevel(0);
  // Guards the premise: at full scale the test would pass without proving anything.
  ASSERT_LT(QualitySettings::current().renderScale, 1.0f);
  Camera* camera = makeCamera("Camera");
  camera->setClearFlags(ClearFlags::SolidColor);
  camera->setBackgroundColor(colors::kRed);
  Camera* inset = makeCamera("Inset", 1.0f);
  inset->setClearFlags(ClearFlags::SolidColor);
  inset->setBackgroundColor(colors::kGreen);
  inset->setRect({0.5f, 0.5f, 0.5f, 0.5f});
  draw();
  // The frame keeps the screen's size; only the rendering inside it is smaller.
  EXPECT_EQ(gl->frameWidth(), kWidth);
  EXPECT_EQ(at(1, 1).r, 255);
  EXPECT_EQ(at(kWidth / 4, kHeight - 2).r, 255);
  EXPECT_EQ(at(kWidth - 2, kHeight - 2).g, 255);
  EXPECT_EQ(at(kWidth - 2, 2).r, 255);
  // Four pixels inside the inset's lower left corner at (80, 45), so a viewport scaled wrongly
  // would show red here.
  EXPECT_EQ(at(kWidth / 2 + 4, kHeight / 2 + 4).g, 255);
}

// A block floating above a white floor, seen from above: the sun comes from above and a
// little behind the camera, so the block's shadow falls on the floor near it.
class GlShadows : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    Camera* camera = makeCamera("Camera");
    camera->transform()->setPosition({0, 12, 0});
    camera->transform()->setEulerAngles({90, 0, 0});
    place({0, 0, 0}, material(colors::kWhite, "Standard"), nullptr, 1.0f)
        ->transform()
        ->setLocalScale({30, 0.2f, 30});
  }

  // The block, rigid or a body on one bone.
  void placeBlock(bool skinned) {
    const auto look = material({0.2f, 0.2f, 0.9f, 1.0f}, "Standard");
    if (!skinned) {
      place({0, 3, 0}, look, nullptr, 2.0f);
      return;
    }
    placeOnOneBone(cube(colors::kWhite, 2.0f), {0, 3, 0}, look);
  }

  // The darkest and brightest floor pixels around the block.
  std::pair<int, int> floorRange() const {
    // Starting from the opposite ends lets the first floor pixel set both values.
    int darkest = 255;
    int brightest = 0;
    for (int x = 0; x < kWidth; x += 2) {
      for (int y = 0; y < kHeight; y += 2) {
        const Pixel p = at(x, y);
        if (p.b > p.r + 100) continue;  // the block itself
        darkest = std::min(darkest, p.brightness());
        brightest = std::max(brightest, p.brightness());
      }
    }
    return {darkest, brightest};
  }
};

TEST_F(GlShadows, CasterDarkensTheFloorWhereItBlocksTheSun) {
  ASSERT_TRUE(QualitySettings::current().shadows);
  placeBlock(false);
  draw();
  const auto [darkest, brightest] = floorRange();
  EXPECT_GT(brightest - darkest, 60) << darkest << " " << brightest;
}

TEST_F(GlShadows, SkinnedBodyCastsItsShadowLikeARigidOne) {
  ASSERT_TRUE(QualitySettings::current().shadows);
  draw();
  const auto [bareDarkest, bareBrightest] = floorRange();
  EXPECT_LT(bareBrightest - bareDarkest, 20);
  placeBlock(true);
  draw();
  const auto [darkest, brightest] = floorRange();
  EXPECT_GT(brightest - darkest, 60) << darkest << " " << brightest;
}

TEST_F(GlShadows, QualityLevelWithoutShadowsLeavesTheFloorEven) {
  QualitySettings::setQualityLevel(1);
  ASSERT_FALSE(QualitySettings::current().shadows);
  for (const bool skinned : {false, true}) placeBlock(skinned);
  draw();
  const auto [darkest, brightest] = floorRange();
  EXPECT_LT(brightest - darkest, 20);
}

TEST_F(GlScene, SkinnedBodyFollowsItsBone) {
  makeCamera("Camera");
  // A cube bound wholly to one bone; moving the bone moves the body.
  Transform* bone = placeOnOneBone(cube(), {0, 0, 3}, material(colors::kRed))->rootBone();
  draw();
  EXPECT_EQ(centre().r, 255);
  bone->setPosition({3, 0, 3});
  draw();
  EXPECT_LT(centre().r, centre().b);
  EXPECT_EQ(at(kWidth - 20, kHeight / 2).r, 255);
}

TEST_F(GlScene, BodiesOfOneMeshDrawTogetherEachOnItsOwnBones) {
  makeCamera("Camera");
  // More bodies than one part of the bone palette holds, on one mesh and look, in a row.
  auto mesh = cube(colors::kWhite, 0.5f);
  auto look = material(colors::kRed);
  std::vector<Transform*> bones;
  for (int i = 0; i < 10; ++i) {
    bones.push_back(placeOnOneBone(mesh, {0, 0, 8}, look)->rootBone());
  }
  for (int i = 0; i < 10; ++i) bones[std::size_t(i)]->setPosition({float(i) - 4.5f, 0, 8});
  draw();
  // 9.7 pixels a metre at 8 m: each body where its own bone put it, sky between.
  for (int i = 0; i < 10; ++i) {
    const int x = kWidth / 2 + int(std::lround((float(i) - 4.5f) * 9.74f));
    EXPECT_EQ(at(x, kHeight / 2).r, 255) << "body " << i;
    EXPECT_GT(at(x + 5, kHeight / 2).b, 120) << "beside body " << i;
  }
  // The sky, then the bodies and their shadows in two draws each: one per part.
  const GlFrameStats& stats = gl->lastFrame();
  EXPECT_EQ(stats.drawCalls, 5);
  EXPECT_EQ(stats.triangles, 2u * 10u * 12u + 1u);
}

TEST_F(GlScene, TrailDrawsARibbonBehindItsObject) {
  makeCamera("Camera");
  GameObject* bullet = engine.createObject("Bullet");
  bullet->transform()->setPosition({-2, 0, 4});
  auto* trail = bullet->addComponent<TrailRenderer>();
  trail->setStartWidth(0.3f);
  trail->setEndWidth(0.3f);
  trail->setStartColor(colors::kRed);
  trail->setEndColor(colors::kRed);
  trail->setSharedMaterial(material(colors::kWhite));
  // The trail needs a frame at the starting point; the move before draw() then gives it a second
  // point and a ribbon across the middle. The object has no mesh, so red can come only from the
  // trail.
  engine.runFrame();
  bullet->transform()->setPosition({2, 0, 4});
  draw();
  EXPECT_GT(centre().r, 200);
  EXPECT_LT(centre().b, 60);
  // The ribbon is only 0.3 wide, so the top of the picture is still sky.
  EXPECT_GT(at(kWidth / 2, kHeight - 4).b, 120);
}

}  // namespace
}  // namespace engine::testing
