#pragma once

#include <optional>

namespace game {

// Class describing how the 40 level indices are laid out: 0 to 19 are mode 1, 20 to 39
// mode 2, and both modes share the 20 level layouts (layout = index or index - 20).
// Per-level tables have one entry per index, so 7 and 27 share a layout but not a row.
class LevelIndex {
 public:
  LevelIndex() = delete;

  static constexpr int kLevelCount = 40;
  static constexpr int kLayoutCount = 20;
  // Mode 2 opens once "Unlocked" reaches this, that is after the last mode 1 level is won.
  static constexpr int kModeTwoUnlocked = 20;

  // True for 0 to 39.
  static constexpr bool isValid(int index) { return index >= 0 && index < kLevelCount; }
  // 1 for 0 to 19, 2 for 20 to 39, 0 for an index outside the levels.
  static constexpr int mode(int index) {
    if (!isValid(index)) return 0;
    return index < kLayoutCount ? 1 : 2;
  }
  // The layout a level index plays on; none outside 0 to 39.
  static constexpr std::optional<int> layout(int index) {
    if (!isValid(index)) return std::nullopt;
    return index % kLayoutCount;
  }
  // Whether mode 2 is open for this stored "Unlocked" value.
  static constexpr bool isModeTwoOpen(int unlocked) { return unlocked >= kModeTwoUnlocked; }
  // The level number analytics events carry: the index + 1.
  static constexpr int analyticsNumber(int index) { return index + 1; }
};

}  // namespace game
