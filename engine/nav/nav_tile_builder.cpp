/*
 * Builds the navigation data of one tile with Recast and Detour. Ground triangles are voxelised
 * first, obstacles are added as solid unwalkable columns, and the surface left over is eroded,
 * split into regions, outlined and turned into polygons that Detour packs into bytes. A tile with
 * nothing to walk comes back empty and without an error, while a failed step comes back with a
 * text naming the tile and the step. build() reuses member buffers from tile to tile, so one
 * builder must not run two builds at once.
 */
#include "nav/detail/nav_tile_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

namespace engine {

namespace {

// Keeps the first error the voxel library reports, to say why a tile failed.
class ErrorCatcher final : public rcContext {
 public:
  // Logging must be on, or the base class would not call doLog() at all.
  ErrorCatcher() : rcContext(true) { enableTimer(false); }
  std::string first;

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category == RC_LOG_ERROR && first.empty()) first.assign(message, std::size_t(length));
  }
};

// Recast allocates these objects with its own allocator, so each needs its matching free function
// instead of delete. The owners below release them on every early return.
struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Every polygon the filter may walk carries this flag: a polygon with no flags is never
// found by the default query filter.
constexpr unsigned short kWalkableFlag = 1;

// Blocks the columns that the obstacles among `obstacleTris` (sorted by obstacle) stand in,
// as solid from bottom to top. `tris` is scratch space.
bool blockObstacles(rcContext& ctx, rcHeightfield& solid, const NavGeometry& geometry,
                    const std::vector<int>& obstacleTris, std::vector<int>& tris) {
  const std::vector<int>& indices = geometry.indices();
  const std::vector<int>& obstacleOf = geometry.obstacleOf();
  // Sized for all triangles together, so it is long enough for whichever obstacle's group is
  // rasterised.
  const std::vector<std::uint8_t> nullAreas(obstacleTris.size(), RC_NULL_AREA);
  for (std::size_t first = 0; first < obstacleTris.size();) {
    std::size_t last = first;
    const int obstacle = obstacleOf[std::size_t(obstacleTris[first])];
    tris.clear();
    // Takes the run of triangles with the same obstacle number: numbers 0, 0, 2 give the groups
    // [0, 2) and [2, 3). Each obstacle gets its own shell, so a gap between two obstacles in one
    // column is not filled.
    while (last < obstacleTris.size() && obstacleOf[std::size_t(obstacleTris[last])] == obstacle) {
      for (int corner = 0; corner < 3; ++corner) {
        tris.push_back(indices[std::size_t(3 * obstacleTris[last] + corner)]);
      }
      ++last;
    }
    // Rasterising gives only the shape's surface; fill each column it covers from its
    // lowest to its highest point, so that nothing can stand inside it.
    std::unique_ptr<rcHeightfield, HeightfieldFree> shell(rcAllocHeightfield());
    // The shell copies the solid field's size, bounds and cell sizes, so that x, z and the span
    // heights mean the same in both.
    if (!shell ||
        !rcCreateHeightfield(&ctx, *shell, solid.width, solid.height, solid.bmin, solid.bmax,
                             solid.cs, solid.ch) ||
        !rcRasterizeTriangles(&ctx, geometry.vertices().data(), geometry.vertexCount(), tris.data(),
                              nullAreas.data(), int(last - first), *shell, 0)) {
      return false;
    }
    for (int z = 0; z < shell->height; ++z) {
      for (int x = 0; x < shell->width; ++x) {
        const rcSpan* span = shell->spans[x + z * shell->width];
        if (!span) continue;
        // Spans 2 to 3 and 10 to 11, the floor and lid of a hollow box, become one block from 2 to
        // 11. The space under an arch that is a single obstacle is closed the same way.
        unsigned int low = span->smin, high = span->smax;
        for (; span; span = span->next) {
          low = std::min(low, static_cast<unsigned int>(span->smin));
          high = std::max(high, static_cast<unsigned int>(span->smax));
        }
        // With a merge threshold of 0, a blocked span that ends above the ground span it overlaps
        // keeps the null area, so that ground is lost to walking.
        if (!rcAddSpan(&ctx, solid, x, z, static_cast<unsigned short>(low),
                       static_cast<unsigned short>(high), RC_NULL_AREA, 0)) {
          return false;
        }
      }
    }
    first = last;
  }
  return true;
}

}  // namespace

NavTileBuilder::NavTileBuilder(const NavGeometry& geometry, const std::vector<std::uint8_t>& areas,
                               const NavTriangleGrid& grid, const NavBuildSettings& settings,
                               glm::vec3 origin, glm::vec3 boundsMax)
    : geometry_(geometry),
      areas_(areas),
      grid_(grid),
      settings_(settings),
      origin_(origin),
      boundsMax_(boundsMax) {}

