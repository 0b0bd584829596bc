#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/system.h"
#include "prefs/pref_format.h"
#include "prefs/safe_file.h"

namespace engine {

// Class representing the preference store: 32-bit integers under string keys, saved in
// one small text file in the data folder. Its job is to never lose a write and never be
// broken by its file: a write reaches disk by the end of the frame in which it was made
// (the store is an engine system and flushes in the end-of-frame step), every save
// replaces the file atomically, a failed save is logged and retried at the next flush,
// and a damaged file is reported once, kept aside and read for its valid keys.
class PrefStore final : public EngineSystem {
 public:
  static constexpr std::string_view kFileName = "prefs.txt";

  // Reads `folder`/prefs.txt if there is one; the folder is created (mode 0700) at the
  // first save.
  explicit PrefStore(std::filesystem::path folder);
  // Saves what is not on disk yet.
  ~PrefStore() override;
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // The value under `key`, or `fallback` when there is none.
  std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
  // Stores a value; an empty key is refused with a log line, since it could not be saved.
  void setInt(std::string_view key, std::int32_t value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();
  // Writes the file now; false (and a log line) when that fails, to be retried.
  bool save();

  // True while some change is not on disk.
  bool dirty() const { return dirty_; }
  // How many keys are stored.
  std::size_t size() const { return values_.size(); }
  // The data folder, and the file in it.
  const std::filesystem::path& folder() const { return folder_; }
  const std::filesystem::path& filePath() const { return path_; }

  // Frame step 8: saves if anything changed.
  void endFrame() override;

  // For tests: makes every save stop just before its rename, as a crash there would.
  void setSaveStopForTests(AtomicWriteStop stop) { stop_ = stop; }

 private:
  void load();
  void keepDamagedCopy(const std::string& contents, std::string& keptAs);
  void reportDamage(const PrefParse& parse, const std::string& keptAs);

  std::filesystem::path folder_;
  std::filesystem::path path_;
  PrefValues values_;
  bool dirty_ = false;
  // The error of the last failed save, so repeated failures log one line, not one a frame.
  std::string lastError_;
  AtomicWriteStop stop_ = AtomicWriteStop::Never;
};

}  // namespace engine
