/*
 * Checks the data side of drawing without drawing anything: meshes, boxes around points, and
 * textures. Mesh tests mostly start from one shared triangle, change it and look at what is
 * derived from it, such as bounds, normals, triangle counts and validation messages. Box tests
 * compare with corners worked out by hand, and texture tests write pixels and read them back,
 * including at places that do not exist.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "core/bounds.h"
#include "render/mesh.h"
#include "render/texture.h"
#include "render_fixture.h"

namespace engine {
namespace {

// Texture tests provoke warnings on purpose; keep them off the output.
class TextureTest : public ::testing::Test, private testing::FreshStatics {};

// One triangle in the z = 0 plane, clockwise as seen from -z.
Mesh triangle() {
  Mesh mesh("triangle");
  mesh.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh.setIndices({0, 1, 2});
  return mesh;
}

TEST(Mesh, BoundsFollowTheVertices) {
  Mesh mesh;
  EXPECT_EQ(mesh.bounds().size(), glm::vec3(0.0f));
  mesh.setVertices({{-1, 0, 2}, {3, 4, -2}, {0, 1, 0}});
  // The extremes are taken for each axis separately, so this corner need not be one of the
  // vertices.
  EXPECT_EQ(mesh.bounds().min(), glm::vec3(-1, 0, -2));
  EXPECT_EQ(mesh.bounds().max(), glm::vec3(3, 4, 2));
}

TEST(Mesh, NormalsFaceTheSideTheTriangleIsClockwiseFrom) {
  Mesh mesh = triangle();
  mesh.recalculateNormals();
  ASSERT_EQ(mesh.normals().size(), 3u);
  for (glm::vec3 normal : mesh.normals()) {
    EXPECT_NEAR(normal.z, -1.0f, 1e-6f);
  }
}

TEST(Mesh, NormalOfAnUnusedVertexPointsUp) {
  Mesh mesh = triangle();
  // The new vertex belongs to no triangle, as the indices stay as they were. With no face to take
  // a normal from, it gets straight up instead of a zero or NaN vector.
  mesh.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {5, 5, 5}});
  mesh.recalculateNormals();
  EXPECT_EQ(mesh.normals()[3], glm::vec3(0, 1, 0));
}

TEST(Mesh, SubMeshesCountTrianglesTogether) {
  Mesh mesh = triangle();
  // Filling submesh 2 while only 0 exists creates an empty submesh 1 between them. The triangles
  // add up to 1 + 0 + 2 = 3.
  mesh.setIndices({0, 2, 1, 0, 1, 2}, 2);
  EXPECT_EQ(mesh.subMeshCount(), 3u);
  EXPECT_TRUE(mesh.indices(1).empty());
  // A submesh past the end reads as empty.
  EXPECT_TRUE(mesh.indices(7).empty());
  EXPECT_EQ(mesh.triangleCount(), 3u);
}

TEST(Mesh, EveryChangeRaisesTheVersion) {
  Mesh mesh;
  std::uint64_t seen = mesh.version();
  // Moves the mark forward at each call, so every check covers only the change made just before
  // it.
  auto rises = [&] {
    const bool rose = mesh.version() > seen;
    seen = mesh.version();
    return rose;
  };
  mesh.setVertices({{0, 0, 0}});
  EXPECT_TRUE(rises());
  mesh.setNormals({{0, 1, 0}});
  EXPECT_TRUE(rises());
  mesh.setIndices({});
  EXPECT_TRUE(rises());
  mesh.clear();
  EXPECT_TRUE(rises());
}

TEST(Mesh, ValidateNamesTheFirstInconsistency) {
  struct Case {
    const char* what;
    void (*spoil)(Mesh&);
    // Null when the mesh should be valid; otherwise a part of the message that has to appear.
    const char* expected;
  };
  const Case cases[] = {
      {"consistent", [](Mesh&) {}, nullptr},
      {"too few normals",
       [](Mesh& m) {
         m.setNormals({{0, 0, 1}});
       },
       "1 normals for 3 vertices"},
      {"uvs for another mesh", [](Mesh& m) { m.setUVs(std::vector<glm::vec2>(4)); },
       "4 uvs for 3 vertices"},
      {"index past the end",
       [](Mesh& m) {
         m.setIndices({0, 1, 3});
       },
       "uses vertex 3 of 3"},
      {"broken triangle",
       [](Mesh& m) {
         m.setIndices({0, 1});
       },
       "not whole triangles"},
      {"bone without bind pose",
       [](Mesh& m) {
         // All three vertices refer to bone 1, but the single bind pose below covers only bone 0.
         m.setBoneWeights(std::vector<BoneWeight>(3, BoneWeight{{1, 0, 0, 0}, {1, 0, 0, 0}}));
         m.setBindPoses({glm::mat4(1.0f)});
       },
       "bone 1 has no bind pose"},
  };
  for (const Case& c : cases) {
    Mesh mesh = triangle();
    c.spoil(mesh);
    const auto problem = mesh.validate();
    if (!c.expected) {
      EXPECT_FALSE(problem.has_value()) << c.what << ": " << problem.value_or("");
    } else {
      // Stops here if there is no message, because the next line dereferences it.
      ASSERT_TRUE(problem.has_value()) << c.what;
      EXPECT_NE(problem->find(c.expected), std::string::npos) << c.what << ": " << *problem;
    }
  }
}

TEST(Bounds, GrowsToHoldPointsAndBoxes) {
  // A box is given by its centre and full size, so this one spans -1 to 1 on each axis.
  Bounds box(glm::vec3(0.0f), glm::vec3(2.0f));
  box.encapsulate(glm::vec3(3, 0, 0));
  EXPECT_EQ(box.min(), glm::vec3(-1, -1, -1));
  EXPECT_EQ(box.max(), glm::vec3(3, 1, 1));
  box.encapsulate(Bounds(glm::vec3(0, -5, 0), glm::vec3(1.0f)));
  // The second box is centred at -5 with a size of 1, so it reaches down to -5.5.
  EXPECT_EQ(box.min().y, -5.5f);
  EXPECT_TRUE(box.contains(glm::vec3(3, 1, 1)));
  EXPECT_FALSE(box.contains(glm::vec3(3.01f, 0, 0)));
}

TEST(Bounds, IntersectionIncludesTouching) {
  const Bounds a(glm::vec3(0.0f), glm::vec3(2.0f));
  // Both boxes end at x = 1 and share that face. In the next check the other starts at 1.1, which
  // leaves a gap.
  EXPECT_TRUE(a.intersects(Bounds(glm::vec3(2, 0, 0), glm::vec3(2.0f))));
  EXPECT_FALSE(a.intersects(Bounds(glm::vec3(2.1f, 0, 0), glm::vec3(2.0f))));
}

TEST(Bounds, TransformedBoxCoversTheMovedCorners) {
  const Bounds box(glm::vec3(1, 0, 0), glm::vec3(4, 2, 2));
  glm::mat4 matrix = glm::translate(glm::mat4(1.0f), glm::vec3(0, 10, 0));
  // The rotation applies before the translation. It turns +x to -z, so the centre (1, 0, 0) goes
  // to (0, 10, -1) and the length of 4 now lies along z.
  matrix = glm::rotate(matrix, glm::radians(90.0f), glm::vec3(0, 1, 0));
  const Bounds moved = box.transformed(matrix);
  EXPECT_NEAR(moved.center().x, 0.0f, 1e-5f);
  EXPECT_NEAR(moved.center().y, 10.0f, 1e-5f);
  EXPECT_NEAR(moved.center().z, -1.0f, 1e-5f);
  EXPECT_NEAR(moved.size().x, 2.0f, 1e-5f);
  EXPECT_NEAR(moved.size().z, 4.0f, 1e-5f);
  const Bounds tilted =
      box.transformed(glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 0, 1)));
  // Tilted by 45 degrees, the width is (4 + 2) * cos(45 degrees) = 6 / sqrt(2), about 4.24: larger
  // than the box itself, since the result stays aligned to the axes.
  EXPECT_NEAR(tilted.size().x, 6.0f / std::sqrt(2.0f), 1e-5f);
}

TEST_F(TextureTest, PixelsReadBackAndStrayCoordinatesAreIgnored) {
  Texture texture("mark", 4, 2);
  texture.setPixel(3, 1, colors::kRed);
  // Columns run from 0 to 3, so 4 is the first one outside. Writes there are dropped, and reads
  // outside give the clear colour.
  texture.setPixel(4, 0, colors::kGreen);
  texture.setPixel(-1, 0, colors::kGreen);
  EXPECT_EQ(texture.pixel(3, 1), colors::kRed);
  EXPECT_EQ(texture.pixel(0, 0), colors::kClear);
  EXPECT_EQ(texture.pixel(9, 9), colors::kClear);
  EXPECT_EQ(texture.pixels().size(), 4u * 2u * 4u);
}

TEST_F(TextureTest, CubeMapsHaveSixSquareFaces) {
  // A cube's faces are square, so the width of 8 is used and the height of 4 is not. Six faces at
  // four bytes a pixel take 8 * 8 * 4 * 6 = 1536 bytes.
  Texture cube("sky", 8, 4, TextureKind::Cube);
  EXPECT_EQ(cube.faceCount(), 6);
  EXPECT_EQ(cube.width(), 8);
  EXPECT_EQ(cube.height(), 8);
  cube.setPixel(1, 1, colors::kBlue, 5);
  EXPECT_EQ(cube.pixel(1, 1, 5), colors::kBlue);
  EXPECT_EQ(cube.pixel(1, 1, 4), colors::kClear);
  EXPECT_EQ(cube.pixels().size(), 8u * 8u * 4u * 6u);
}

TEST_F(TextureTest, SizesBelowOnePixelBecomeOne) {
  Texture texture("empty", 0, -3);
  EXPECT_EQ(texture.width(), 1);
  EXPECT_EQ(texture.height(), 1);
}

TEST_F(TextureTest, WholePixelBufferMustFitExactly) {
  Texture texture("tile", 2, 2);
  // Two by two pixels need 2 * 2 * 4 = 16 bytes. One byte less is refused, and the old pixels
  // stay.
  EXPECT_FALSE(texture.setPixels(std::vector<std::uint8_t>(15, 255)));
  EXPECT_EQ(texture.pixel(0, 0), colors::kClear);
  const std::uint64_t before = texture.version();
  EXPECT_TRUE(texture.setPixels(std::vector<std::uint8_t>(16, 255)));
  EXPECT_EQ(texture.pixel(1, 1), colors::kWhite);
  EXPECT_GT(texture.version(), before);
}

TEST_F(TextureTest, SolidFillsEveryFace) {
  auto cube = Texture::solid("fog", colors::kGrey, TextureKind::Cube);
  for (int face = 0; face < 6; ++face) {
    // Half grey has no exact value in eight bits, so one step of 1/255 is allowed.
    EXPECT_NEAR(cube->pixel(0, 0, face).r, 0.5f, 1.0f / 255.0f);
  }
}

}  // namespace
}  // namespace engine
