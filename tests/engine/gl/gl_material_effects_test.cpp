#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "render/skinned_mesh_renderer.h"
#include "render/texture.h"

namespace engine::testing {
namespace {

// Outlines, cube-map reflections and draw distances, read back from the pixels they leave.
class GlMaterialEffects : public GlFixture {
 protected:
  // A unit-radius sphere with smooth normals, in latitude bands.
  static std::shared_ptr<Mesh> sphere() {
    constexpr int kBands = 24;
    constexpr int kSegments = 32;
    constexpr float kPi = 3.14159265f;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int band = 0; band <= kBands; ++band) {
      const float polar = kPi * float(band) / float(kBands);
      for (int segment = 0; segment <= kSegments; ++segment) {
        const float around = 2.0f * kPi * float(segment) / float(kSegments);
        vertices.emplace_back(std::sin(polar) * std::cos(around), std::cos(polar),
                              std::sin(polar) * std::sin(around));
      }
    }
    for (int band = 0; band < kBands; ++band) {
      for (int segment = 0; segment < kSegments; ++segment) {
        const auto a = std::uint32_t(band * (kSegments + 1) + segment);
        const auto b = a + kSegments + 1;
        for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) indices.push_back(i);
      }
    }
    auto mesh = std::make_shared<Mesh>("sphere");
    std::vector<glm::vec3> normals = vertices;
    const std::size_t count = vertices.size();
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(normals));
    mesh->setIndices(std::move(indices));
    mesh->setColors(std::vector<Color>(count, colors::kWhite));
    return mesh;
  }

  // A camera clearing to white, so red surfaces and green outlines stand apart from it.
  void whiteCamera() {
    Camera* camera = makeCamera("Camera");
    camera->setClearFlags(ClearFlags::SolidColor);
    camera->setBackgroundColor(colors::kWhite);
  }

  static bool isRed(const Pixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; }
  static bool isGreen(const Pixel& p) { return p.g > 200 && p.r < 60 && p.b < 60; }

  // Which pixels of the last frame pass `test`, row after row from the bottom.
  template <typename Test>
  std::vector<bool> mask(Test test) const {
    std::vector<bool> out(std::size_t(kWidth * kHeight));
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) out[std::size_t(y * kWidth + x)] = test(at(x, y));
    }
    return out;
  }

  // True when a set pixel of `m` lies within `reach` pixels of (x, y) along both axes.
  static bool near(const std::vector<bool>& m, int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) {
        const int px = x + dx;
        const int py = y + dy;
        if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
        if (m[std::size_t(py * kWidth + px)]) return true;
      }
    }
    return false;
  }

  // Checks an outline drawn around the red surface whose pixels without it were `surface`:
  // green pixels show, all of them outside the surface and close to its edge, and the
  // surface itself stays red.
  void expectOutlineAround(const std::vector<bool>& surface) {
    const std::vector<bool> green = mask(isGreen);
    int greenCount = 0;
    int inside = 0;
    int far = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (!green[std::size_t(y * kWidth + x)]) continue;
        ++greenCount;
        inside += surface[std::size_t(y * kWidth + x)] ? 1 : 0;
        far += near(surface, x, y, 6) ? 0 : 1;
      }
    }
    EXPECT_GT(greenCount, 40);
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(far, 0);
    EXPECT_TRUE(isRed(centre()));
    // Just right of the silhouette on the middle row the outline shows.
    int edge = kWidth / 2;
    while (edge + 1 < kWidth && surface[std::size_t((kHeight / 2) * kWidth + edge + 1)]) ++edge;
    EXPECT_TRUE(isGreen(at(edge + 1, kHeight / 2)) || isGreen(at(edge + 2, kHeight / 2)));
  }
};

TEST_F(GlMaterialEffects, OutlineShowsJustOutsideTheSilhouette) {
  whiteCamera();
  auto look = material(colors::kRed);
  place({0, 0, 5}, look, sphere());
  draw();
  const std::vector<bool> surface = mask(isRed);
  EXPECT_TRUE(isRed(centre()));
  EXPECT_EQ(mask(isGreen), std::vector<bool>(surface.size(), false));

  look->setFloat("_Outline", 0.2f);
  look->setColor("_OutlineColor", colors::kGreen);
  draw();
  expectOutlineAround(surface);

  // Back to 0, the outline is gone again.
  look->setFloat("_Outline", 0.0f);
  draw();
  EXPECT_EQ(mask(isGreen), std::vector<bool>(surface.size(), false));
}

