#include "prefs/pref_store.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "core/log.h"

namespace engine {

namespace {

// How many line numbers and keys one damage report lists before it says "...".
constexpr std::size_t kListedProblems = 5;
// Reads of an unreadable file before it is given up on.
constexpr int kReadAttempts = 3;

template <class T, class Fn>
std::string listSome(const std::vector<T>& items, Fn format) {
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < kListedProblems; ++i) {
    if (i) out += ", ";
    out += format(items[i]);
  }
  if (items.size() > kListedProblems) out += ", ...";
  return out;
}

const char* plural(std::size_t count) {
  return count == 1 ? "" : "s";
}

}  // namespace

PrefStore::PrefStore(std::filesystem::path folder)
    : folder_(std::move(folder)), path_(folder_ / kFileName) {
  load();
}

PrefStore::~PrefStore() {
  if (dirty_) save();
}

std::int32_t PrefStore::getInt(std::string_view key, std::int32_t fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void PrefStore::setInt(std::string_view key, std::int32_t value) {
  if (key.empty()) {
    Log::error("Prefs: refused to store {} under an empty key", value);
    return;
  }
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else if (it->second == value) {
    return;
  } else {
    it->second = value;
  }
  dirty_ = true;
}

bool PrefStore::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PrefStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PrefStore::deleteAll() {
  values_.clear();
  dirty_ = true;
}

bool PrefStore::save() {
  if (readOnly_) return false;
  std::string error;
  bool ok = createPrivateFolder(folder_, error) &&
            writeFileAtomically(path_, PrefFormat::serialize(values_), error, stop_);
  if (!ok) {
    // The changes stay marked, so a later flush tries again after a pause that grows.
    dirty_ = true;
    if (failures_++ == 0) {
      Log::error("Prefs: could not save {} ({}); progress is not saved, will retry", path_.string(),
                 error);
    }
    retryPause_ = std::min(std::max(1, retryPause_ * 2), kLongestRetryPause);
    retryIn_ = retryPause_;
    return false;
  }
  if (failures_ > 0) {
    Log::info("Prefs: saved {} again after {} failed attempt{}", path_.string(), failures_,
              plural(std::size_t(failures_)));
  }
  failures_ = 0;
  retryPause_ = 0;
  retryIn_ = 0;
  dirty_ = false;
  return true;
}

void PrefStore::endFrame() {
  if (!dirty_ || readOnly_) return;
  if (retryIn_ > 0) {
    --retryIn_;
    return;
  }
  save();
}

void PrefStore::load() {
  // A temporary file is only left by a save that died mid-write; whatever the save itself
  // holds, it is of no use.
  removeStaleTempFiles(path_);
  std::string contents;
  std::string error;
  ReadResult read = ReadResult::Failed;
  // A read error is the disk's, not the file's: try again before giving up on it.
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
    read = readWholeFile(path_, contents, error, kLargestFile);
    if (read != ReadResult::Failed) break;
  }
  switch (read) {
    case ReadResult::Missing:
      return;
    case ReadResult::Failed:
      // Writing would replace progress that may still be there once the disk recovers.
      readOnly_ = true;
      Log::error("Prefs: {}; playing on without saving, so the file is not written over", error);
      return;
    case ReadResult::TooLarge:
      setAsideTooLarge();
      return;
    case ReadResult::Read:
      break;
  }
  PrefParse parse = PrefFormat::parse(contents);
  values_ = std::move(parse.values);
  if (parse.damaged()) {
    std::string keptAs;
    keepDamagedCopy(contents, keptAs);
    reportDamage(parse, keptAs);
    // Rewrite the file with the valid keys, so the damage is reported once; without a
    // copy the original stays until the game next writes.
    dirty_ = !keptAs.empty();
  }
}

void PrefStore::setAsideTooLarge() {
  std::filesystem::path aside = path_;
  aside.replace_filename(fmt::format("prefs.too-large-{}", std::time(nullptr)));
  std::error_code ec;
  std::filesystem::rename(path_, aside, ec);
  if (ec) {
    // Left in place, it must not be written over either.
    readOnly_ = true;
    Log::warning(
        "Prefs: {} is larger than {} bytes and could not be moved aside ({}); "
        "playing on without saving",
        path_.string(), kLargestFile, ec.message());
    return;
  }
  Log::warning(
      "Prefs: {} is larger than {} bytes, far more than a save holds; set it aside "
      "unread as {} and started with no saved preferences",
      path_.string(), kLargestFile, aside.string());
}

void PrefStore::keepDamagedCopy(const std::string& contents, std::string& keptAs) {
  const std::time_t now = std::time(nullptr);
  std::string error;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = attempt == 0 ? fmt::format("prefs.damaged-{}", now)
                                    : fmt::format("prefs.damaged-{}-{}", now, attempt);
    std::filesystem::path copy = folder_ / name;
    bool exists = false;
    if (writeNewPrivateFile(copy, contents, exists, error)) {
      keptAs = copy.string();
      return;
    }
    if (!exists) return;
  }
}

void PrefStore::reportDamage(const PrefParse& parse, const std::string& keptAs) {
  std::string problems;
  if (!parse.badLines.empty()) {
    problems = fmt::format(
        "{} unreadable line{} ({})", parse.badLines.size(), plural(parse.badLines.size()),
        listSome(parse.badLines, [](int line) { return fmt::format("{}", line); }));
  }
  if (!parse.duplicates.empty()) {
    if (!problems.empty()) problems += " and ";
    problems += fmt::format("{} repeated key{} ({}; the last one counts)", parse.duplicates.size(),
                            plural(parse.duplicates.size()),
                            listSome(parse.duplicates, [](const std::pair<int, std::string>& dup) {
                              return fmt::format("{} on line {}", PrefFormat::escapeKey(dup.second),
                                                 dup.first);
                            }));
  }
  Log::warning("Prefs: {} is damaged: {}; {}; using its {} valid key{}", path_.string(), problems,
               keptAs.empty() ? std::string("could not keep a copy of it")
                              : "kept the original as " + keptAs,
               values_.size(), plural(values_.size()));
}

}  // namespace engine
