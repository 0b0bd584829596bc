#include "content/BodyMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <list>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/CoatPattern.h"

namespace game {

namespace {

using glm::vec3;

constexpr float kFar = 1e3f;

// Distance from `p` to a tapered capsule (a cone capped by two spheres).
float roundCone(vec3 p, vec3 a, vec3 b, float ra, float rb) {
  const vec3 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  if (length2 < 1e-10f) return glm::length(p - a) - ra;
  const float t = std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f);
  return glm::length(p - (a + ab * t)) - (ra + (rb - ra) * t);
}

// Blends two distances so the surfaces meet in a fillet `k` wide.
float smoothMin(float a, float b, float k) {
  if (k <= 0.0f) return std::min(a, b);
  const float h = std::max(k - std::abs(a - b), 0.0f) / k;
  return std::min(a, b) - h * h * k * 0.25f;
}

// The flesh as a distance field, each piece culled by its box.
class Field {
 public:
  // Pieces thinner than `thinnest` (a grid cell or so) are drawn that thick, so a tail or a
  // tusk does not fall between the grid's samples.
  Field(const BodyPlan& plan, float thinnest) : plan_(plan), thinnest_(thinnest) {
    for (const FleshShape& shape : plan.flesh) {
      const float reach = std::max({shape.ra, shape.rb, thinnest}) *
                              std::max({shape.squash.x, shape.squash.y, shape.squash.z}) +
                          shape.blend;
      boxes_.push_back(
          {glm::min(shape.a, shape.b) - vec3(reach), glm::max(shape.a, shape.b) + vec3(reach)});
    }
  }

  // Distance of one piece (squeezed about its middle: a conservative estimate), made at
  // least `thinnest` thick every way.
  static float piece(const FleshShape& shape, vec3 p, float thinnest = 0.0f) {
    const float ra = std::max(shape.ra, thinnest);
    const float rb = std::max(shape.rb, thinnest);
    const vec3 squash = glm::max(shape.squash, vec3(thinnest / std::max(std::min(ra, rb), 1e-6f)));
    const vec3 middle = (shape.a + shape.b) * 0.5f;
    const vec3 q = middle + (p - middle) / squash;
    const float least = std::min({squash.x, squash.y, squash.z});
    return roundCone(q, middle + (shape.a - middle) / squash, middle + (shape.b - middle) / squash,
                     ra, rb) *
           least;
  }

  float operator()(vec3 p) const {
    float d = kFar;
    for (std::size_t i = 0; i < plan_.flesh.size(); ++i) {
      if (glm::any(glm::lessThan(p, boxes_[i].first)) ||
          glm::any(glm::greaterThan(p, boxes_[i].second))) {
        continue;
      }
      d = smoothMin(d, piece(plan_.flesh[i], p, thinnest_), plan_.flesh[i].blend);
    }
    return d;
  }

  std::pair<vec3, vec3> bounds() const {
    vec3 low(kFar), high(-kFar);
    for (const auto& [a, b] : boxes_) {
      low = glm::min(low, a);
      high = glm::max(high, b);
    }
    return {low, high};
  }

 private:
  const BodyPlan& plan_;
  float thinnest_;
  std::vector<std::pair<vec3, vec3>> boxes_;
};

// Bone weights and colour of a surface point: the pieces nearest it, each by how near.
void skinAndPaint(const AnimalKind& kind, const BodyPlan& plan, vec3 p, float cell,
                  engine::BoneWeight& weight, engine::Color& color) {
  std::vector<float> distances(plan.flesh.size());
  float least = kFar;
  std::size_t nearest = 0;
  for (std::size_t i = 0; i < plan.flesh.size(); ++i) {
    distances[i] = Field::piece(plan.flesh[i], p, cell * 0.6f);
    if (distances[i] < least) {
      least = distances[i];
      nearest = i;
    }
  }
  const float falloff = cell * 1.2f;
  std::vector<float> perBone(plan.bones.size(), 0.0f);
  for (std::size_t i = 0; i < plan.flesh.size(); ++i) {
    const float over = distances[i] - least;
    if (over < falloff * 4.0f) {
      perBone[std::size_t(plan.flesh[i].bone)] += std::exp(-over / falloff);
    }
  }
  std::array<std::pair<float, int>, 4> best{};
  for (auto& slot : best) slot = {0.0f, 0};
  for (std::size_t b = 0; b < perBone.size(); ++b) {
    const auto smallest = std::min_element(best.begin(), best.end());
    if (perBone[b] > smallest->first) *smallest = {perBone[b], int(b)};
  }
  float total = 0.0f;
  for (const auto& slot : best) total += slot.first;
  for (int k = 0; k < 4; ++k) {
    weight.bones[k] = best[std::size_t(k)].second;
    weight.weights[k] = total > 0.0f ? best[std::size_t(k)].first / total : (k == 0 ? 1.0f : 0.0f);
  }
  const FleshShape& shape = plan.flesh[nearest];
  color = engine::Color(shape.coat ? CoatPattern::colorAt(kind, p) : shape.color, 1.0f);
}

}  // namespace

