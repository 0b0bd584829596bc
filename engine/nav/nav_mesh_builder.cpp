/*
 * Turns level geometry into a Detour mesh in two steps that can be used apart. buildData marks the
 * walkable triangles, cuts the level into a grid of tiles, builds those on several threads and
 * packs the results into plain data; assemble copies that data into a live mesh with its query and
 * filter. build runs one after the other. Problems are gathered as text joined by semicolons, and
 * a mesh or data can come back together with such text when just some tiles were left out.
 */
#include "nav/detail/nav_mesh_builder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <recastnavigation/Recast.h>

#include "core/statics.h"

#include "nav/detail/nav_mesh_impl.h"
#include "nav/detail/nav_tile_builder.h"
#include "nav/detail/nav_triangle_grid.h"

namespace engine {

namespace {

// Polygon ids are 32 bits: the tile and polygon parts share 22 of them and the rest tell
// a reused tile slot from its earlier occupant.
constexpr int kTileAndPolygonBits = 22;
// A tile may need this many polygons at least, or the level has too many tiles.
constexpr int kMinPolygonBits = 10;
// Search nodes of the mesh's own queries (the library's limit).
constexpr int kQueryNodes = 65535;

// Counts over all builders in the process; atomic because worker threads raise it at the same
// time.
std::atomic<std::uint64_t> builtTiles{0};
const StaticReset reset{[] { builtTiles = 0; }};

// The fewest bits that can number `count` things: 1 needs 0 bits, 5 needs 3 and 8 also needs 3.
int bitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

}  // namespace

NavMeshBuilder::NavMeshBuilder(NavBuildSettings settings) : settings_(settings) {}

bool NavMeshBuilder::settingsUsable() {
  const NavBuildSettings& s = settings_;
  // The comparisons are written as negations so that a NaN, which fails every comparison, is
  // refused too.
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) ||
      !(s.agentRadius >= 0.0f) || !(s.agentMaxClimb >= 0.0f) || !(s.agentMaxSlope >= 0.0f) ||
      !(s.agentMaxSlope < 90.0f) || s.tileSizeCells < 8) {
    error_ =
        "navigation build settings are unusable (cell sizes and agent height must be "
        "positive, the slope below 90 degrees, tiles at least 8 cells)";
    return false;
  }
  return true;
}

std::unique_ptr<NavMesh> NavMeshBuilder::build(const NavGeometry& geometry) {
  std::optional<NavMeshData> data = buildData(geometry);
  if (!data) return nullptr;
  std::string problems;
  std::unique_ptr<NavMesh> mesh = assemble(*data, settings_, problems);
  // error_ may already name tiles that buildData left out, so the problems of assembly are added
  // to it and do not replace it.
  if (!problems.empty()) error_ += (error_.empty() ? "" : "; ") + problems;
  return mesh;
}

