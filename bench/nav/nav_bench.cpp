/*
 * Times four navigation costs on one generated level: building its mesh from geometry, assembling
 * a mesh from finished tiles, moving a crowd and finding single paths. The level comes from fixed
 * formulas and a fixed seed, so runs can be compared. The two building benchmarks prepare their
 * input before the timed loop, while the crowd and path benchmarks share one mesh made on first
 * use.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nav/detail/nav_crowd.h"
#include "nav/detail/nav_mesh_builder.h"

namespace {

using engine::NavAgentParams;
using engine::NavCrowd;
using engine::NavGeometry;
using engine::NavMesh;
using engine::NavMeshBuilder;

// A repeatable stream of numbers in [0, 1).
class Dice {
 public:
  float next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    // The shift keeps the top 24 bits, which a float holds exactly, so the largest result is
    // 16777215 / 16777216, still below 1.
    return float(state_ >> 40) / float(1ull << 24);
  }
  float between(float lo, float hi) { return lo + (hi - lo) * next(); }

 private:
  std::uint64_t state_ = 12345;
};

// A hunting ground of 400 x 400 units around the origin: rolling terrain sampled every
// unit (320k triangles) and 60 boxes the size of rocks, huts and walls.
NavGeometry level() {
  constexpr int kSamples = 401;
  std::vector<float> heights(std::size_t(kSamples) * kSamples);
  for (int row = 0; row < kSamples; ++row) {
    for (int column = 0; column < kSamples; ++column) {
      const float x = float(column), z = float(row);
      heights[std::size_t(row) * kSamples + column] =
          3.0f * std::sin(x * 0.031f) * std::cos(z * 0.027f) +
          0.8f * std::sin(x * 0.11f + z * 0.07f);
    }
  }
  NavGeometry geometry;
  // 401 samples one unit apart span 400 units, from -200 to 200. Heights lie row by row, so row 1
  // starts at index 401.
  geometry.addGroundGrid({-200, 0, -200}, kSamples, kSamples, {1, 1}, heights);
  Dice dice;
  for (int i = 0; i < 60; ++i) {
    const glm::vec3 half(dice.between(1, 6), dice.between(1, 4), dice.between(1, 6));
    const glm::vec3 at(dice.between(-190, 190), 0, dice.between(-190, 190));
    const glm::quat turn = glm::angleAxis(dice.between(0, 3.14f), glm::vec3(0, 1, 0));
    geometry.addObstacleBox(at, half, turn);
  }
  return geometry;
}

const NavMesh& sharedMesh() {
  // Built once and kept, because the library may call a benchmark several times while it settles
  // the iteration count.
  static const std::unique_ptr<NavMesh> mesh = NavMeshBuilder().build(level());
  return *mesh;
}

void BuildLevel(benchmark::State& state) {
  const NavGeometry geometry = level();
  for (auto _ : state) {
    auto mesh = NavMeshBuilder().build(geometry);
    benchmark::DoNotOptimize(mesh);
    // Set inside the loop because the mesh dies with each iteration; freeing it is timed too.
    state.counters["tiles"] = double(mesh->tileCount());
    state.counters["polygons"] = double(mesh->polygonCount());
  }
}
BENCHMARK(BuildLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

// Making the level's mesh from built tiles, as a cached mesh is taken up inside a frame.
void AssembleLevelFromTiles(benchmark::State& state) {
  NavMeshBuilder builder;
  const std::optional<engine::NavMeshData> data = builder.buildData(level());
  if (!data) {
    state.SkipWithError(builder.error().c_str());
    return;
  }
  for (auto _ : state) {
    std::string error;
    // The tiles go in with the settings they were built with, and the same data serves every
    // iteration.
    auto mesh = NavMeshBuilder::assemble(*data, builder.settings(), error);
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["kilobytes"] = double(data->byteSize()) / 1024.0;
}
BENCHMARK(AssembleLevelFromTiles)->Unit(benchmark::kMillisecond);

// One crowd update at 30 frames a second with every agent walking across the level.
void CrowdUpdate(benchmark::State& state) {
  const NavMesh& mesh = sharedMesh();
  NavCrowd crowd(mesh);
  Dice dice;
  const int agents = int(state.range(0));
  for (int i = 0; i < agents; ++i) {
    const glm::vec3 from(dice.between(-150, -50), 0, dice.between(-150, 150));
    const int id = crowd.add(from, NavAgentParams{});
    if (id < 0) continue;
    // Starts and goals are at least 100 units apart in x, from -50 to 50 at the nearest.
    crowd.setDestination(id, {dice.between(50, 150), 0, dice.between(-150, 150)});
  }
  // Let the path searches finish before timing the walking.
  for (int i = 0; i < 60; ++i) crowd.update(1.0f / 30.0f);
  for (auto _ : state) crowd.update(1.0f / 30.0f);
  state.counters["agents"] = double(crowd.agentCount());
}
// The fixed count keeps the walk short: 300 updates are 10 simulated seconds, after 2 of warm-up.
// Left to the library, the count could grow until agents had arrived and the updates measured a
// standing crowd.
BENCHMARK(CrowdUpdate)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(300);

void FindPathAcrossTheLevel(benchmark::State& state) {
  const NavMesh& mesh = sharedMesh();
  Dice dice;
  for (auto _ : state) {
    // Drawing the end points is timed along with the search.
    const glm::vec3 from(dice.between(-180, 180), 0, dice.between(-180, 180));
    const glm::vec3 to(dice.between(-180, 180), 0, dice.between(-180, 180));
    benchmark::DoNotOptimize(mesh.findPath(from, to));
  }
}
BENCHMARK(FindPathAcrossTheLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