TEST_F(GlMaterialEffects, OutlineWithoutAColourIsBlack) {
  whiteCamera();
  auto look = material(colors::kRed);
  place({0, 0, 5}, look, sphere());
  draw();
  const auto dark = [](const Pixel& p) { return p.brightness() < 40; };
  EXPECT_EQ(mask(dark), std::vector<bool>(std::size_t(kWidth * kHeight), false));
  look->setFloat("_Outline", 0.2f);
  draw();
  int darkCount = 0;
  for (bool d : mask(dark)) darkCount += d ? 1 : 0;
  EXPECT_GT(darkCount, 40);
}

TEST_F(GlMaterialEffects, OutlineFollowsASkinnedBody) {
  whiteCamera();
  SkinnedMeshRenderer* skin = placeOnOneBone(sphere(), {0, 0, 5}, material(colors::kRed));
  draw();
  const std::vector<bool> surface = mask(isRed);
  skin->material()->setFloat("_Outline", 0.2f);
  skin->material()->setColor("_OutlineColor", colors::kGreen);
  draw();
  expectOutlineAround(surface);
}

TEST_F(GlMaterialEffects, CubeReflectionTintsTheSurfaceWithTheReflectedDirection) {
  Camera* camera = makeCamera("Camera");
  camera->setClearFlags(ClearFlags::SolidColor);
  camera->setBackgroundColor(colors::kBlack);
  auto look = material({0.3f, 0.3f, 0.3f, 1.0f});
  place({0, 0, 3}, look);
  draw();
  const Pixel plain = centre();
  EXPECT_NEAR(plain.g, plain.r, 3);

  // Facing the camera straight on, the cube's near face reflects the -z face of the cube
  // map back; the +z face is what lies behind it along the view.
  auto cube = std::make_shared<Texture>("sky", 1, 1, TextureKind::Cube);
  cube->fill(colors::kRed);
  cube->setPixel(0, 0, colors::kGreen, 5);
  look->setTexture("_Cube", cube);
  draw();
  const Pixel reflecting = centre();
  EXPECT_GT(reflecting.g, plain.g + 100);
  EXPECT_NEAR(reflecting.r, plain.r, 3);
  EXPECT_NEAR(reflecting.b, plain.b, 3);

  // "_ReflectAmount" weighs it: 0 leaves the plain surface.
  look->setFloat("_ReflectAmount", 0.0f);
  draw();
  EXPECT_NEAR(centre().g, plain.g, 3);
  look->setFloat("_ReflectAmount", 0.25f);
  draw();
  EXPECT_GT(centre().g, plain.g + 40);
  EXPECT_LT(centre().g, reflecting.g - 40);
}

TEST_F(GlMaterialEffects, FlatTextureUnderCubeReflectsNothing) {
  makeCamera("Camera");
  auto look = material({0.3f, 0.3f, 0.3f, 1.0f});
  look->setTexture("_Cube", Texture::solid("flat", colors::kGreen));
  place({0, 0, 3}, look);
  draw();
  EXPECT_NEAR(centre().g, centre().r, 3);
}

TEST_F(GlMaterialEffects, RendererBeyondItsDrawDistanceIsNotDrawn) {
  makeCamera("Camera");
  auto tree = material(colors::kRed);
  tree->setFloat("_DrawDistance", 8.0f);
  place({0, 0, 10}, tree, nullptr, 2.0f);
  draw();
  // The sky shows where the far cube stands.
  EXPECT_LT(centre().r, centre().b);
  EXPECT_EQ(gl->lastFrame().meshRenderers, 0);

  tree->setFloat("_DrawDistance", 12.0f);
  draw();
  EXPECT_EQ(centre().r, 255);

  // 0 is no limit at all.
  tree->setFloat("_DrawDistance", 0.0f);
  draw();
  EXPECT_EQ(centre().r, 255);
}

TEST_F(GlMaterialEffects, DrawDistanceCountsFromTheCamera) {
  Camera* camera = makeCamera("Camera");
  auto tree = material(colors::kRed);
  tree->setFloat("_DrawDistance", 8.0f);
  place({0, 0, 10}, tree, nullptr, 2.0f);
  camera->transform()->setPosition({0, 0, 4});
  draw();
  EXPECT_EQ(centre().r, 255);
  camera->transform()->setPosition({0, 0, -4});
  draw();
  EXPECT_LT(centre().r, centre().b);
}

}  // namespace
}  // namespace engine::testing
