#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

class PrefStore;

// The preference store as game code reaches it: static functions that speak for the
// PrefStore added to Engine::current(). Without a running engine or without a store,
// reads give the fallback and writes are dropped with one log line (they would otherwise
// be lost without a word).
class Prefs {
 public:
  // The value under `key`, or `fallback` when there is none.
  static std::int32_t getInt(std::string_view key, std::int32_t fallback = 0);
  // Stores a value; it is on disk by the end of this frame.
  static void setInt(std::string_view key, std::int32_t value);
  static bool hasKey(std::string_view key);
  static void deleteKey(std::string_view key);
  static void deleteAll();
  // Writes the store to disk now; false when that failed (it is retried at the next flush).
  static bool save();

  // The store of the running engine, or nullptr.
  static PrefStore* store();
};

}  // namespace engine
