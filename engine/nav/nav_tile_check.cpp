#include "nav/detail/nav_tile_check.h"

#include <cmath>
#include <cstring>

#include <fmt/format.h>
#include <recastnavigation/DetourNavMesh.h>

namespace engine {

namespace {

// No world this engine builds reaches this far from its centre (world units). The library
// turns positions into tile and crowd-grid numbers with float-to-int casts; within these
// bounds every such number fits an int.
constexpr float kFarthest = 1.0e6f;
constexpr float kNarrowestTile = 1.0e-3f;
// Bits of a polygon reference the tile and polygon numbers may take; the rest, at least 10,
// is the library's salt (32-bit references).
constexpr int kTileAndPolygonBits = 22;
// A count above this is no tile of any level.
constexpr int kMostItems = 1 << 24;
// The flags of a detail triangle that mark its three edges as on the polygon's outline.
constexpr std::uint8_t kOutlineEdges =
    DT_DETAIL_EDGE_BOUNDARY | (DT_DETAIL_EDGE_BOUNDARY << 2) | (DT_DETAIL_EDGE_BOUNDARY << 4);

int bitsFor(int count) {
  int bits = 0;
  while (bits < 31 && (1 << bits) < count) ++bits;
  return bits;
}

bool near(float value) {
  return std::isfinite(value) && std::fabs(value) <= kFarthest;
}

bool allNear(const float* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!near(values[i])) return false;
  }
  return true;
}

std::size_t align4(std::size_t size) {
  return (size + 3) & ~std::size_t(3);
}

// The tile's arrays, copied out of its bytes (which need not be aligned for the structs).
class TileArrays {
 public:
  TileArrays(std::span<const std::uint8_t> bytes, const dtMeshHeader& h) : bytes_(bytes) {
    std::size_t at = align4(sizeof(dtMeshHeader));
    auto next = [&at](std::size_t size) {
      const std::size_t start = at;
      at += align4(size);
      return start;
    };
    verts_ = next(sizeof(float) * 3 * std::size_t(h.vertCount));
    polys_ = next(sizeof(dtPoly) * std::size_t(h.polyCount));
    next(sizeof(dtLink) * std::size_t(h.maxLinkCount));
    detailMeshes_ = next(sizeof(dtPolyDetail) * std::size_t(h.detailMeshCount));
    detailVerts_ = next(sizeof(float) * 3 * std::size_t(h.detailVertCount));
    detailTris_ = next(4 * std::size_t(h.detailTriCount));
    bvNodes_ = next(sizeof(dtBVNode) * std::size_t(h.bvNodeCount));
    offMeshCons_ = next(sizeof(dtOffMeshConnection) * std::size_t(h.offMeshConCount));
    size_ = at;
  }
  // The bytes the counts call for, which must be exactly the bytes there are.
  std::size_t size() const { return size_; }

  void vert(std::size_t i, float (&out)[3]) const { copy(verts_ + i * sizeof(out), out); }
  void detailVert(std::size_t i, float (&out)[3]) const {
    copy(detailVerts_ + i * sizeof(out), out);
  }
  dtPoly poly(std::size_t i) const { return get<dtPoly>(polys_, i); }
  dtPolyDetail detailMesh(std::size_t i) const { return get<dtPolyDetail>(detailMeshes_, i); }
  const std::uint8_t* detailTri(std::size_t i) const { return bytes_.data() + detailTris_ + 4 * i; }
  dtBVNode bvNode(std::size_t i) const { return get<dtBVNode>(bvNodes_, i); }
  dtOffMeshConnection offMeshCon(std::size_t i) const {
    return get<dtOffMeshConnection>(offMeshCons_, i);
  }

