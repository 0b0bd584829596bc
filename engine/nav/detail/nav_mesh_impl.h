#pragma once

// Inside the navigation module only: the library objects behind a NavMesh.

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "nav/detail/nav_mesh.h"

namespace engine {

// The navigation library's mesh and the query object that searches it, owned together.
struct NavMesh::Impl {
  Impl() = default;
  ~Impl() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  int polygons = 0;
  int tiles = 0;
};

}  // namespace engine
