#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

namespace engine {

struct GlVertex;

// Where one small mesh's vertices lie in the pool: its first vertex and its vertex count. A
// count of 0 means the mesh is not in the pool.
struct GlPoolSpan {
  GLint first = 0;
  GLsizei count = 0;
};

// One triangle list as the pool keeps it, shared by every sub-mesh with the same indices.
struct GlPoolShape {
  GLsizei first = 0;
  GLsizei count = 0;
  int uses = 0;
};

// Class representing the small rigid meshes of the scene (rocks, trunks, crowns, fence
// posts) in one float texture of vertices, which the vertex shader reads by vertex number,
// and their triangle lists in one index buffer, each distinct list (shape) kept once. Meshes
// made alike (every box, every crown of one ring count) share a shape whatever their sizes
// and colours, so batches of them that share a look are drawn in one instanced call: each
// instance reads its own mesh's vertices. A vertex takes three texels: position and u,
// normal and v, colour.
class GlVertexPool {
 public:
  // Meshes with more vertices than this, or sub-meshes with more indices, keep their own
  // buffers: the pool is for the many small ones.
  static constexpr std::size_t kMaxVertices = 2048;
  static constexpr std::size_t kMaxIndices = 6144;
  // Vertices in one row of the texture (three texels each); the vertex shader's fetch
  // counts with the same number.
  static constexpr int kRowVertices = 512;
  static constexpr int kRowTexels = kRowVertices * 3;
  // Rows the pool grows to at most (65,536 vertices, 3 MB): past that, meshes draw alone.
  static constexpr int kMaxRows = 128;

  GlVertexPool() = default;
  ~GlVertexPool();
  GlVertexPool(const GlVertexPool&) = delete;
  GlVertexPool& operator=(const GlVertexPool&) = delete;

  // Writes `vertices` into the pool and returns their span; an empty span when they are too
  // many or the pool is full.
  GlPoolSpan addVertices(const std::vector<GlVertex>& vertices);
  // Marks a span no longer drawn; its room is taken back by the next compact.
  void releaseVertices(const GlPoolSpan& span);
  // The shape of the triangle list `indices`, added when it is new; -1 when it is too long.
  int addShape(const std::vector<std::uint32_t>& indices);
  void releaseShape(int shape);
  const GlPoolShape& shape(int id) const { return shapes_[std::size_t(id)]; }

  // Whether enough of the pool is released that compacting it is worth a new upload.
  bool wantsCompacting() const;
  // Moves the vertices still in use (`spans`, rewritten in place) to the front of the pool,
  // and drops the shapes no sub-mesh uses.
  void compact(const std::vector<GlPoolSpan*>& spans);

  // The vertex texture and the index buffer, with everything added so far sent to the GPU
  // (both made on first call).
  GLuint texture();
  GLuint indexBuffer();
  // Vertices written, released ones included.
  std::size_t size() const { return used_; }

 private:
  void reserveRows(int rows);

  std::vector<float> data_;
  std::size_t used_ = 0;
  std::size_t released_ = 0;
  GLuint texture_ = 0;
  int textureRows_ = 0;
  // Vertices from here on are not on the GPU yet.
  std::size_t uploaded_ = 0;

  std::vector<std::uint32_t> indices_;
  std::vector<GlPoolShape> shapes_;
  std::vector<int> freeShapes_;
  // Shapes by a hash of their indices (several when hashes collide).
  std::unordered_multimap<std::uint64_t, int> shapesByHash_;
  GLuint indexBuffer_ = 0;
  std::size_t indicesUploaded_ = 0;
  std::size_t indexBufferSize_ = 0;
};

}  // namespace engine