std::optional<NavMeshData> NavMeshBuilder::buildData(const NavGeometry& geometry,
                                                     const std::atomic<bool>* cancel) {
  error_.clear();
  if (!settingsUsable()) return std::nullopt;
  if (!geometry.hasGround()) {
    error_ = "no walkable ground to build a navigation mesh on";
    return std::nullopt;
  }

  // Ground takes its area from its slope; obstacles are never walkable. The array starts
  // at zero because the slope pass only ever raises areas to walkable.
  const int triangleCount = geometry.triangleCount();
  std::vector<std::uint8_t> areas(std::size_t(triangleCount), RC_NULL_AREA);
  rcContext quiet(false);
  rcMarkWalkableTriangles(&quiet, settings_.agentMaxSlope, geometry.vertices().data(),
                          geometry.vertexCount(), geometry.indices().data(), triangleCount,
                          areas.data());
  // Has to follow the slope pass, which would otherwise mark the flat tops of obstacles as
  // walkable.
  for (int t = 0; t < triangleCount; ++t) {
    if (geometry.kinds()[std::size_t(t)] == NavGeometry::Kind::Obstacle) {
      areas[std::size_t(t)] = RC_NULL_AREA;
    }
  }

  const glm::vec3 origin = geometry.boundsMin();
  const glm::vec3 far = geometry.boundsMax();
  const float tileWorld = float(settings_.tileSizeCells) * settings_.cellSize;
  // Rounded up so that a last, partly filled tile is kept: 100 units of level in tiles of 32 give
  // 4 tiles. At least one tile remains when the bounds have no width.
  const int tilesX = std::max(1, int(std::ceil((far.x - origin.x) / tileWorld)));
  const int tilesZ = std::max(1, int(std::ceil((far.z - origin.z) / tileWorld)));
  const int tileCount = tilesX * tilesZ;
  const int tileBits = bitsFor(tileCount);
  // With 100 tiles, 7 bits go to the tile and 15 remain, allowing 32768 polygons in each. 4096
  // tiles take 12 bits and leave 10, the least accepted; one tile more is refused.
  const int polygonBits = kTileAndPolygonBits - tileBits;
  if (polygonBits < kMinPolygonBits) {
    error_ = fmt::format(
        "level too large for the navigation mesh: {} tiles of {:.1f} units; use bigger tiles",
        tileCount, tileWorld);
    return std::nullopt;
  }

  const NavTriangleGrid grid(geometry, {origin.x, origin.z}, tileWorld, tilesX, tilesZ);
  std::vector<NavTileData> tiles(static_cast<std::size_t>(tileCount));
  // Workers claim tile numbers from this counter, so each slot of `tiles` has a single writer and
  // needs no lock. A slow tile holds up just its own worker while the others go on claiming.
  std::atomic<int> next{0};
  std::vector<std::string> workerErrors(std::size_t(std::max(settings_.buildThreads, 1)));
  auto work = [&](std::size_t worker) {
    // An exception that left a thread's function would end the program, so its text is kept in the
    // worker's own slot and reported after the join.
    try {
      NavTileBuilder builder(geometry, areas, grid, settings_, origin, far);
      for (int i = next++; i < tileCount; i = next++) {
        // Cancelling is noticed between tiles; a tile already begun is finished first.
        if (cancel && cancel->load(std::memory_order_relaxed)) return;
        tiles[std::size_t(i)] = builder.build(i % tilesX, i / tilesX);
        ++builtTiles;
      }
    } catch (const std::exception& e) {
      workerErrors[worker] = e.what();
    }
  };
  // Never more threads than tiles. The result is also no larger than workerErrors, so each worker
  // number has a slot there.
  const int threadCount = std::clamp(settings_.buildThreads, 1, tileCount);
  std::vector<std::thread> threads;
  for (int t = 1; t < threadCount; ++t) threads.emplace_back(work, std::size_t(t));
  // The calling thread is worker 0, so with a thread count of 1 everything runs here and no thread
  // is started.
  work(0);
  // The workers use this function's locals by reference, so they must all have ended before any
  // return below.
  for (std::thread& thread : threads) thread.join();
  if (cancel && cancel->load()) {
    error_ = "navigation mesh build cancelled";
    return std::nullopt;
  }

  NavMeshData data;
  data.origin[0] = origin.x;
  data.origin[1] = origin.y;
  data.origin[2] = origin.z;
  data.tileWidth = tileWorld;
  data.maxTiles = tileCount;
  data.maxPolygons = 1 << polygonBits;

  std::vector<std::string> problems;
  for (const std::string& e : workerErrors) {
    if (!e.empty()) problems.push_back("build thread stopped: " + e);
  }
  // Row order, never completion order: the polygon ids depend on it.
  for (int i = 0; i < tileCount; ++i) {
    NavTileData& tile = tiles[std::size_t(i)];
    if (!tile.error.empty()) problems.push_back(tile.error);
    if (tile.empty()) continue;
    // A polygon number beyond the bits reserved for it could not be told apart in an id, so the
    // whole tile is left out and the rest of the level is kept.
    if (tile.polygons() > data.maxPolygons) {
      problems.push_back(fmt::format("tile ({}, {}): {} polygons, more than ids allow", i % tilesX,
                                     i / tilesX, tile.polygons()));
      continue;
    }
    NavMeshData::Tile& kept = data.tiles.emplace_back();
    // The number counts along rows: with 4 tiles in x, index 6 is tile (2, 1). Empty tiles are
    // skipped, so the numbers in the data can have gaps.
    kept.index = i;
    kept.polygons = tile.polygons();
    kept.bytes.assign(tile.bytes(), tile.bytes() + tile.size());
  }
  for (std::size_t i = 0; i < problems.size(); ++i) {
    error_ += (i ? "; " : "") + problems[i];
  }
  if (data.tiles.empty()) {
    if (error_.empty()) error_ = "nothing in the level is walkable for the navigation agent";
    return std::nullopt;
  }
  return data;
}