NavTileData NavTileBuilder::build(int tileX, int tileZ) {
  const NavBuildSettings& s = settings_;
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so that the voxels never promise more room
  // or reach than the agent has. With cells 0.5 high and 0.25 wide, a height of 1.75 gives 4, a
  // climb of 0.9 gives 1 and a radius of 0.6 gives 3.
  cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = int(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // Region sizes are side lengths in cells, while Recast wants areas: 8 becomes 64 cells.
  cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
  cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
  // Detour refuses polygons with more corners than this.
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSizeCells;
  // The border lets the erosion and the outlines see past the tile's edge, so that the
  // polygons of neighbouring tiles meet.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + 2 * cfg.borderSize;
  cfg.height = cfg.tileSize + 2 * cfg.borderSize;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

  const float tileWorld = float(cfg.tileSize) * cfg.cs;
  const float border = float(cfg.borderSize) * cfg.cs;
  // The tile's square widened by the border on each side. With 64 cells of 0.25, a border of 6
  // cells and an origin at 0, tile 2 spans 32 to 48 and its field 30.5 to 49.5, which is the 76
  // cells of cfg.width.
  cfg.bmin[0] = origin_.x + float(tileX) * tileWorld - border;
  cfg.bmin[1] = origin_.y;
  cfg.bmin[2] = origin_.z + float(tileZ) * tileWorld - border;
  cfg.bmax[0] = origin_.x + float(tileX + 1) * tileWorld + border;
  cfg.bmax[1] = boundsMax_.y + s.agentHeight;
  cfg.bmax[2] = origin_.z + float(tileZ + 1) * tileWorld + border;

  found_.clear();
  grid_.query({cfg.bmin[0], cfg.bmin[2]}, {cfg.bmax[0], cfg.bmax[2]}, found_, stamps_, ++stamp_);
  if (found_.empty()) return {};

  tris_.clear();
  tileAreas_.clear();
  obstacleTris_.clear();
  const std::vector<int>& indices = geometry_.indices();
  const std::vector<int>& obstacleOf = geometry_.obstacleOf();
  bool anyWalkable = false;
  for (int t : found_) {
    // A number of 0 or more names an obstacle; a negative one means ground. Obstacles are held
    // back so that they can be filled column by column.
    if (obstacleOf[std::size_t(t)] >= 0) {
      obstacleTris_.push_back(t);
      continue;
    }
    for (int corner = 0; corner < 3; ++corner)
      tris_.push_back(indices[std::size_t(3 * t + corner)]);
    // One area for every three indices in tris_; the rasteriser reads the two side by side.
    tileAreas_.push_back(areas_[std::size_t(t)]);
    anyWalkable = anyWalkable || areas_[std::size_t(t)] != RC_NULL_AREA;
  }
  // Obstacles only ever enter as unwalkable, so without walkable ground the voxel work would yield
  // nothing.
  if (!anyWalkable) return {};
  // One obstacle after another, each triangle in the order it was added.
  std::sort(obstacleTris_.begin(), obstacleTris_.end(), [&](int a, int b) {
    const int oa = obstacleOf[std::size_t(a)], ob = obstacleOf[std::size_t(b)];
    return oa != ob ? oa < ob : a < b;
  });

  ErrorCatcher ctx;
  auto failed = [&](const char* step) {
    NavTileData result;
    result.error = fmt::format("tile ({}, {}): {} failed{}{}", tileX, tileZ, step,
                               ctx.first.empty() ? "" : ": ", ctx.first);
    return result;
  };

  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    return failed("voxel field");
  }
  // Spans that merge with tops no more than walkableClimb apart take the higher area number, so
  // walkable wins over unwalkable there.
  if (!rcRasterizeTriangles(&ctx, geometry_.vertices().data(), geometry_.vertexCount(),
                            tris_.data(), tileAreas_.data(), int(tileAreas_.size()), *solid,
                            cfg.walkableClimb)) {
    return failed("rasterising");
  }
  // Passes tris_ as scratch space, which overwrites the ground's indices, so this has to come
  // after they are rasterised.
  if (!blockObstacles(ctx, *solid, geometry_, obstacleTris_, tris_)) {
    return failed("rasterising obstacles");
  }
  // This filter can make a blocked span walkable when it is a low step above a walkable one. The
  // next two only take walkable spans away, so they run after it and also judge what it added.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return failed("compact field");
  }
  solid.reset();
  // Pulls the walkable area back by the agent's radius, so that its centre may go right up to a
  // polygon's edge. The distance field measures from the edges left by this, and the regions are
  // grown from that field.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failed("erosion");
  if (!rcBuildDistanceField(&ctx, *chf)) return failed("distance field");
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return failed("regions");
  }

  std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return failed("outlines");
  }
  // Erosion or the minimum region size can leave nothing of a small patch, which is no failure.
  if (contours->nconts == 0) return {};

  std::unique_ptr<rcPolyMesh, PolyMeshFree> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
    return failed("polygons");
  }
  std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    return failed("height detail");
  }
  if (polys->npolys == 0) return {};
  // Polygons hold 16-bit vertex numbers, with 0xffff kept for an unused corner. Detour would
  // refuse the tile as well, but without saying why.
  if (polys->nverts >= 0xffff) return failed("polygons (too many vertices in one tile)");

  for (int i = 0; i < polys->npolys; ++i) {
    polys->flags[i] = polys->areas[i] == RC_NULL_AREA ? 0 : kWalkableFlag;
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in world units, unlike the voxel counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  params.tileX = tileX;
  // Detour calls the second grid axis y; here it runs along world z.
  params.tileY = tileZ;
  params.tileLayer = 0;
  // Recast has already taken the border off these bounds, so they are the tile's own square and
  // not cfg's wider one.
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* bytes = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &bytes, &size)) return failed("tile data");
  // Detour allocated the bytes; they are handed on to the result and not freed here.
  return NavTileData(bytes, size, polys->npolys);
}

}  // namespace engine
