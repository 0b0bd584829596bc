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
// broken by its file or its disk: a write reaches disk by the end of the frame in which it
// was made (the store is an engine system and flushes in the end-of-frame step), every save
// replaces the file atomically, a failed save is logged once per run of failures and
// retried with a growing pause, a damaged file is reported once, kept aside and read for
// its valid keys, and a file that cannot be read (a passing disk error) is never taken for
// damage: the store retries, and if it still cannot read it, it plays on without writing
// over it.
class PrefStore final : public EngineSystem {
 public:
  static constexpr std::string_view kFileName = "prefs.txt";
  // A save is a few hundred bytes; a file past this is set aside unread.
  static constexpr std::size_t kLargestFile = 1u << 20;
  // Frames between retries of a failing save double up to this (about 5 s at 60 Hz).
  static constexpr int kLongestRetryPause = 300;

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
  // Writes the file now; false when that fails (logged once per run of failures), to be
  // retried, or when the file could not be read and is not to be written over.
  bool save();

  // True while some change is not on disk.
  bool dirty() const { return dirty_; }
  // True while the player's progress is not being saved: the last save failed, or the file
  // could not be read at start and is left alone.
  bool notSaving() const { return readOnly_ || failures_ > 0; }
  // True when the file could not be read at start, so nothing is written over it.
  bool readOnly() const { return readOnly_; }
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
  void setAsideTooLarge();
  void keepDamagedCopy(const std::string& contents, std::string& keptAs);
  void reportDamage(const PrefParse& parse, const std::string& keptAs);

  std::filesystem::path folder_;
  std::filesystem::path path_;
  PrefValues values_;
  bool dirty_ = false;
  // Saves failed in a row, and the frames to wait before the next end-of-frame retry; one
  // log line per run of failures, not one a frame.
  int failures_ = 0;
  int retryPause_ = 0;
  int retryIn_ = 0;
  bool readOnly_ = false;
  AtomicWriteStop stop_ = AtomicWriteStop::Never;
};

}  // namespace engine
