#pragma once

// Private to engine/physics: a flat grid of the solid colliders for the small box searches a
// character move makes around itself.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/bounds.h"

namespace engine::physics_detail {

using glm::vec3;

// Where one collider sits in a NeighbourGrid; kept by the collider's own record.
struct GridPlace {
  int x0 = 0;
  int z0 = 0;
  int x1 = -1;
  int z1 = -1;
  bool in = false;
  bool wide = false;
  // Place in the grid's member list.
  std::uint32_t member = 0;
};

// Class representing the solid colliders filed by the ground cells (2 m squares, seen from
// above) their bounds cover. A search visits only the few cells around a walking capsule,
// and the records it reads for each cell lie side by side, where a tree search would hop
// through scattered nodes. Colliders wider than a few cells (the ground, long walls) are kept
// in a short list every search visits. Cells are hashed into a table that grows with the
// colliders, so the world needs no fixed extent.
//
// `Entry` has `Bounds aabb` (kept current by its owner, who calls update() after a change)
// and `GridPlace grid`. Each member's box is copied into a dense list, so a search tests
// the candidates of a cell without reading their owners' records.
// The member numbers filed under one hashed cell: the first few kept in place, so a search
// of a cell with few colliders reads one record of the table and nothing else. 32 bytes: two
// to a cache line, never split.
class alignas(32) GridBucket {
 public:
  std::uint32_t size() const { return count_; }
  std::uint32_t operator[](std::uint32_t i) const {
    return i < kInPlace ? first_[i] : (*more_)[i - kInPlace];
  }
  void push(std::uint32_t number) {
    if (count_ < kInPlace) {
      first_[count_] = number;
    } else {
      if (!more_) more_ = std::make_unique<std::vector<std::uint32_t>>();
      more_->push_back(number);
    }
    ++count_;
  }
  // Takes out one copy of `number`, which must be there.
  void erase(std::uint32_t number) {
    slot(find(number)) = (*this)[count_ - 1];
    --count_;
    if (count_ >= kInPlace) more_->pop_back();
  }
  // Changes one copy of `from`, which must be there.
  void replace(std::uint32_t from, std::uint32_t to) { slot(find(from)) = to; }

 private:
  static constexpr std::uint32_t kInPlace = 5;
  std::uint32_t find(std::uint32_t number) const {
    std::uint32_t i = 0;
    while ((*this)[i] != number) ++i;
    return i;
  }
  std::uint32_t& slot(std::uint32_t i) { return i < kInPlace ? first_[i] : (*more_)[i - kInPlace]; }

  std::uint32_t count_ = 0;
  std::uint32_t first_[kInPlace] = {};
  std::unique_ptr<std::vector<std::uint32_t>> more_;
};

template <class Entry>
class NeighbourGrid {
 public:
  static constexpr float kCell = 2.0f;
  // Colliders more than this many cells across either way go to the wide list.
  static constexpr int kWideCells = 8;
  // Searches over more cells than this are left to the caller's other index.
  static constexpr int kMostCells = 256;
  // Searches over at most this many cells ask memory for them ahead.
  static constexpr int kPrefetchCells = 9;

  void insert(Entry& entry) {
    if (entry.grid.in) return;
    entry.grid.in = true;
    entry.grid.member = std::uint32_t(members_.size());
    members_.push_back({entry.aabb.min(), 0, entry.aabb.max()});
    owners_.push_back(&entry);
    entry.grid = filed(entry);
    link(entry);
  }

  // Files the entry again after its bounds changed; nothing when it is not in the grid.
  void update(Entry& entry) {
    if (!entry.grid.in) return;
    Member& member = members_[entry.grid.member];
    member.lo = entry.aabb.min();
    member.hi = entry.aabb.max();
    const GridPlace next = filed(entry);
    const GridPlace& now = entry.grid;
    if (next.wide == now.wide && next.x0 == now.x0 && next.z0 == now.z0 && next.x1 == now.x1 &&
        next.z1 == now.z1) {
      return;
    }
    unlink(entry);
    entry.grid = next;
    link(entry);
  }

