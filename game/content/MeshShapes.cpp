/*
 * Generates vertex and index lists for simple solids and passes them to finish(), which adds the
 * single colour and the normals. The triangles are wound clockwise seen from outside, so a change
 * to a vertex order must be matched in the indices. limb() is a cylinder moved below its origin.
 */
#include "content/MeshShapes.h"

#include <cmath>
#include <vector>

namespace game {

namespace {

using engine::Color;
using engine::Mesh;

constexpr float kPi = 3.14159265358979f;

std::shared_ptr<Mesh> finish(const char* name, std::vector<glm::vec3> vertices,
                             std::vector<std::uint32_t> indices, Color color) {
  auto mesh = std::make_shared<Mesh>(name);
  // Taken before the move, which leaves the vector's contents unusable.
  const std::size_t count = vertices.size();
  mesh->setVertices(std::move(vertices));
  mesh->setIndices(std::move(indices));
  mesh->setColors(std::vector<Color>(count, color));
  mesh->recalculateNormals();
  return mesh;
}

}  // namespace

std::shared_ptr<Mesh> MeshShapes::box(glm::vec3 size, Color color) {
  const glm::vec3 h = size * 0.5f;
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
  // Each face has its own four corners so the normals stay flat.
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      const glm::vec3 n = axes[axis] * sign;
      const glm::vec3 u = axes[(axis + 1) % 3] * sign;
      // Since v is built from n and u, the corners run the same way round on all six faces, and
      // one index order serves them all. For +x, n, u and v are the x, y and z axes, and corner
      // (-1,-1) lands at (1,-1,-1) times the half size.
      const glm::vec3 v = glm::cross(n, u);
      const auto base = std::uint32_t(vertices.size());
      for (glm::vec2 corner :
           {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        vertices.push_back((n + u * corner.x + v * corner.y) * h);
      }
      // Clockwise seen from outside, for the left-handed convention.
      for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) indices.push_back(base + i);
    }
  }
  return finish("box", std::move(vertices), std::move(indices), color);
}

// Lays out a grid of rings from the top pole to the bottom. The first column is repeated at the
// end to close the seam, so 10 slices and 6 stacks give 11 times 7, or 77 vertices. Both counts
// are divisors and must be above zero.
std::shared_ptr<Mesh> MeshShapes::ellipsoid(glm::vec3 radii, Color color, int slices, int stacks) {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
  for (int stack = 0; stack <= stacks; ++stack) {
    const float polar = kPi * float(stack) / float(stacks);
    for (int slice = 0; slice <= slices; ++slice) {
      const float around = 2.0f * kPi * float(slice) / float(slices);
      vertices.emplace_back(radii.x * std::sin(polar) * std::cos(around), radii.y * std::cos(polar),
                            radii.z * std::sin(polar) * std::sin(around));
    }
  }
  const int row = slices + 1;
  for (int stack = 0; stack < stacks; ++stack) {
    for (int slice = 0; slice < slices; ++slice) {
      const auto a = std::uint32_t(stack * row + slice);
      const auto b = a + std::uint32_t(row);
      // In the pole rows the vertices of a ring coincide, so one of the two triangles has no area
      // there.
      for (std::uint32_t i : {a, a + 1, b, a + 1, b + 1, b}) indices.push_back(i);
    }
  }
  return finish("ellipsoid", std::move(vertices), std::move(indices), color);
}

// Rim vertices alternate bottom and top: slice 2 has its bottom at index 4 and its top at 5, and
// the next slice follows at 6 and 7. The caps reuse these rim vertices, and their centres come
// after them, at 18 and 19 for 8 slices.
std::shared_ptr<Mesh> MeshShapes::cylinder(float radius, float topRadius, float height, Color color,
                                           int slices) {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
  for (int slice = 0; slice <= slices; ++slice) {
    const float around = 2.0f * kPi * float(slice) / float(slices);
    const glm::vec2 dir(std::cos(around), std::sin(around));
    vertices.emplace_back(dir.x * radius, 0.0f, dir.y * radius);
    vertices.emplace_back(dir.x * topRadius, height, dir.y * topRadius);
  }
  for (int slice = 0; slice < slices; ++slice) {
    const auto a = std::uint32_t(slice * 2);
    for (std::uint32_t i : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) indices.push_back(i);
  }
  // Caps: a centre point each, fanned to the rim.
  const auto bottom = std::uint32_t(vertices.size());
  vertices.emplace_back(0.0f, 0.0f, 0.0f);
  const auto top = std::uint32_t(vertices.size());
  vertices.emplace_back(0.0f, height, 0.0f);
  for (int slice = 0; slice < slices; ++slice) {
    const auto a = std::uint32_t(slice * 2);
    for (std::uint32_t i : {bottom, a + 2, a}) indices.push_back(i);
    // A cone's top rim is a single point, so a cap there would have no area.
    if (topRadius > 0.0f) {
      for (std::uint32_t i : {top, a + 1, a + 3}) indices.push_back(i);
    }
  }
  return finish("cylinder", std::move(vertices), std::move(indices), color);
}

std::shared_ptr<Mesh> MeshShapes::limb(float radius, float endRadius, float length, Color color,
                                       int slices) {
  // The radii are swapped because the cylinder's base becomes the lower end. With length 0.6 the
  // heights 0 to 0.6 become -0.6 to 0; a pure shift leaves the normals' directions as they were.
  auto mesh = cylinder(endRadius, radius, length, color, slices);
  std::vector<glm::vec3> vertices = mesh->vertices();
  for (glm::vec3& v : vertices) v.y -= length;
  mesh->setVertices(std::move(vertices));
  mesh->setName("limb");
  return mesh;
}

}  // namespace game
