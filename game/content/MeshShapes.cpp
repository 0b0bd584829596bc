/*
 * Builds simple solids by filling plain vertex and index arrays and passing them to finish(),
 * which turns them into a new Mesh with one colour and computed normals. Indices refer to
 * positions in the vertex array, so each builder notes the array's size before it appends a face
 * or cap and counts from there. The lathe and the prism also run faceOutward() over their
 * triangles before finishing, and the limb is a cylinder moved after it was built. Nothing is kept
 * between calls: a caller that wants to share a mesh must hold on to the pointer.
 */
#include "content/MeshShapes.h"

#include <cmath>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace game {

namespace {

using engine::Color;
using engine::Mesh;

// Single precision is enough here, as the angles only place the corners of coarse shapes.
constexpr float kPi = 3.14159265358979f;

// Common last step of the builders. Both arrays are taken by value and moved into the mesh, so the
// caller's copies are spent afterwards. The normals come last because they are derived from the
// positions and triangles set before them.
std::shared_ptr<Mesh> finish(const char* name, std::vector<glm::vec3> vertices,
                             std::vector<std::uint32_t> indices, Color color) {
  auto mesh = std::make_shared<Mesh>(name);
  // Read before the move below, which leaves the size of `vertices` unspecified; the colour list
  // needs exactly one entry per vertex.
  const std::size_t count = vertices.size();
  mesh->setVertices(std::move(vertices));
  mesh->setIndices(std::move(indices));
  mesh->setColors(std::vector<Color>(count, color));
  mesh->recalculateNormals();
  return mesh;
}

}  // namespace

// Works on a cube reaching from -1 to 1 and scales each corner by half the size. Six faces of four
// corners give 24 vertices and 36 indices.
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
      // u and v span the face whose normal is n. For n = +x, u is +y and v is +z; on the opposite
      // face n and u both change sign, so v is +z again.
      const glm::vec3 v = glm::cross(n, u);
      const auto base = std::uint32_t(vertices.size());
      for (glm::vec2 corner :
           {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        // The product is taken per component: a size of (2, 4, 6) gives h = (1, 2, 3), and the
        // unit corner (1, -1, -1) lands at (1, -2, -3).
        vertices.push_back((n + u * corner.x + v * corner.y) * h);
      }
      // Clockwise seen from outside, for the left-handed convention.
      for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) indices.push_back(base + i);
    }
  }
  return finish("box", std::move(vertices), std::move(indices), color);
}

// Lays out a grid of stacks + 1 rows by slices + 1 columns; the defaults give 7 rows of 11, or 77
// vertices. Both counts must be above zero, since the angles are divided by them.
std::shared_ptr<Mesh> MeshShapes::ellipsoid(glm::vec3 radii, Color color, int slices, int stacks) {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
  for (int stack = 0; stack <= stacks; ++stack) {
    const float polar = kPi * float(stack) / float(stacks);
    // The last column repeats the position of the first, so the quads below can use a + 1 without
    // wrapping round.
    for (int slice = 0; slice <= slices; ++slice) {
      const float around = 2.0f * kPi * float(slice) / float(slices);
      vertices.emplace_back(radii.x * std::sin(polar) * std::cos(around), radii.y * std::cos(polar),
                            radii.z * std::sin(polar) * std::sin(around));
    }
  }
  const int row = slices + 1;
  for (int stack = 0; stack < stacks; ++stack) {
    for (int slice = 0; slice < slices; ++slice) {
      // a is a corner in this row and b the one beneath it in the next: with 10 slices, stack 1
      // and slice 2 give a = 13 and b = 24. In the first and last stack one triangle of each quad
      // has no area, because a whole row sits on the pole.
      const auto a = std::uint32_t(stack * row + slice);
      const auto b = a + std::uint32_t(row);
      for (std::uint32_t i : {a, a + 1, b, a + 1, b + 1, b}) indices.push_back(i);
    }
  }
  return finish("ellipsoid", std::move(vertices), std::move(indices), color);
}

// Rim vertices are stored in pairs, bottom at the even index and top at the odd one, with one
// extra pair that closes the circle. The cap centres follow after all the pairs, so the pair
// arithmetic stays a plain slice * 2.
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
    // A cone's top rim is a single point, so its cap triangles would have no area and are left
    // out.
    if (topRadius > 0.0f) {
      for (std::uint32_t i : {top, a + 1, a + 3}) indices.push_back(i);
    }
  }
  return finish("cylinder", std::move(vertices), std::move(indices), color);
}

// The radii are handed over swapped, because the cylinder's base becomes the free end of the limb.
// A length of 0.2 first spans 0 to 0.2 and then -0.2 to 0, so rotating the object swings the limb
// about its upper end. The normals need no second pass, as a shift does not change them.
std::shared_ptr<Mesh> MeshShapes::limb(float radius, float endRadius, float length, Color color,
                                       int slices) {
  auto mesh = cylinder(endRadius, radius, length, color, slices);
  std::vector<glm::vec3> vertices = mesh->vertices();
  for (glm::vec3& v : vertices) v.y -= length;
  mesh->setVertices(std::move(vertices));
  mesh->setName("limb");
  return mesh;
}

}  // namespace game

