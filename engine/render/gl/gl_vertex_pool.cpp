/*
 * Keeps vertices and triangle lists in CPU arrays and mirrors them to a texture and an index
 * buffer. Adding appends to the arrays; texture() and indexBuffer() later send what the GPU lacks,
 * so both must be called after the last change and before drawing. Releasing only counts, and
 * compact() takes the room back. It rewrites the spans it is given and moves the shapes' index
 * ranges while their ids stay the same, so a `first` read earlier is stale afterwards.
 */
#include "render/gl/gl_vertex_pool.h"

#include <algorithm>
#include <cstring>

#include "render/gl/gl_mesh_cache.h"

namespace engine {

namespace {

constexpr std::size_t kFloatsPerVertex = 12;
// 512 vertices of 12 floats: 6144 floats in a row.
constexpr std::size_t kFloatsPerRow = std::size_t(GlVertexPool::kRowVertices) * kFloatsPerVertex;
// Room the texture starts with, and the released share past which a compact pays.
constexpr int kFirstRows = 4;
constexpr double kCompactShare = 0.5;

// Rounds up: 512 vertices take one row, 513 take two.
int rowsFor(std::size_t vertices) {
  return int((vertices + GlVertexPool::kRowVertices - 1) / GlVertexPool::kRowVertices);
}

// The texture's height for `vertices`: doubled as it grows, so a level's first frames do not
// send it again for every new mesh.
int textureRowsFor(std::size_t vertices) {
  // 2100 vertices need 5 rows and get 8. Doubling from 4 lands exactly on kMaxRows.
  int rows = kFirstRows;
  while (rows < rowsFor(vertices)) rows *= 2;
  return std::min(rows, GlVertexPool::kMaxRows);
}

// The hash only narrows the search; addShape compares the indices themselves, so a collision costs
// time but does not mix up shapes.
std::uint64_t hashOf(const std::vector<std::uint32_t>& indices) {
  // FNV-1a over the indices.
  std::uint64_t hash = 1469598103934665603ull;
  for (const std::uint32_t index : indices) hash = (hash ^ index) * 1099511628211ull;
  return hash ^ indices.size();
}

}  // namespace

GlVertexPool::~GlVertexPool() {
  if (texture_) glDeleteTextures(1, &texture_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

void GlVertexPool::reserveRows(int rows) {
  const std::size_t floats = std::size_t(rows) * kFloatsPerRow;
  // Grows only, filling with zeros, so that uploads of whole rows have memory to read past the
  // last vertex.
  if (data_.size() < floats) data_.resize(floats, 0.0f);
}

GlPoolSpan GlVertexPool::addVertices(const std::vector<GlVertex>& vertices) {
  const std::size_t count = vertices.size();
  // Released vertices still count as used, so a pool can refuse meshes until it is compacted. With
  // 65,000 used, 600 more would need 129 rows and are refused.
  if (count == 0 || count > kMaxVertices || rowsFor(used_ + count) > kMaxRows) return {};
  const GlPoolSpan span{GLint(used_), GLsizei(count)};
  // Growing may move the array, so the write pointer is taken afterwards. Spans hold vertex
  // numbers and stay valid.
  reserveRows(textureRowsFor(used_ + count));
  float* out = data_.data() + used_ * kFloatsPerVertex;
  for (const GlVertex& v : vertices) {
    const float texels[kFloatsPerVertex] = {
        v.position[0], v.position[1], v.position[2], v.uv[0],    v.normal[0], v.normal[1],
        v.normal[2],   v.uv[1],       v.color[0],    v.color[1], v.color[2],  v.color[3]};
    std::memcpy(out, texels, sizeof(texels));
    out += kFloatsPerVertex;
  }
  used_ += count;
  return span;
}

void GlVertexPool::releaseVertices(const GlPoolSpan& span) {
  // A span must be released once only and then left out of the list given to compact(), or the
  // count no longer matches the room that can be won back.
  released_ += std::size_t(span.count);
}

int GlVertexPool::addShape(const std::vector<std::uint32_t>& indices) {
  if (indices.empty() || indices.size() > kMaxIndices) return -1;
  const std::uint64_t hash = hashOf(indices);
  const auto [from, to] = shapesByHash_.equal_range(hash);
  for (auto it = from; it != to; ++it) {
    // A shape whose uses fell to 0 is still found here until the next compact, and is simply taken
    // into use again.
    GlPoolShape& known = shapes_[std::size_t(it->second)];
    if (std::size_t(known.count) == indices.size() &&
        std::equal(indices.begin(), indices.end(), indices_.begin() + known.first)) {
      ++known.uses;
      return it->second;
    }
  }
  int id = 0;
  if (!freeShapes_.empty()) {
    id = freeShapes_.back();
    freeShapes_.pop_back();
  } else {
    id = int(shapes_.size());
    shapes_.emplace_back();
  }
  // The start is the array's size before the indices are appended, so this has to come first.
  shapes_[std::size_t(id)] = {GLsizei(indices_.size()), GLsizei(indices.size()), 1};
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  shapesByHash_.emplace(hash, id);
  return id;
}

void GlVertexPool::releaseShape(int shape) {
  // Takes the -1 of a refused shape without effect.
  if (shape >= 0) --shapes_[std::size_t(shape)].uses;
}

bool GlVertexPool::wantsCompacting() const {
  // With 1000 vertices used, 500 released are enough. The first test keeps an empty pool from
  // asking for a compact, as 0 >= 0 would hold.
  return released_ > 0 && double(released_) >= double(used_) * kCompactShare;
}

void GlVertexPool::compact(const std::vector<GlPoolSpan*>& spans) {
  // `spans` must hold every span still drawn: room not listed is overwritten. Sorting by position
  // makes each move go down into room already given up, so no span is overwritten before it is
  // moved. Spans of 50 at 100 and 20 at 300 end up at 0 and 50, leaving 70 used.
  std::vector<GlPoolSpan*> order = spans;
  std::sort(order.begin(), order.end(),
            [](const GlPoolSpan* a, const GlPoolSpan* b) { return a->first < b->first; });
  std::size_t at = 0;
  for (GlPoolSpan* span : order) {
    // Moving down only: each live span starts at or after `at`.
    std::memmove(data_.data() + at * kFloatsPerVertex,
                 data_.data() + std::size_t(span->first) * kFloatsPerVertex,
                 std::size_t(span->count) * kFloatsPerVertex * sizeof(float));
    span->first = GLint(at);
    at += std::size_t(span->count);
  }
  used_ = at;
  released_ = 0;
  // Everything has moved, so the next texture() call sends it all again.
  uploaded_ = 0;
  data_.resize(std::size_t(textureRowsFor(used_)) * kFloatsPerRow);
  data_.shrink_to_fit();

  // The shapes still used, moved down the same way; the others' ids are free again.
  std::vector<std::uint32_t> kept;
  shapesByHash_.clear();
  freeShapes_.clear();
  // An id is a position in shapes_, so entries are emptied in place rather than erased; erasing
  // would shift the ids that sub-meshes hold.
  for (std::size_t id = 0; id < shapes_.size(); ++id) {
    GlPoolShape& shape = shapes_[id];
    if (shape.uses <= 0) {
      shape = {};
      freeShapes_.push_back(int(id));
      continue;
    }
    const auto begin = indices_.begin() + shape.first;
    const std::vector<std::uint32_t> list(begin, begin + shape.count);
    shape.first = GLsizei(kept.size());
    kept.insert(kept.end(), list.begin(), list.end());
    shapesByHash_.emplace(hashOf(list), int(id));
  }
  indices_ = std::move(kept);
  indicesUploaded_ = 0;
  // Makes indexBuffer() allocate anew, sized for the shapes kept.
  indexBufferSize_ = 0;
}

GLuint GlVertexPool::texture() {
  const int rows = textureRowsFor(used_);
  reserveRows(rows);
  if (!texture_) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Read with texelFetch only: no filtering (float textures cannot be filtered in ES 3).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    glBindTexture(GL_TEXTURE_2D, texture_);
  }
  if (rows != textureRows_) {
    // A new size is sent whole.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kRowTexels, rows, 0, GL_RGBA, GL_FLOAT,
                 data_.data());
    textureRows_ = rows;
    uploaded_ = used_;
  } else if (uploaded_ < used_) {
    // Sending starts at the row holding the first new vertex, which may be partly sent already:
    // with 700 sent and 1300 used, rows 1 and 2 go out.
    const int firstRow = int(uploaded_ / std::size_t(kRowVertices));
    const int lastRow = rowsFor(used_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, kRowTexels, lastRow - firstRow, GL_RGBA,
                    GL_FLOAT, data_.data() + std::size_t(firstRow) * kFloatsPerRow);
    uploaded_ = used_;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture_;
}

GLuint GlVertexPool::indexBuffer() {
  if (!indexBuffer_) glGenBuffers(1, &indexBuffer_);
  // The size test matters while there are no indices: 0 equals 0, yet the buffer has no storage
  // yet.
  if (indicesUploaded_ == indices_.size() && indexBufferSize_ > 0) return indexBuffer_;
  // The buffer is bound through the pooled batches' vertex array by the caller; a copy
  // binding leaves every vertex array as it was.
  glBindBuffer(GL_COPY_WRITE_BUFFER, indexBuffer_);
  if (indices_.size() > indexBufferSize_ || indexBufferSize_ == 0) {
    // Room to grow, so new shapes in the next frames are sent alone.
    indexBufferSize_ = std::max<std::size_t>(indices_.size() * 2, 1024);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(indexBufferSize_ * sizeof(std::uint32_t)),
                 nullptr, GL_DYNAMIC_DRAW);
    // glBufferData drops the old contents, so the upload starts again from the first index.
    indicesUploaded_ = 0;
  }
  glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(indicesUploaded_ * sizeof(std::uint32_t)),
                  GLsizeiptr((indices_.size() - indicesUploaded_) * sizeof(std::uint32_t)),
                  indices_.data() + indicesUploaded_);
  indicesUploaded_ = indices_.size();
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  return indexBuffer_;
}

}  // namespace engine
