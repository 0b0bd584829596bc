#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/bounds.h"
#include "render/color.h"

namespace engine {

// Up to four bones that move one vertex, with their weights (summing to 1).
struct BoneWeight {
  glm::ivec4 bones{0};
  glm::vec4 weights{0.0f};
};

// Class representing triangle geometry: per-vertex positions, normals, texture
// coordinates, colours and bone weights, and one index list per sub-mesh (sub-mesh i is
// drawn with material i of a renderer). Meshes are shared between renderers by shared_ptr.
// Every setter raises the version, so the drawing backend knows when to upload again.
class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Vertex positions in the mesh's own space (metres); also recomputes the bounds.
  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  void setVertices(std::vector<glm::vec3> vertices);
  std::size_t vertexCount() const { return vertices_.size(); }

  // Optional per-vertex attributes: empty, or one entry per vertex.
  const std::vector<glm::vec3>& normals() const { return normals_; }
  void setNormals(std::vector<glm::vec3> normals);
  const std::vector<glm::vec2>& uvs() const { return uvs_; }
  void setUVs(std::vector<glm::vec2> uvs);
  const std::vector<Color>& colors() const { return colors_; }
  void setColors(std::vector<Color> colors);
  const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
  void setBoneWeights(std::vector<BoneWeight> weights);
  // Inverse bind matrix of each bone (mesh space to bone space at bind time).
  const std::vector<glm::mat4>& bindPoses() const { return bindPoses_; }
  void setBindPoses(std::vector<glm::mat4> poses);

  // Triangle lists, three indices per triangle. Setting sub-mesh n makes sure there are
  // at least n + 1 sub-meshes.
  std::size_t subMeshCount() const { return subMeshes_.size(); }
  const std::vector<std::uint32_t>& indices(std::size_t subMesh = 0) const;
  void setIndices(std::vector<std::uint32_t> indices, std::size_t subMesh = 0);
  // Triangles over all sub-meshes.
  std::size_t triangleCount() const;

  // Box around all vertices, in the mesh's own space.
  const Bounds& bounds() const { return bounds_; }
  void recalculateBounds();
  // Smooth normals from the triangles (area-weighted average at each vertex).
  void recalculateNormals();

  // The first inconsistency (attribute count, index out of range, incomplete triangle),
  // or nullopt when the mesh can be drawn as it is.
  std::optional<std::string> validate() const;

  // Empties every list.
  void clear();
  // Rises on every change.
  std::uint64_t version() const { return version_; }

 private:
  std::string name_;
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<Color> colors_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<glm::mat4> bindPoses_;
  std::vector<std::vector<std::uint32_t>> subMeshes_;
  Bounds bounds_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
