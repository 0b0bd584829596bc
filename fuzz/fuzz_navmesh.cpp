#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <recastnavigation/DetourNavMesh.h>
#include <glm/glm.hpp>

#include "nav/detail/nav_mesh.h"
#include "nav/detail/nav_mesh_builder.h"
#include "nav/detail/nav_mesh_key.h"
#include "nav/detail/nav_mesh_store.h"

namespace {

// Where the stored key sits in a file: after the 8-byte mark and the 4-byte format number.
constexpr std::size_t kKeyAt = 12;
constexpr std::size_t kChecksumSize = sizeof(std::uint64_t);

}  // namespace

// Any bytes as a navigation mesh cache file, sealed with the checksum it needs (the checksum
// holds no secret: anyone who read the game can write one) and read for the key it names.
// What the reader accepts must go into the navigation library and be searched without a
// fault, and must write back to the same bytes. The seeds are tiles of the game's own levels,
// each stored as a mesh of its own.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kKeyAt + sizeof(std::uint64_t) + kChecksumSize) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::uint64_t key = 0;
  std::memcpy(&key, bytes.data() + kKeyAt, sizeof(key));
  const auto body =
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() - kChecksumSize);
  const std::uint64_t checksum = engine::hashBytes(body);
  std::memcpy(bytes.data() + body.size(), &checksum, kChecksumSize);

  std::string why;
  const std::optional<engine::NavMeshData> read = engine::NavMeshStore::decode(key, bytes, why);
  if (!read) return 0;
  if (engine::NavMeshStore::encode(key, *read) != bytes) __builtin_trap();

  std::string problems;
  const std::unique_ptr<engine::NavMesh> mesh =
      engine::NavMeshBuilder::assemble(*read, engine::NavBuildSettings{}, problems);
  if (!mesh) return 0;
  // Searches from the middle of the first tile to the middle of the last one.
  const auto middleOf = [](const engine::NavMeshData::Tile& tile) {
    dtMeshHeader header;
    std::memcpy(&header, tile.bytes.data(), sizeof(header));
    return (glm::vec3(header.bmin[0], header.bmin[1], header.bmin[2]) +
            glm::vec3(header.bmax[0], header.bmax[1], header.bmax[2])) *
           0.5f;
  };
  const glm::vec3 from = middleOf(read->tiles.front());
  const glm::vec3 to = middleOf(read->tiles.back());
  const float width = read->tileWidth;
  const glm::vec3 reach(width, 1000.0f, width);
  (void)mesh->nearestPoint(from, reach);
  (void)mesh->nearestPoint(to, reach);
  (void)mesh->findPath(from, to);
  return 0;
}
