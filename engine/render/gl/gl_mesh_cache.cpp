/*
 * Keeps OpenGL buffers in step with meshes in memory. get() returns the existing entry while owner
 * and version match; otherwise it checks the mesh, interleaves its vertices, joins its sub-meshes'
 * indices and uploads both, and a first upload also offers a rigid mesh to the shared vertex pool.
 * collect() later frees entries by age or lost owner. The frame numbers given to both must come
 * from one rising counter, and both need a current OpenGL context.
 */
#include "render/gl/gl_mesh_cache.h"

#include <cstddef>

#include "core/log.h"
#include "render/mesh.h"

namespace engine {

namespace {

// Frames an unused copy stays on the GPU (a mesh hidden for a moment is not uploaded again).
constexpr std::uint64_t kKeepFrames = 300;

}  // namespace

GlMeshCache::~GlMeshCache() {
  // pool_ is destroyed after this body has run, so release() can still hand spans and shapes back
  // to it.
  for (auto& [key, mesh] : meshes_) release(mesh);
}

void GlMeshCache::release(GlMesh& mesh) {
  if (mesh.vertexArray) glDeleteVertexArrays(1, &mesh.vertexArray);
  if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
  if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
  if (mesh.skinBuffer) glDeleteBuffers(1, &mesh.skinBuffer);
  mesh.vertexArray = mesh.vertexBuffer = mesh.indexBuffer = mesh.skinBuffer = 0;
  dropFromPool(mesh);
}

// Emptying the span and the shapes is what sends the mesh back to its own buffers: gatherMeshes()
// then finds no shape for its sub-meshes.
void GlMeshCache::dropFromPool(GlMesh& mesh) {
  pool_.releaseVertices(mesh.pooled);
  for (const int shape : mesh.shapes) pool_.releaseShape(shape);
  mesh.pooled = {};
  mesh.shapes.clear();
}

// A small rigid mesh goes into the pool too; a skinned one is bent per body and drawn alone.
void GlMeshCache::addToPool(const Mesh& mesh, const std::vector<GlVertex>& vertices,
                            GlMesh& entry) {
  dropFromPool(entry);
  // uploadSkin() has to run before this, because it decides whether skinBuffer exists.
  if (entry.skinBuffer) return;
  entry.pooled = pool_.addVertices(vertices);
  // The pool took nothing: shapes stays empty and the mesh is drawn alone.
  if (entry.pooled.count == 0) return;
  entry.shapes.assign(mesh.subMeshCount(), -1);
  for (std::size_t sub = 0; sub < mesh.subMeshCount(); ++sub) {
    entry.shapes[sub] = pool_.addShape(mesh.indices(sub));
  }
}

// glVertexAttribPointer ties an attribute to the array buffer bound at that moment, so the vertex
// array and the buffer must both be bound beforehand. The offsets are 0, 12, 24 and 40 bytes.
void GlMeshCache::bindVertexLayout() {
  const auto stride = GLsizei(sizeof(GlVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GlVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GlVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GlVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GlVertex, uv)));
}

// A mesh with a bone weight per vertex also gets its bones and weights, so that the vertex
// shader can skin it.
void GlMeshCache::uploadSkin(const Mesh& mesh, GlMesh& entry) {
  const auto& weights = mesh.boneWeights();
  if (weights.empty() || weights.size() != mesh.vertexCount()) {
    // The vertex array may be left from a skinned version of the mesh, so both locations are
    // switched off before their buffer is deleted.
    glDisableVertexAttribArray(9);
    glDisableVertexAttribArray(10);
    if (entry.skinBuffer) glDeleteBuffers(1, &entry.skinBuffer);
    entry.skinBuffer = 0;
    return;
  }
  std::vector<GlSkinVertex> skin(weights.size());
  for (std::size_t i = 0; i < weights.size(); ++i) {
    for (int k = 0; k < 4; ++k) {
      skin[i].bones[k] = float(weights[i].bones[k]);
      skin[i].weights[k] = weights[i].weights[k];
    }
  }
  if (!entry.skinBuffer) glGenBuffers(1, &entry.skinBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, entry.skinBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(skin.size() * sizeof(GlSkinVertex)), skin.data(),
               GL_STATIC_DRAW);
  const auto stride = GLsizei(sizeof(GlSkinVertex));
  glEnableVertexAttribArray(9);
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GlSkinVertex, bones)));
  glEnableVertexAttribArray(10);
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GlSkinVertex, weights)));
}

