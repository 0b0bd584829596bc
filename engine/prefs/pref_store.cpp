#include "prefs/pref_store.h"

#include <ctime>
#include <utility>

#include <fmt/format.h>

#include "core/log.h"

namespace engine {

namespace {

// How many line numbers and keys one damage report lists before it says "...".
constexpr std::size_t kListedProblems = 5;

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
  std::string error;
  bool ok = createPrivateFolder(folder_, error) &&
            writeFileAtomically(path_, PrefFormat::serialize(values_), error, stop_);
  if (!ok) {
    // The changes stay marked, so the next flush tries again; one line per new error.
    dirty_ = true;
    if (error != lastError_) {
      Log::error("Prefs: could not save {} ({}); will retry", path_.string(), error);
      lastError_ = error;
    }
    return false;
  }
  if (!lastError_.empty()) {
    Log::info("Prefs: saved {} again", path_.string());
    lastError_.clear();
  }
  dirty_ = false;
  return true;
}

void PrefStore::endFrame() {
  if (dirty_) save();
}

void PrefStore::load() {
  // A temporary file is only left by a save that died mid-write; whatever the save itself
  // holds, it is of no use.
  removeStaleTempFiles(path_);
  std::string contents;
  bool missing = false;
  std::string error;
  if (!readWholeFile(path_, contents, missing, error)) {
    if (missing) return;
    // Unreadable but present: move it out of the way rather than overwrite it later.
    std::filesystem::path aside = path_;
    aside.replace_filename(fmt::format("prefs.unreadable-{}", std::time(nullptr)));
    std::error_code ec;
    std::filesystem::rename(path_, aside, ec);
    Log::warning("Prefs: {}; {}, starting with no saved preferences", error,
                 ec ? "could not move it aside" : "moved it aside to " + aside.string());
    return;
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
