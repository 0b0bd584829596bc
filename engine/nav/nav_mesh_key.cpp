#include "nav/detail/nav_mesh_key.h"

#include <cstring>

namespace engine {

namespace {

// Bumped whenever the build itself changes what it makes of the same input.
constexpr std::uint64_t kBuildRevision = 1;

// A word-at-a-time hash: mixes eight bytes per step, so the millions of bytes of a large
// terrain hash in well under a millisecond.
class Hasher {
 public:
  void add(std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes.data() + i, 8);
      mix(word);
    }
    std::uint64_t tail = 0;
    if (i < bytes.size()) std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
    mix(tail ^ (std::uint64_t(bytes.size()) << 56));
  }
  template <class T>
  void addAll(const std::vector<T>& values) {
    add({reinterpret_cast<const std::uint8_t*>(values.data()), values.size() * sizeof(T)});
  }
  template <class T>
  void addValue(const T& value) {
    add({reinterpret_cast<const std::uint8_t*>(&value), sizeof(T)});
  }
  std::uint64_t value() const {
    // A final avalanche so that nearby inputs give far-apart keys.
    std::uint64_t h = state_;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
  }

 private:
  void mix(std::uint64_t word) {
    word *= 0x9e3779b97f4a7c15ULL;
    word ^= word >> 29;
    state_ = (state_ ^ word) * 0x100000001b3ULL + 0x632be59bd9b4e019ULL;
    state_ ^= state_ >> 31;
  }

  std::uint64_t state_ = 0xcbf29ce484222325ULL;
};

}  // namespace

std::uint64_t navMeshKey(const NavGeometry& geometry, const NavBuildSettings& settings) {
  Hasher hasher;
  hasher.addValue(kBuildRevision);
  const NavBuildSettings& s = settings;
  for (float value :
       {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope,
        s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError}) {
    hasher.addValue(value);
  }
  for (int value : {s.regionMinSize, s.regionMergeSize, s.tileSizeCells}) hasher.addValue(value);
  hasher.addAll(geometry.vertices());
  hasher.addAll(geometry.indices());
  hasher.addAll(geometry.kinds());
  hasher.addAll(geometry.obstacleOf());
  return hasher.value();
}

std::uint64_t hashBytes(std::span<const std::uint8_t> bytes) {
  Hasher hasher;
  hasher.add(bytes);
  return hasher.value();
}

}  // namespace engine