namespace game {

namespace {

// Turns every triangle of `indices` to face away from `inside(face centre)`.
void faceOutward(const std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices,
                 const std::function<glm::vec3(glm::vec3)>& inside) {
  // Steps through whole triples; one or two leftover indices are not touched.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const glm::vec3 a = vertices[indices[t]], b = vertices[indices[t + 1]],
                    c = vertices[indices[t + 2]];
    const glm::vec3 centre = (a + b + c) / 3.0f;
    // The cross product gives the side the triangle faces by its index order, and a negative dot
    // product means it looks towards the inner point. Swapping two indices reverses the order
    // while the vertices, and lists that run parallel to them, stay where they are.
    if (glm::dot(glm::cross(b - a, c - a), centre - inside(centre)) < 0.0f) {
      std::swap(indices[t + 1], indices[t + 2]);
    }
  }
}

}  // namespace

// Each profile step becomes a ring of `slices` vertices around z, stored one ring after another,
// so ring(i) is the index where ring i begins. The profile must not be empty, since its first and
// last steps are read for the caps.
std::shared_ptr<Mesh> MeshShapes::lathe(const std::vector<glm::vec2>& profile, Color color,
                                        int slices) {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
  const auto ring = [&](std::size_t i) { return std::uint32_t(i * std::size_t(slices)); };
  for (const glm::vec2& step : profile) {
    for (int s = 0; s < slices; ++s) {
      const float a = 2.0f * kPi * float(s) / float(slices);
      vertices.emplace_back(std::cos(a) * step.y, std::sin(a) * step.y, step.x);
    }
  }
  for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
    for (int s = 0; s < slices; ++s) {
      // The rings hold no repeated closing vertex, so the last slice wraps to the first: with 12
      // slices, s = 11 on the first ring joins a = 11 to b = 0 and c = 23 to d = 12.
      const std::uint32_t n = std::uint32_t((s + 1) % slices);
      const std::uint32_t a = ring(i) + std::uint32_t(s), b = ring(i) + n;
      const std::uint32_t c = ring(i + 1) + std::uint32_t(s), d = ring(i + 1) + n;
      indices.insert(indices.end(), {a, b, d, a, d, c});
    }
  }
  // Flat caps at both ends, on centre points of their own.
  const float back = profile.front().x, front = profile.back().x;
  for (const auto& [end, z] :
       {std::pair{std::size_t(0), back}, std::pair{profile.size() - 1, front}}) {
    const auto centre = std::uint32_t(vertices.size());
    vertices.emplace_back(0.0f, 0.0f, z);
    for (int s = 0; s < slices; ++s) {
      indices.insert(indices.end(), {centre, ring(end) + std::uint32_t(s),
                                     ring(end) + std::uint32_t((s + 1) % slices)});
    }
  }
  const float middle = (back + front) * 0.5f;
  faceOutward(vertices, indices, [&](glm::vec3 p) {
    // Round the sides outward from the axis; the caps outward along it.
    const glm::vec2 radial(p.x, p.y);
    return glm::dot(radial, radial) > 1e-10f ? glm::vec3(0.0f, 0.0f, p.z)
                                             : glm::vec3(0.0f, 0.0f, middle);
  });
  return finish("lathe", std::move(vertices), std::move(indices), color);
}

// An outline of n points gives 2n vertices for the flat sides and 4n for the edge, so a
// four-cornered one has 24. `uvs` gets one entry with each vertex and must stay parallel to it.
std::shared_ptr<Mesh> MeshShapes::prism(const std::vector<glm::vec2>& outline, float width,
                                        Color color, float uvScale) {
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  const float h = width * 0.5f;
  glm::vec2 centre(0.0f);
  for (const glm::vec2& p : outline) centre += p / float(outline.size());
  // The two flat sides: fans over the outline.
  for (float x : {-h, h}) {
    const auto base = std::uint32_t(vertices.size());
    for (const glm::vec2& p : outline) {
      vertices.emplace_back(x, p.y, p.x);
      uvs.push_back(p * uvScale);
    }
    // The fan starts at the first point, which covers the outline correctly only while it is
    // convex. Both sides use the same order, and faceOutward() later turns one of them round.
    for (std::uint32_t i = 1; i + 1 < outline.size(); ++i) {
      indices.insert(indices.end(), {base, base + i, base + i + 1});
    }
  }
  // The edge all round, each face with corners of its own so it stays flat.
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    const auto base = std::uint32_t(vertices.size());
    // The texture restarts at 0 on each edge face and runs by real length: at a scale of 4, an
    // edge of 0.1 m ends at 0.4, and a width of 0.045 m at 0.18.
    const float along = glm::distance(a, b) * uvScale;
    for (const auto& [p, x, u] : {std::tuple{a, -h, 0.0f}, std::tuple{b, -h, along},
                                  std::tuple{b, h, along}, std::tuple{a, h, 0.0f}}) {
      vertices.emplace_back(x, p.y, p.x);
      uvs.emplace_back(u, (x + h) * uvScale);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // The average of the corners lies inside a convex outline, so one fixed point serves as the
  // inside for the sides and the edge alike. Outline points are (z, y), hence the swapped
  // components.
  const glm::vec3 middle(0.0f, centre.y, centre.x);
  faceOutward(vertices, indices, [&](glm::vec3) { return middle; });
  auto mesh = finish("prism", std::move(vertices), std::move(indices), color);
  // Set here because finish() handles no texture coordinates.
  mesh->setUVs(std::move(uvs));
  return mesh;
}

}  // namespace game