 private:
  template <class T>
  T get(std::size_t offset, std::size_t i) const {
    T value;
    copy(offset + i * sizeof(T), value);
    return value;
  }
  template <class T>
  void copy(std::size_t offset, T& out) const {
    std::memcpy(&out, bytes_.data() + offset, sizeof(T));
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t verts_ = 0, polys_ = 0, detailMeshes_ = 0, detailVerts_ = 0, detailTris_ = 0,
              bvNodes_ = 0, offMeshCons_ = 0, size_ = 0;
};

std::string checkHeader(const dtMeshHeader& h, const NavGridShape& grid) {
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
    return "not a tile of this navigation format";
  }
  for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                    h.detailTriCount, h.bvNodeCount, h.offMeshConCount}) {
    if (count < 0 || count > kMostItems) return fmt::format("a count of {}", count);
  }
  if (h.polyCount < 1 || h.polyCount > grid.maxPolygons) {
    return fmt::format("{} polygons where the grid allows 1 to {}", h.polyCount, grid.maxPolygons);
  }
  // The library links a tile's polygons through this list and starts by writing its last
  // entry, so it must have one.
  if (h.maxLinkCount < 1) return "no room for links";
  if (h.offMeshConCount > h.polyCount || h.offMeshBase != h.polyCount - h.offMeshConCount) {
    return "off-mesh connections that are not the last polygons";
  }
  if (h.detailMeshCount != h.offMeshBase) {
    return fmt::format("{} detail meshes for {} polygons", h.detailMeshCount, h.offMeshBase);
  }
  if (h.x < 0 || h.y < 0 || h.x >= grid.maxTiles || h.y >= grid.maxTiles) {
    return fmt::format("a place ({}, {}) off the grid", h.x, h.y);
  }
  for (float size : {h.walkableHeight, h.walkableRadius, h.walkableClimb}) {
    if (!near(size) || size < 0.0f) return "an agent size that is no number of units";
  }
  for (int axis = 0; axis < 3; ++axis) {
    if (!near(h.bmin[axis]) || !near(h.bmax[axis]) || h.bmin[axis] > h.bmax[axis]) {
      return "bounds that are no box";
    }
    // The tree's boxes are these bounds in 16-bit steps.
    if (h.bvNodeCount > 0 && !(std::isfinite(h.bvQuantFactor) && h.bvQuantFactor > 0.0f &&
                               h.bvQuantFactor * (h.bmax[axis] - h.bmin[axis]) <= 65535.0f)) {
      return "a bounding-tree scale that does not fit its bounds";
    }
  }
  return {};
}

std::string checkPolygons(const dtMeshHeader& h, const TileArrays& tile) {
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly poly = tile.poly(std::size_t(i));
    const bool offMesh = i >= h.offMeshBase;
    const int type = offMesh ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND;
    if (poly.getType() != type) return fmt::format("polygon {} of the wrong kind", i);
    // Ground polygons have 3 or more corners, at most the library's limit; an off-mesh
    // connection is a line of two.
    const int corners = poly.vertCount;
    if (offMesh ? corners != 2 : (corners < 3 || corners > DT_VERTS_PER_POLYGON)) {
      return fmt::format("polygon {} with {} corners", i, corners);
    }
    for (int j = 0; j < corners; ++j) {
      if (poly.verts[j] >= h.vertCount) {
        return fmt::format("polygon {} with vertex {} of {}", i, poly.verts[j], h.vertCount);
      }
      // An edge is a wall (0), a link to a ground polygon of this tile (its number + 1),
      // or a link out of the tile towards one of the 8 sides.
      const unsigned neighbour = poly.neis[j];
      const bool outward = (neighbour & DT_EXT_LINK) != 0;
      if (outward ? (neighbour & ~unsigned(DT_EXT_LINK)) > 7u
                  : neighbour > unsigned(h.offMeshBase)) {
        return fmt::format("polygon {} with neighbour {:#x}", i, neighbour);
      }
    }
  }
  return {};
}