  void remove(Entry& entry) {
    if (!entry.grid.in) return;
    unlink(entry);
    const std::uint32_t index = entry.grid.member;
    const std::uint32_t last = std::uint32_t(members_.size() - 1);
    if (index != last) {
      // The last member takes the freed place: its cells learn its new number.
      Entry& moved = *owners_[last];
      renumber(moved, last, index);
      members_[index] = members_[last];
      owners_[index] = &moved;
      moved.grid.member = index;
    }
    members_.pop_back();
    owners_.pop_back();
    entry.grid = GridPlace{};
  }

  // Calls fn(entry) once for every collider whose bounds meet `box`, `skip` (one that is
  // not wanted, such as the searcher itself) excepted. Returns false without calling
  // anything when the box covers more cells than a grid search is worth; fn() must not
  // search the grid again.
  template <class Fn>
  bool forEach(const Bounds& box, const Entry* skip, Fn&& fn) {
    const vec3 lo = box.min();
    const vec3 hi = box.max();
    const int x0 = cellOf(lo.x);
    const int x1 = cellOf(hi.x);
    const int z0 = cellOf(lo.z);
    const int z1 = cellOf(hi.z);
    if (x1 < x0 || z1 < z0) return true;
    if (std::int64_t(x1 - x0 + 1) * std::int64_t(z1 - z0 + 1) > kMostCells) return false;
    // The cells' records and then their members' lie scattered: for the few cells of a
    // walking capsule, all are asked of memory at once, and the wide colliders and the
    // searcher's own record are read while they come.
    const int cells = (x1 - x0 + 1) * (z1 - z0 + 1);
    const bool ahead = cells <= kPrefetchCells && !buckets_.empty();
    const GridBucket* near[kPrefetchCells];
    int count = 0;
    if (ahead) {
      for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) {
          near[count] = &buckets_[bucketOf(x, z)];
          __builtin_prefetch(near[count]);
          ++count;
        }
      }
    }
    for (Entry* entry : wide_) {
      if (entry != skip && entry->aabb.intersects(box)) fn(*entry);
    }
    // The skipped member's own record is never read.
    const std::uint32_t skipped =
        skip && skip->grid.in && !skip->grid.wide ? skip->grid.member : ~std::uint32_t(0);
    if (buckets_.empty()) return true;
    if (++stamp_ == 0) {
      for (Member& member : members_) member.seen = 0;
      stamp_ = 1;
    }
    const std::uint32_t stamp = stamp_;
    auto visit = [&](const GridBucket& bucket) {
      for (std::uint32_t i = 0; i < bucket.size(); ++i) {
        const std::uint32_t number = bucket[i];
        if (number == skipped) continue;
        Member& member = members_[number];
        if (member.seen == stamp) continue;
        member.seen = stamp;
        if (member.lo.x <= hi.x && member.hi.x >= lo.x && member.lo.y <= hi.y &&
            member.hi.y >= lo.y && member.lo.z <= hi.z && member.hi.z >= lo.z) {
          fn(*owners_[number]);
        }
      }
    };
    if (!ahead) {
      for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) visit(buckets_[bucketOf(x, z)]);
      }
      return true;
    }
    for (int c = 0; c < count; ++c) {
      const GridBucket& bucket = *near[c];
      for (std::uint32_t i = 0; i < bucket.size(); ++i) {
        if (bucket[i] != skipped) __builtin_prefetch(&members_[bucket[i]]);
      }
    }
    for (int c = 0; c < count; ++c) visit(*near[c]);
    return true;
  }

 private:
  // A member's box and the last search that met it (so a collider over several cells is
  // reported once), 32 bytes: two to a cache line, never split. Owners are kept apart and
  // read only for the members a search reports.
  struct alignas(32) Member {
    vec3 lo;
    std::uint32_t seen;
    vec3 hi;
  };

  static int cellOf(float coordinate) {
    // Far-off or broken coordinates all fall in the outermost cells. The cell size is a
    // power of two, so the product is exact, and the floor is taken by hand: the library's
    // is a call on the baseline instruction set.
    constexpr float kLimit = 1 << 24;
    float cell = coordinate * (1.0f / kCell);
    if (!(cell > -kLimit)) cell = -kLimit;
    if (!(cell < kLimit)) cell = kLimit;
    const int whole = int(cell);
    return float(whole) > cell ? whole - 1 : whole;
  }

  std::size_t bucketOf(int x, int z) const {
    const std::uint32_t hash = std::uint32_t(x) * 73856093u ^ std::uint32_t(z) * 19349663u;
    return std::size_t(hash ^ (hash >> 16)) & (buckets_.size() - 1);
  }

  // The entry's place with the cells its bounds cover now.
  static GridPlace filed(const Entry& entry) {
    GridPlace at = entry.grid;
    at.x0 = cellOf(entry.aabb.min().x);
    at.x1 = cellOf(entry.aabb.max().x);
    at.z0 = cellOf(entry.aabb.min().z);
    at.z1 = cellOf(entry.aabb.max().z);
    at.wide = at.x1 - at.x0 >= kWideCells || at.z1 - at.z0 >= kWideCells;
    return at;
  }

  void link(Entry& entry) {
    const GridPlace& at = entry.grid;
    if (at.wide) {
      wide_.push_back(&entry);
      return;
    }
    links_ += std::size_t(at.x1 - at.x0 + 1) * std::size_t(at.z1 - at.z0 + 1);
    if (links_ > buckets_.size()) {
      grow();
      return;
    }
    for (int x = at.x0; x <= at.x1; ++x) {
      for (int z = at.z0; z <= at.z1; ++z) buckets_[bucketOf(x, z)].push(at.member);
    }
  }

  void unlink(Entry& entry) {
    const GridPlace& at = entry.grid;
    if (at.wide) {
      std::erase(wide_, &entry);
      return;
    }
    links_ -= std::size_t(at.x1 - at.x0 + 1) * std::size_t(at.z1 - at.z0 + 1);
    for (int x = at.x0; x <= at.x1; ++x) {
      for (int z = at.z0; z <= at.z1; ++z) {
        buckets_[bucketOf(x, z)].erase(at.member);
      }
    }
  }

  // Changes a member's number in the cells it is filed under.
  void renumber(const Entry& entry, std::uint32_t from, std::uint32_t to) {
    const GridPlace& at = entry.grid;
    if (at.wide) return;
    for (int x = at.x0; x <= at.x1; ++x) {
      for (int z = at.z0; z <= at.z1; ++z) {
        // A cell hashed to the same bucket twice holds the number twice: change one each time.
        buckets_[bucketOf(x, z)].replace(from, to);
      }
    }
  }

  // A table at least twice the links, every member filed again.
  void grow() {
    std::size_t size = std::max<std::size_t>(buckets_.size(), 1024);
    while (size < links_ * 2) size *= 2;
    buckets_.clear();
    buckets_.resize(size);
    for (const Entry* owner : owners_) {
      const GridPlace& at = owner->grid;
      if (at.wide) continue;
      for (int x = at.x0; x <= at.x1; ++x) {
        for (int z = at.z0; z <= at.z1; ++z) buckets_[bucketOf(x, z)].push(at.member);
      }
    }
  }

  std::vector<GridBucket> buckets_;
  std::vector<Entry*> wide_;
  std::vector<Member> members_;
  std::vector<Entry*> owners_;
  std::size_t links_ = 0;
  std::uint32_t stamp_ = 0;
};

}  // namespace engine::physics_detail
