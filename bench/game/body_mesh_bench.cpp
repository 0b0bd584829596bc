// The smooth body of one kind of animal made from its body plan, near and far meshes: what a
// level pays once for each kind it hunts.
#include <benchmark/benchmark.h>

#include "content/BodyMesh.h"
#include "content/BodyPlan.h"
#include "content/GameData.h"

namespace {

void BodyMeshBuild(benchmark::State& state) {
  const game::GameData& data = game::GameData::get();
  const game::AnimalKind& kind = data.animals[std::size_t(state.range(0))];
  const game::BodyPlan& plan = game::BodyPlan::of(kind);
  std::size_t triangles = 0;
  for (auto _ : state) {
    const auto nearMesh = game::BodyMesh::build(kind, plan, game::BodyMesh::kNearTriangles);
    const auto farMesh = game::BodyMesh::build(kind, plan, game::BodyMesh::kFarTriangles);
    triangles = nearMesh->triangleCount() + farMesh->triangleCount();
    benchmark::DoNotOptimize(triangles);
  }
  state.SetLabel(kind.id);
  state.counters["triangles"] = double(triangles);
}

}  // namespace

BENCHMARK(BodyMeshBuild)->DenseRange(0, 17)->Unit(benchmark::kMillisecond);
