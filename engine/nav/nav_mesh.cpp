/*
 * Answers point and path queries on a built mesh by handing them to Detour through the query and
 * filter kept in impl_. A path is found in stages: both ends are snapped to polygons, a corridor
 * of polygons is searched between them, and that corridor is then pulled tight into corners.
 */
#include "nav/detail/nav_mesh.h"

#include <vector>

#include "nav/detail/nav_mesh_impl.h"

namespace engine {

namespace {

// Longest path searched, in polygons, and most corners returned.
constexpr int kMaxPathPolygons = 4096;
constexpr int kMaxCorners = 4096;

}  // namespace

NavMesh::NavMesh(std::unique_ptr<Impl> impl, const NavBuildSettings& settings)
    : impl_(std::move(impl)), settings_(settings) {}

NavMesh::~NavMesh() = default;

int NavMesh::tileCount() const {
  return impl_->tiles;
}

int NavMesh::polygonCount() const {
  return impl_->polygons;
}

std::optional<glm::vec3> NavMesh::nearestPoint(glm::vec3 point, glm::vec3 searchHalfExtents) const {
  dtPolyRef ref = 0;
  float nearest[3];
  const dtStatus status =
      impl_->query->findNearestPoly(&point.x, &searchHalfExtents.x, &impl_->filter, &ref, nearest);
  // Detour reports success with a zero reference when no polygon lies inside the search box, so
  // the status alone is not enough.
  if (dtStatusFailed(status) || ref == 0) return std::nullopt;
  return glm::vec3(nearest[0], nearest[1], nearest[2]);
}

NavPath NavMesh::findPath(glm::vec3 start, glm::vec3 end) const {
  NavPath result;
  // Half extents of the search box: an end may lie up to 2 units sideways and 4 units above or
  // below the mesh.
  const glm::vec3 extents(2, 4, 2);
  dtNavMeshQuery& query = *impl_->query;
  dtPolyRef startRef = 0, endRef = 0;
  float startPoint[3], endPoint[3];
  query.findNearestPoly(&start.x, &extents.x, &impl_->filter, &startRef, startPoint);
  query.findNearestPoly(&end.x, &extents.x, &impl_->filter, &endRef, endPoint);
  if (startRef == 0 || endRef == 0) return result;

  std::vector<dtPolyRef> polygons(kMaxPathPolygons);
  int polygonCount = 0;
  const dtStatus status = query.findPath(startRef, endRef, startPoint, endPoint, &impl_->filter,
                                         polygons.data(), &polygonCount, kMaxPathPolygons);
  if (dtStatusFailed(status) || polygonCount == 0) return result;
  // An unreachable end is no failure to Detour: it returns the corridor to the closest polygon it
  // found, so the last polygon shows whether the end was reached.
  const bool partial =
      polygons[polygonCount - 1] != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
  if (partial) {
    // Walk to the point of the last reached polygon nearest the wanted end.
    query.closestPointOnPoly(polygons[polygonCount - 1], endPoint, endPoint, nullptr);
  }

  // Three floats per corner, so corner 2 is read from elements 6, 7 and 8.
  std::vector<float> corners(kMaxCorners * 3);
  int cornerCount = 0;
  query.findStraightPath(startPoint, endPoint, polygons.data(), polygonCount, corners.data(),
                         nullptr, nullptr, &cornerCount, kMaxCorners);
  if (cornerCount == 0) return result;
  result.corners.reserve(std::size_t(cornerCount));
  for (int i = 0; i < cornerCount; ++i) {
    result.corners.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
  }
  result.status = partial ? NavPath::Status::Partial : NavPath::Status::Complete;
  return result;
}

}  // namespace engine
