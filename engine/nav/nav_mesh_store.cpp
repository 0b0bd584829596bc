/*
 * Keeps navigation mesh data in files named by a key of the input, and reads it back only after
 * checking it. encode lays out a mark, the format, the key, the grid and the tiles, and ends with
 * a checksum over all of that. decode goes through the same order and stops at the first thing
 * that does not fit, with the reason in `why`. Both sides must change together, along with
 * kFormat, or older files would be misread.
 */
#include "nav/detail/nav_mesh_store.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <span>
#include <string_view>
#include <tuple>

#include <fmt/format.h>
#include <recastnavigation/DetourNavMesh.h>

#include "nav/detail/nav_mesh_key.h"
#include "nav/detail/nav_tile_check.h"
#include "prefs/data_folder.h"
#include "prefs/safe_file.h"

namespace engine {

namespace {

// The file's first bytes, and the layout revision after them.
constexpr char kMark[8] = {'S', 'H', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormat = 1;
// No level's mesh comes near this; a longer file is not read.
constexpr std::size_t kLongestFile = std::size_t(256) << 20;
// Every stored mesh's file name starts so.
constexpr std::string_view kFilePrefix = "navmesh-";

class Writer {
 public:
  // Copies the value's bytes as they lie in memory, so numbers are stored in the machine's byte
  // order and with no padding between fields.
  template <class T>
  void put(const T& value) {
    const auto* at = reinterpret_cast<const char*>(&value);
    bytes.append(at, sizeof(T));
  }
  std::string bytes;
};

// Reads values off the front of the file's bytes; every read checks that they are there.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  template <class T>
  bool get(T& value) {
    // The position moves only after this check, so it never passes the end and left() cannot wrap
    // below zero. A failed read leaves both the value and the position as they were.
    if (left() < sizeof(T)) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  bool take(std::vector<std::uint8_t>& out, std::size_t count) {
    // Checked before anything is allocated, so a huge count in a file costs no memory.
    if (left() < count) return false;
    out.assign(bytes_.begin() + std::ptrdiff_t(at_), bytes_.begin() + std::ptrdiff_t(at_ + count));
    at_ += count;
    return true;
  }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::span<const std::uint8_t> asBytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The grid a decoded mesh's tiles sit on.
NavGridShape gridOf(const NavMeshData& data) {
  NavGridShape grid;
  std::copy(std::begin(data.origin), std::end(data.origin), grid.origin);
  grid.tileWidth = data.tileWidth;
  grid.maxTiles = data.maxTiles;
  grid.maxPolygons = data.maxPolygons;
  return grid;
}

// What is wrong with a decoded mesh's grid and tiles as a whole, empty when nothing is: each
// tile must hold together, sit at its own place of the grid and be counted as it says.
std::string checkMesh(const NavMeshData& data) {
  const NavGridShape grid = gridOf(data);
  if (std::string problem = checkNavGrid(grid); !problem.empty()) return "a grid with " + problem;
  std::set<int> indices;
  std::set<std::tuple<int, int, int>> places;
  for (const NavMeshData::Tile& tile : data.tiles) {
    // Gaps between numbers are fine, since empty tiles are not stored; insert reports false for a
    // number seen before.
    if (tile.index < 0 || tile.index >= data.maxTiles || !indices.insert(tile.index).second) {
      return fmt::format("a tile numbered {} twice or off the grid", tile.index);
    }
    std::string problem = checkNavTile(tile.bytes, grid);
    dtMeshHeader h{};
    // The header is read only from bytes that passed checkNavTile. It is copied out because a byte
    // array need not be aligned for the struct.
    if (problem.empty()) {
      std::memcpy(&h, tile.bytes.data(), sizeof(h));
      if (h.polyCount != tile.polygons) problem = "a polygon count unlike its record";
      // Different numbers do not prove different places, so the position and layer inside each
      // header are compared as well.
      if (!places.insert({h.x, h.y, h.layer}).second) problem = "the place of another tile";
    }
    if (!problem.empty()) return fmt::format("tile {} has {}", tile.index, problem);
  }
  return {};
}

}  // namespace

std::filesystem::path NavMeshStore::pathOf(std::uint64_t key) const {
  // The key is padded to 16 hexadecimal digits: 0x2a gives navmesh-000000000000002a.bin.
  return folder_ / fmt::format("{}{:016x}.bin", kFilePrefix, key);
}

void NavMeshStore::removeLeftovers() const {
  std::error_code ec;
  // With an error code given, a folder that is missing or cannot be opened yields no entries
  // instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    // The names writeFileAtomically gives its temporary files, for any mesh.
    if (name.starts_with(kFilePrefix) && name.find(atomicTempPrefix(".bin")) != std::string::npos) {
      std::filesystem::remove(entry.path(), ec);
    }
  }
}

std::string NavMeshStore::encode(std::uint64_t key, const NavMeshData& data) {
  Writer out;
  // 64 bytes cover the fixed fields and the checksum, and 12 are the three 4-byte numbers in front
  // of each tile's bytes.
  out.bytes.reserve(64 + data.byteSize() + data.tiles.size() * 12);
  out.bytes.append(kMark, sizeof(kMark));
  out.put(kFormat);
  out.put(key);
  for (float value : data.origin) out.put(value);
  out.put(data.tileWidth);
  out.put(std::int32_t(data.maxTiles));
  out.put(std::int32_t(data.maxPolygons));
  out.put(std::uint32_t(data.tiles.size()));
  for (const NavMeshData::Tile& tile : data.tiles) {
    out.put(std::int32_t(tile.index));
    out.put(std::int32_t(tile.polygons));
    out.put(std::uint32_t(tile.bytes.size()));
    out.bytes.append(reinterpret_cast<const char*>(tile.bytes.data()), tile.bytes.size());
  }
  // Must come last: it covers every byte before it, and decode takes the final 8 bytes as the
  // checksum.
  out.put(hashBytes(asBytes(out.bytes)));
  return std::move(out.bytes);
}

std::optional<NavMeshData> NavMeshStore::decode(std::uint64_t key, const std::string& bytes,
                                                std::string& why) {
  constexpr std::size_t kChecksumSize = sizeof(std::uint64_t);
  // The shortest file let through has 16 bytes, mark and checksum, so the subtractions below
  // cannot wrap.
  if (bytes.size() < sizeof(kMark) + kChecksumSize ||
      std::memcmp(bytes.data(), kMark, sizeof(kMark)) != 0) {
    why = "not a stored navigation mesh";
    return std::nullopt;
  }
  const std::span<const std::uint8_t> all = asBytes(bytes);
  std::uint64_t checksum = 0;
  std::memcpy(&checksum, all.data() + all.size() - kChecksumSize, kChecksumSize);
  if (hashBytes(all.first(all.size() - kChecksumSize)) != checksum) {
    why = "damaged or cut short (checksum mismatch)";
    return std::nullopt;
  }
  // Leaves out the mark in front and the checksum behind: of a 100-byte file the reader sees 84
  // bytes.
  Reader in(all.subspan(sizeof(kMark), all.size() - sizeof(kMark) - kChecksumSize));
  std::uint32_t format = 0;
  std::uint64_t storedKey = 0;
  // The format comes before all other fields because the meaning of what follows depends on it.
  if (!in.get(format) || format != kFormat) {
    why = fmt::format("written in another format ({})", format);
    return std::nullopt;
  }
  // The key is compared although it is in the file name too, so a file that was renamed or copied
  // is not taken for another level's mesh.
  if (!in.get(storedKey) || storedKey != key) {
    why = "stale (written for other geometry or settings)";
    return std::nullopt;
  }
  NavMeshData data;
  std::int32_t maxTiles = 0;
  std::int32_t maxPolygons = 0;
  std::uint32_t tileCount = 0;
  bool ok = in.get(data.origin[0]) && in.get(data.origin[1]) && in.get(data.origin[2]) &&
            in.get(data.tileWidth) && in.get(maxTiles) && in.get(maxPolygons) && in.get(tileCount);
  // maxTiles is tested as positive first, which makes its cast to unsigned harmless. Fewer tiles
  // than maxTiles is normal.
  ok = ok && maxTiles > 0 && tileCount > 0 && tileCount <= std::uint32_t(maxTiles);
  data.maxTiles = maxTiles;
  data.maxPolygons = maxPolygons;
  // `ok` ends the loop at the first short read, so a tile count larger than the contents stops
  // where the bytes run out.
  for (std::uint32_t i = 0; ok && i < tileCount; ++i) {
    NavMeshData::Tile& tile = data.tiles.emplace_back();
    std::int32_t index = 0;
    std::int32_t polygons = 0;
    std::uint32_t size = 0;
    ok = in.get(index) && in.get(polygons) && in.get(size) && in.take(tile.bytes, size);
    tile.index = index;
    tile.polygons = polygons;
  }
  // Bytes left over after the last tile are refused just like missing ones.
  if (!ok || in.left() != 0) {
    why = "its contents do not hold together";
    return std::nullopt;
  }
  // The file's own checksum proves only that it is whole, not who wrote it: everything the
  // navigation library will trust is checked before it gets it.
  if (std::string problem = checkMesh(data); !problem.empty()) {
    why = "unusable: " + problem;
    return std::nullopt;
  }
  return data;
}

// `data` is assigned only when Mesh is returned. A missing file counts as Nothing, while one that
// is there but cannot be read or decoded is Unusable, with the reason in `why`.
NavMeshStore::Found NavMeshStore::read(std::uint64_t key, NavMeshData& data,
                                       std::string& why) const {
  std::string bytes;
  switch (readWholeFile(pathOf(key), bytes, why, kLongestFile)) {
    case ReadResult::Read:
      break;
    case ReadResult::Missing:
      return Found::Nothing;
    case ReadResult::TooLarge:
      why = "larger than any mesh";
      return Found::Unusable;
    case ReadResult::Failed:
      return Found::Unusable;
  }
  std::optional<NavMeshData> decoded = decode(key, bytes, why);
  if (!decoded) return Found::Unusable;
  data = std::move(*decoded);
  return Found::Mesh;
}

bool NavMeshStore::write(std::uint64_t key, const NavMeshData& data, std::string& error) const {
  // The folder has to be ready before the file is written; when it is not, the mesh is not encoded
  // at all.
  if (!prepareCacheFolder(folder_, error)) return false;
  return writeFileAtomically(pathOf(key), encode(key, data), error);
}

}  // namespace engine