std::string checkDetail(const dtMeshHeader& h, const TileArrays& tile) {
  for (int i = 0; i < h.detailMeshCount; ++i) {
    const dtPolyDetail detail = tile.detailMesh(std::size_t(i));
    if (std::uint64_t(detail.vertBase) + detail.vertCount > std::uint64_t(h.detailVertCount) ||
        std::uint64_t(detail.triBase) + detail.triCount > std::uint64_t(h.detailTriCount)) {
      return fmt::format("detail mesh {} outside the detail arrays", i);
    }
    // A triangle's corners are the polygon's own vertices, then the detail mesh's. The
    // library finds the nearest point of a polygon along the edges of its detail triangles
    // marked as on its outline, and has no answer when none is.
    const unsigned corners = unsigned(tile.poly(std::size_t(i)).vertCount) + detail.vertCount;
    bool outlined = false;
    for (unsigned t = 0; t < detail.triCount; ++t) {
      const std::uint8_t* triangle = tile.detailTri(std::size_t(detail.triBase) + t);
      for (int k = 0; k < 3; ++k) {
        if (triangle[k] >= corners) {
          return fmt::format("detail mesh {} with corner {} of {}", i, triangle[k], corners);
        }
      }
      outlined = outlined || (triangle[3] & kOutlineEdges) != 0;
    }
    if (!outlined) return fmt::format("detail mesh {} without an edge on its outline", i);
  }
  for (int i = 0; i < h.detailVertCount; ++i) {
    float v[3];
    tile.detailVert(std::size_t(i), v);
    if (!allNear(v, 3)) return fmt::format("detail vertex {} out of the world", i);
  }
  return {};
}

std::string checkTree(const dtMeshHeader& h, const TileArrays& tile) {
  // A leaf names a ground polygon; an inner node skips forward over its subtree, at most to
  // the end of the tree (which is also what keeps the walk from going round in circles).
  for (int n = 0; n < h.bvNodeCount; ++n) {
    const dtBVNode node = tile.bvNode(std::size_t(n));
    const bool fits = node.i >= 0 ? node.i < h.offMeshBase
                                  : std::int64_t(n) - std::int64_t(node.i) <= h.bvNodeCount;
    if (!fits) return fmt::format("bounding-tree node {} pointing at {}", n, node.i);
  }
  return {};
}

std::string checkOffMesh(const dtMeshHeader& h, const TileArrays& tile) {
  for (int i = 0; i < h.offMeshConCount; ++i) {
    const dtOffMeshConnection connection = tile.offMeshCon(std::size_t(i));
    if (connection.poly < h.offMeshBase || connection.poly >= h.polyCount ||
        !allNear(connection.pos, 6) || !near(connection.rad) || connection.rad < 0.0f) {
      return fmt::format("off-mesh connection {} that does not hold together", i);
    }
  }
  return {};
}

}  // namespace

std::string checkNavGrid(const NavGridShape& grid) {
  if (!allNear(grid.origin, 3)) return "an origin out of the world";
  if (!(grid.tileWidth >= kNarrowestTile && grid.tileWidth <= kFarthest)) {
    return fmt::format("a tile width of {}", grid.tileWidth);
  }
  if (grid.maxTiles < 1 || grid.maxPolygons < 1 ||
      bitsFor(grid.maxTiles) + bitsFor(grid.maxPolygons) > kTileAndPolygonBits) {
    return fmt::format("room for {} tiles of {} polygons", grid.maxTiles, grid.maxPolygons);
  }
  return {};
}

std::string checkNavTile(std::span<const std::uint8_t> bytes, const NavGridShape& grid) {
  if (bytes.size() < sizeof(dtMeshHeader)) return "shorter than its header";
  dtMeshHeader h;
  std::memcpy(&h, bytes.data(), sizeof(h));
  if (std::string problem = checkHeader(h, grid); !problem.empty()) return problem;
  const TileArrays tile(bytes, h);
  // The library finds its arrays at offsets worked out from the counts.
  if (tile.size() != bytes.size()) {
    return fmt::format("{} bytes where its counts call for {}", bytes.size(), tile.size());
  }
  for (int i = 0; i < h.vertCount; ++i) {
    float v[3];
    tile.vert(std::size_t(i), v);
    if (!allNear(v, 3)) return fmt::format("vertex {} out of the world", i);
  }
  for (auto check : {checkPolygons, checkDetail, checkTree, checkOffMesh}) {
    if (std::string problem = check(h, tile); !problem.empty()) return problem;
  }
  return {};
}

}  // namespace engine