std::vector<GlVertex> GlMeshCache::interleave(const Mesh& mesh) {
  const auto& positions = mesh.vertices();
  const auto& normals = mesh.normals();
  const auto& colors = mesh.colors();
  const auto& uvs = mesh.uvs();
  std::vector<GlVertex> vertices(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    GlVertex& v = vertices[i];
    // Short or absent arrays are filled in per vertex with an upward normal, white and a zero
    // coordinate: with 4 positions and 2 colours, vertices 2 and 3 are white.
    const glm::vec3 n = i < normals.size() ? normals[i] : glm::vec3(0, 1, 0);
    const glm::vec4 c = i < colors.size() ? colors[i] : glm::vec4(1.0f);
    const glm::vec2 t = i < uvs.size() ? uvs[i] : glm::vec2(0.0f);
    v = {{positions[i].x, positions[i].y, positions[i].z},
         {n.x, n.y, n.z},
         {c.r, c.g, c.b, c.a},
         {t.x, t.y}};
  }
  return vertices;
}

const GlMesh* GlMeshCache::get(const std::shared_ptr<Mesh>& mesh, std::uint64_t frame) {
  if (!mesh || mesh->vertexCount() == 0) return nullptr;
  // unordered_map keeps its elements in place when it grows, so the pointer returned stays valid
  // until collect() erases the entry.
  GlMesh& entry = meshes_[mesh.get()];
  const bool sameMesh = !entry.owner.expired() && entry.owner.lock() == mesh;
  if (sameMesh && entry.version == mesh->version() && entry.vertexArray) {
    entry.lastFrame = frame;
    return &entry;
  }
  if (auto problem = mesh->validate()) {
    // Logged once per version, not every frame.
    if (!sameMesh || entry.version != mesh->version()) {
      Log::warning("mesh '{}' is not drawn: {}", mesh->name(), *problem);
    }
    // The entry stays, without buffers but with its version, which keeps the warning from
    // repeating. As vertexArray is 0, the mesh is validated again at the next request.
    release(entry);
    entry.owner = mesh;
    entry.version = mesh->version();
    entry.lastFrame = frame;
    return nullptr;
  }
  if (!entry.vertexArray) {
    glGenVertexArrays(1, &entry.vertexArray);
    glGenBuffers(1, &entry.vertexBuffer);
    glGenBuffers(1, &entry.indexBuffer);
  }
  const std::vector<GlVertex> vertices = interleave(*mesh);
  std::vector<std::uint32_t> indices;
  entry.subMeshes.clear();
  for (std::size_t sub = 0; sub < mesh->subMeshCount(); ++sub) {
    const auto& list = mesh->indices(sub);
    // First index and count: lists of 6 and 12 indices give (0, 6) and (6, 12). The indices
    // themselves are not shifted, as the sub-meshes share one set of vertices.
    entry.subMeshes.emplace_back(GLsizei(indices.size()), GLsizei(list.size()));
    indices.insert(indices.end(), list.begin(), list.end());
  }
  glBindVertexArray(entry.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GlVertex)), vertices.data(),
               GL_STATIC_DRAW);
  // Must precede uploadSkin(), which may bind another array buffer.
  bindVertexLayout();
  uploadSkin(*mesh, entry);
  // A mesh that changes once may change every frame (a moving line, a growing mark): it is
  // drawn from its own buffers from then on rather than rewritten into the pool each time.
  if (sameMesh) {
    dropFromPool(entry);
  } else {
    addToPool(*mesh, vertices, entry);
  }
  // The element buffer binding is stored in the vertex array, so it has to be made before
  // glBindVertexArray(0).
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  entry.owner = mesh;
  entry.version = mesh->version();
  entry.lastFrame = frame;
  return &entry;
}

// Draw lists hold pointers to entries and copies of pooled.first, so this must not run between
// gathering and drawing.
void GlMeshCache::collect(std::uint64_t frame) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // A copy last used in frame 100 goes from frame 401 on. GlMesh does not free its OpenGL names
    // itself, so release() comes before erasing.
    if (it->second.owner.expired() || frame > it->second.lastFrame + kKeepFrames) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  if (!pool_.wantsCompacting()) return;
  std::vector<GlPoolSpan*> live;
  for (auto& [key, mesh] : meshes_) {
    if (mesh.pooled.count > 0) live.push_back(&mesh.pooled);
  }
  pool_.compact(live);
}

}  // namespace engine
