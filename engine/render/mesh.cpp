/*
 * Stores triangle geometry and derives its box and smooth normals. The setters accept lists of any
 * length in any order, so a mesh may be inconsistent while it is being built; validate finds that
 * afterwards. New positions refresh the bounds but not the normals, so recalculateNormals has to
 * be called after both the vertices and the indices are in place.
 */
#include "render/mesh.h"

#include <fmt/format.h>

namespace engine {

namespace {
// indices() returns a reference, so an unknown sub-mesh needs an empty list that outlives the
// call.
const std::vector<std::uint32_t> kNoIndices;
}  // namespace

void Mesh::setVertices(std::vector<glm::vec3> vertices) {
  vertices_ = std::move(vertices);
  recalculateBounds();
  ++version_;
}

void Mesh::setNormals(std::vector<glm::vec3> normals) {
  normals_ = std::move(normals);
  ++version_;
}

void Mesh::setUVs(std::vector<glm::vec2> uvs) {
  uvs_ = std::move(uvs);
  ++version_;
}

void Mesh::setColors(std::vector<Color> colors) {
  colors_ = std::move(colors);
  ++version_;
}

void Mesh::setBoneWeights(std::vector<BoneWeight> weights) {
  boneWeights_ = std::move(weights);
  ++version_;
}

void Mesh::setBindPoses(std::vector<glm::mat4> poses) {
  bindPoses_ = std::move(poses);
  ++version_;
}

const std::vector<std::uint32_t>& Mesh::indices(std::size_t subMesh) const {
  return subMesh < subMeshes_.size() ? subMeshes_[subMesh] : kNoIndices;
}

void Mesh::setIndices(std::vector<std::uint32_t> indices, std::size_t subMesh) {
  // Grows the list but never shrinks it: setting sub-mesh 2 on an empty mesh leaves 0 and 1 as
  // empty lists, which validate accepts.
  if (subMeshes_.size() <= subMesh) subMeshes_.resize(subMesh + 1);
  subMeshes_[subMesh] = std::move(indices);
  ++version_;
}

std::size_t Mesh::triangleCount() const {
  std::size_t count = 0;
  // Divides per list, so leftovers of different sub-meshes don't add up: lists of 4 and 5 indices
  // give 1 + 1 = 2 triangles, not 3.
  for (const auto& list : subMeshes_) count += list.size() / 3;
  return count;
}

void Mesh::recalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Both corners start at a real vertex; starting at zero would stretch the box to the origin for
  // a mesh that lies away from it.
  glm::vec3 low = vertices_.front();
  glm::vec3 high = vertices_.front();
  for (const glm::vec3& v : vertices_) {
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  bounds_ = Bounds::fromMinMax(low, high);
}

void Mesh::recalculateNormals() {
  std::vector<glm::vec3> sums(vertices_.size(), glm::vec3(0.0f));
  for (const auto& list : subMeshes_) {
    // Adding 2 to i avoids size() - 2, which would wrap around for a list of 0 or 1 indices. An
    // incomplete last triangle is ignored.
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      const std::uint32_t a = list[i], b = list[i + 1], c = list[i + 2];
      if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
      // Left-handed world, clockwise front faces: (b - a) x (c - a) points outward.
      // The cross product's length is twice the area, which weights the average.
      const glm::vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      sums[a] += face;
      sums[b] += face;
      sums[c] += face;
    }
  }
  for (glm::vec3& n : sums) {
    const float length = glm::length(n);
    // The sum is zero for a vertex that no triangle uses, or whose faces have no area or cancel
    // out. It gets an up vector, as dividing by zero would give NaN.
    n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  normals_ = std::move(sums);
  ++version_;
}

std::optional<std::string> Mesh::validate() const {
  const std::size_t count = vertices_.size();
  auto attribute = [&](const char* name, std::size_t size) -> std::optional<std::string> {
    // Size 0 means the attribute is absent, which is allowed.
    if (size != 0 && size != count) {
      return fmt::format("mesh \"{}\": {} {} for {} vertices", name_, size, name, count);
    }
    return std::nullopt;
  };
  if (auto problem = attribute("normals", normals_.size())) return problem;
  if (auto problem = attribute("uvs", uvs_.size())) return problem;
  if (auto problem = attribute("colours", colors_.size())) return problem;
  if (auto problem = attribute("bone weights", boneWeights_.size())) return problem;
  for (std::size_t s = 0; s < subMeshes_.size(); ++s) {
    const auto& list = subMeshes_[s];
    if (list.size() % 3 != 0) {
      return fmt::format("mesh \"{}\": sub-mesh {} has {} indices, not whole triangles", name_, s,
                         list.size());
    }
    for (std::uint32_t index : list) {
      if (index >= count) {
        return fmt::format("mesh \"{}\": sub-mesh {} uses vertex {} of {}", name_, s, index, count);
      }
    }
  }
  for (const BoneWeight& weight : boneWeights_) {
    for (int i = 0; i < 4; ++i) {
      // A bone slot with zero weight is unused, so its index isn't checked: weights (0.7, 0.3, 0,
      // 0) test the first two bones.
      if (weight.weights[i] > 0.0f &&
          (weight.bones[i] < 0 || std::size_t(weight.bones[i]) >= bindPoses_.size())) {
        return fmt::format("mesh \"{}\": bone {} has no bind pose ({} given)", name_,
                           weight.bones[i], bindPoses_.size());
      }
    }
  }
  return std::nullopt;
}

void Mesh::clear() {
  vertices_.clear();
  normals_.clear();
  uvs_.clear();
  colors_.clear();
  boneWeights_.clear();
  bindPoses_.clear();
  subMeshes_.clear();
  bounds_ = Bounds();
  // The name stays, and the version goes on rising instead of restarting, so a reader holding an
  // older number still notices the change.
  ++version_;
}

}  // namespace engine