std::shared_ptr<engine::Mesh> BodyMesh::build(const AnimalKind& kind, const BodyPlan& plan,
                                              int triangles, float* cellUsed) {
  // A coarse trial first: the triangles of a surface grow as the square of the cells.
  constexpr float kTrialCells = 20.0f;
  const auto [low, high] = Field(plan, 0.0f).bounds();
  const vec3 size = high - low;
  const float trialCell = std::max({size.x, size.y, size.z}) / kTrialCells;
  const auto trial = buildWithCell(kind, plan, trialCell);
  const float ratio = float(trial->triangleCount()) / float(std::max(triangles, 100));
  const float cell = trialCell * std::sqrt(std::max(ratio, 1e-3f));
  const bool trialWillDo = std::abs(cell - trialCell) < trialCell * 0.1f;
  if (cellUsed) *cellUsed = trialWillDo ? trialCell : cell;
  return trialWillDo ? trial : buildWithCell(kind, plan, cell);
}

std::shared_ptr<engine::Mesh> BodyMesh::buildWithCell(const AnimalKind& kind, const BodyPlan& plan,
                                                      float cell) {
  auto [low, high] = Field(plan, 0.0f).bounds();
  const vec3 size = high - low;
  const Field field(plan, cell * 0.6f);
  low -= vec3(cell);
  const glm::ivec3 count = glm::ivec3(glm::ceil((size + vec3(2.0f * cell)) / cell)) + 1;
  const auto at = [&](int x, int y, int z) {
    return std::size_t(x) +
           std::size_t(count.x) * (std::size_t(y) + std::size_t(count.y) * std::size_t(z));
  };
  std::vector<float> samples(std::size_t(count.x) * std::size_t(count.y) * std::size_t(count.z));
  for (int z = 0; z < count.z; ++z)
    for (int y = 0; y < count.y; ++y)
      for (int x = 0; x < count.x; ++x)
        samples[at(x, y, z)] = field(low + vec3(float(x), float(y), float(z)) * cell);

  // One vertex in every cell the surface crosses, at the mean of its edge crossings.
  std::vector<int> cellVertex(samples.size(), -1);
  std::vector<vec3> positions;
  static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                        {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (int z = 0; z + 1 < count.z; ++z) {
    for (int y = 0; y + 1 < count.y; ++y) {
      for (int x = 0; x + 1 < count.x; ++x) {
        float corner[8];
        int inside = 0;
        for (int c = 0; c < 8; ++c) {
          corner[c] = samples[at(x + (c & 1), y + ((c >> 1) & 1), z + ((c >> 2) & 1))];
          if (corner[c] < 0.0f) ++inside;
        }
        if (inside == 0 || inside == 8) continue;
        vec3 sum(0.0f);
        int crossings = 0;
        for (const auto& edge : kEdges) {
          const float a = corner[edge[0]], b = corner[edge[1]];
          if ((a < 0.0f) == (b < 0.0f)) continue;
          const vec3 pa(float(edge[0] & 1), float((edge[0] >> 1) & 1), float((edge[0] >> 2) & 1));
          const vec3 pb(float(edge[1] & 1), float((edge[1] >> 1) & 1), float((edge[1] >> 2) & 1));
          sum += glm::mix(pa, pb, a / (a - b));
          ++crossings;
        }
        cellVertex[at(x, y, z)] = int(positions.size());
        positions.push_back(low +
                            (vec3(float(x), float(y), float(z)) + sum / float(crossings)) * cell);
      }
    }
  }

  // A quad round every grid edge the surface crosses, turned to face outward.
  std::vector<std::uint32_t> indices;
  const auto quad = [&](int a, int b, int c, int d, bool flip) {
    if (a < 0 || b < 0 || c < 0 || d < 0) return;
    const std::uint32_t q[4] = {std::uint32_t(a), std::uint32_t(b), std::uint32_t(c),
                                std::uint32_t(d)};
    if (flip) {
      indices.insert(indices.end(), {q[0], q[2], q[1], q[0], q[3], q[2]});
    } else {
      indices.insert(indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
  };
  for (int z = 1; z + 1 < count.z; ++z) {
    for (int y = 1; y + 1 < count.y; ++y) {
      for (int x = 1; x + 1 < count.x; ++x) {
        const bool in = samples[at(x, y, z)] < 0.0f;
        if (in != (samples[at(x + 1, y, z)] < 0.0f)) {
          quad(cellVertex[at(x, y - 1, z - 1)], cellVertex[at(x, y, z - 1)],
               cellVertex[at(x, y, z)], cellVertex[at(x, y - 1, z)], !in);
        }
        if (in != (samples[at(x, y + 1, z)] < 0.0f)) {
          quad(cellVertex[at(x - 1, y, z - 1)], cellVertex[at(x - 1, y, z)],
               cellVertex[at(x, y, z)], cellVertex[at(x, y, z - 1)], !in);
        }
        if (in != (samples[at(x, y, z + 1)] < 0.0f)) {
          quad(cellVertex[at(x - 1, y - 1, z)], cellVertex[at(x, y - 1, z)],
               cellVertex[at(x, y, z)], cellVertex[at(x - 1, y, z)], !in);
        }
      }
    }
  }

  // Normals from the field's slope; weights and colours from the nearest pieces.
  std::vector<vec3> normals;
  std::vector<engine::BoneWeight> weights(positions.size());
  std::vector<engine::Color> colors(positions.size());
  normals.reserve(positions.size());
  const float h = cell * 0.5f;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const vec3 p = positions[i];
    const vec3 slope(field(p + vec3(h, 0, 0)) - field(p - vec3(h, 0, 0)),
                     field(p + vec3(0, h, 0)) - field(p - vec3(0, h, 0)),
                     field(p + vec3(0, 0, h)) - field(p - vec3(0, 0, h)));
    const float length = glm::length(slope);
    normals.push_back(length > 1e-8f ? slope / length : vec3(0, 1, 0));
    skinAndPaint(kind, plan, p, cell, weights[i], colors[i]);
  }

  // Each triangle turned to face the way the field's slope points (out of the body).
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const vec3 a = positions[indices[t]], b = positions[indices[t + 1]],
               c = positions[indices[t + 2]];
    const vec3 out = normals[indices[t]] + normals[indices[t + 1]] + normals[indices[t + 2]];
    if (glm::dot(glm::cross(b - a, c - a), out) < 0.0f) std::swap(indices[t + 1], indices[t + 2]);
  }

  auto mesh = std::make_shared<engine::Mesh>(kind.id + " body");
  mesh->setVertices(std::move(positions));
  mesh->setNormals(std::move(normals));
  mesh->setColors(std::move(colors));
  mesh->setBoneWeights(std::move(weights));
  mesh->setBindPoses(bindPoses(plan));
  mesh->setIndices(std::move(indices));
  return mesh;
}

float BodyMesh::distanceTo(const FleshShape& shape, glm::vec3 p) {
  return Field::piece(shape, p);
}

std::vector<glm::mat4> BodyMesh::bindPoses(const BodyPlan& plan) {
  std::vector<glm::mat4> poses;
  poses.reserve(plan.bones.size());
  for (const BodyBone& bone : plan.bones) {
    poses.push_back(glm::translate(glm::mat4(1.0f), -bone.joint));
  }
  return poses;
}

namespace {

// Meshes made lately, the last used first. A level's animals share their kind's meshes,
// and the next level often brings the same kinds back; a run through many levels holds
// the meshes of the last kinds (and of any still on an animal), not of every kind seen.
class MeshShelf {
 public:
  explicit MeshShelf(std::size_t keptKinds) : keptKinds_(keptKinds) {}

  std::shared_ptr<engine::Mesh> get(const AnimalKind& kind, int triangles) {
    const std::string key = BodyPlan::keyOf(kind);
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      if (it->first != key) continue;
      kept_.splice(kept_.begin(), kept_, it);
      return kept_.front().second;
    }
    std::weak_ptr<engine::Mesh>& handed = handedOut_[key];
    std::shared_ptr<engine::Mesh> mesh = handed.lock();
    if (!mesh) {
      // A kind made before is made again on the cell found then, without the trial.
      const auto known = cells_.find(key);
      if (known != cells_.end()) {
        mesh = BodyMesh::buildWithCell(kind, BodyPlan::of(kind), known->second);
      } else {
        float cell = 0.0f;
        mesh = BodyMesh::build(kind, BodyPlan::of(kind), triangles, &cell);
        cells_.emplace(key, cell);
      }
      handed = mesh;
    }
    kept_.emplace_front(key, mesh);
    if (kept_.size() > keptKinds_) kept_.pop_back();
    return mesh;
  }

 private:
  std::size_t keptKinds_;
  std::list<std::pair<std::string, std::shared_ptr<engine::Mesh>>> kept_;
  // Every mesh made, while something still holds it.
  std::map<std::string, std::weak_ptr<engine::Mesh>> handedOut_;
  // The grid cell each kind's mesh was made on.
  std::map<std::string, float> cells_;
};

}  // namespace

// The shelves are deliberately kept across the statics reset: a mesh depends on the kind alone.
std::shared_ptr<engine::Mesh> BodyMesh::nearOf(const AnimalKind& kind) {
  // Near meshes are the big ones: a few kinds' worth.
  static MeshShelf shelf(3);
  return shelf.get(kind, kNearTriangles);
}

std::shared_ptr<engine::Mesh> BodyMesh::farOf(const AnimalKind& kind) {
  // Far meshes are small (some tens of kilobytes): every kind's is kept.
  static MeshShelf shelf(64);
  return shelf.get(kind, kFarTriangles);
}

}  // namespace game
