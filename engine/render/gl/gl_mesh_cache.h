#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "render/gl/gl_vertex_pool.h"

namespace engine {

class Mesh;

// One mesh as the GPU holds it: a vertex array over interleaved vertices (position,
// normal, colour, texture coordinate) and one index buffer with every sub-mesh in turn.
struct GlMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  // Bone indices and weights of a skinned mesh (locations 9 and 10), 0 for a rigid one.
  GLuint skinBuffer = 0;
  // First index and index count of each sub-mesh.
  std::vector<std::pair<GLsizei, GLsizei>> subMeshes;
  // A small rigid mesh's vertices in the vertex pool (an empty span for the others), and the
  // pool's shape of each of its sub-meshes (-1 for none).
  GlPoolSpan pooled;
  std::vector<int> shapes;
  std::uint64_t version = 0;
  std::weak_ptr<const Mesh> owner;
  std::uint64_t lastFrame = 0;
};

// Interleaved vertex of the backend's mesh buffers (48 bytes).
struct GlVertex {
  float position[3];
  float normal[3];
  float color[4];
  float uv[2];
};

// Bones and weights of one vertex of a skinned mesh, as the vertex shader reads them.
struct GlSkinVertex {
  float bones[4];
  float weights[4];
};

// Class representing the GPU copies of meshes (a private part of the GL backend). A mesh
// is uploaded on first use and again whenever its version rises; copies of meshes that no
// longer exist are freed a few frames later. Entries are keyed by the mesh's address and
// checked against a weak reference, so a new mesh at a reused address is never mistaken
// for the old one. Small rigid meshes are also written into the vertex pool, so batches of
// different ones of the same shape can be drawn together.
class GlMeshCache {
 public:
  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // The GPU copy of a mesh, uploaded if needed; nullptr for a mesh that cannot be drawn.
  const GlMesh* get(const std::shared_ptr<Mesh>& mesh, std::uint64_t frame);
  // Frees copies unused for a while or whose mesh is gone, and compacts the vertex pool when
  // much of it is freed.
  void collect(std::uint64_t frame);
  GlVertexPool& pool() { return pool_; }
  // Meshes with a copy on the GPU.
  std::size_t size() const { return meshes_.size(); }
  // Sets the mesh vertex attributes (locations 0 to 3) of the bound vertex array to the
  // bound array buffer.
  static void bindVertexLayout();
  // Converts a mesh's vertices to the interleaved layout.
  static std::vector<GlVertex> interleave(const Mesh& mesh);

 private:
  void release(GlMesh& mesh);
  static void uploadSkin(const Mesh& mesh, GlMesh& entry);

  void dropFromPool(GlMesh& mesh);
  void addToPool(const Mesh& mesh, const std::vector<GlVertex>& vertices, GlMesh& entry);

  std::unordered_map<const Mesh*, GlMesh> meshes_;
  GlVertexPool pool_;
};

}  // namespace engine