std::unique_ptr<NavMesh> NavMeshBuilder::assemble(const NavMeshData& data,
                                                  const NavBuildSettings& settings,
                                                  std::string& error) {
  auto impl = std::make_unique<NavMesh::Impl>();
  impl->mesh = dtAllocNavMesh();
  impl->query = dtAllocNavMeshQuery();
  dtNavMeshParams params{};
  params.orig[0] = data.origin[0];
  params.orig[1] = data.origin[1];
  params.orig[2] = data.origin[2];
  params.tileWidth = data.tileWidth;
  params.tileHeight = data.tileWidth;
  params.maxTiles = data.maxTiles;
  params.maxPolys = data.maxPolygons;
  if (!impl->mesh || !impl->query || dtStatusFailed(impl->mesh->init(&params))) {
    error = "navigation mesh could not be set up (out of memory)";
    return nullptr;
  }
  std::vector<std::string> problems;
  for (const NavMeshData::Tile& tile : data.tiles) {
    // The mesh keeps and frees its own copy, so the data can make meshes again.
    const int size = int(tile.bytes.size());
    // Allocated with Detour's own allocator because DT_TILE_FREE_DATA makes the mesh release the
    // bytes with dtFree.
    auto* bytes = static_cast<unsigned char*>(dtAlloc(std::size_t(size), DT_ALLOC_PERM));
    if (!bytes) {
      error = "navigation mesh could not be set up (out of memory)";
      return nullptr;
    }
    std::copy(tile.bytes.begin(), tile.bytes.end(), bytes);
    if (dtStatusFailed(impl->mesh->addTile(bytes, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      // The mesh takes over the bytes only when adding succeeds, so after a failure they are still
      // ours to free.
      dtFree(bytes);
      problems.push_back(fmt::format("tile {}: could not be added", tile.index));
      continue;
    }
    impl->polygons += tile.polygons;
    ++impl->tiles;
  }
  error.clear();
  for (std::size_t i = 0; i < problems.size(); ++i) {
    error += (i ? "; " : "") + problems[i];
  }
  if (impl->tiles == 0) {
    if (error.empty()) error = "nothing in the level is walkable for the navigation agent";
    return nullptr;
  }
  // The query keeps a pointer to the mesh, so both live in the same Impl.
  if (dtStatusFailed(impl->query->init(impl->mesh, kQueryNodes))) {
    error = "navigation mesh query could not be set up (out of memory)";
    return nullptr;
  }
  // Detour's filter passes a polygon that has at least one included flag and no excluded one, so
  // one whose flags are all zero is still not walked on.
  impl->filter.setIncludeFlags(0xffff);
  impl->filter.setExcludeFlags(0);
  return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl), settings));
}

std::uint64_t NavMeshBuilder::tilesBuilt() {
  return builtTiles.load();
}

}  // namespace engine
