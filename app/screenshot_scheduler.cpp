#include "app/screenshot_scheduler.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include <fmt/format.h>

#include "core/log.h"

namespace app {

namespace {

// Moment names become file names: letters, digits and dashes only.
std::string fileSafe(const std::string& moment) {
  std::string name;
  for (char c : moment) {
    // The cast matters because std::isalnum is undefined for negative char values. "Level 3!"
    // becomes "level-3-".
    const auto u = static_cast<unsigned char>(c);
    name += std::isalnum(u) ? char(std::tolower(u)) : '-';
  }
  return name.empty() ? "frame" : name;
}

// The number after the highest of the numbered pictures ("<digits>-<name>.png") already in
// `folder`, so a run into a used folder adds to it rather than mixing in clashing numbers.
int nextFreeNumber(const std::filesystem::path& folder) {
  int highest = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 6 || !name.ends_with(".png")) continue;
    if (!std::all_of(name.begin(), name.begin() + std::ptrdiff_t(dash),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
      continue;
    }
    highest = std::max(highest, std::stoi(name.substr(0, dash)));
  }
  return highest + 1;
}

}  // namespace

ScreenshotScheduler::ScreenshotScheduler(std::filesystem::path folder, Capture capture)
    : folder_(std::move(folder)),
      capture_(std::move(capture)),
      next_(std::make_shared<int>(nextFreeNumber(folder_))) {}

void ScreenshotScheduler::request(std::string moment) {
  pending_.push_back(std::move(moment));
}

void ScreenshotScheduler::afterFrame() {
  if (pending_.empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(folder_, ignored);
  for (const std::string& moment : pending_) {
    const std::filesystem::path path =
        folder_ / fmt::format("{:03}-{}.png", *next_, fileSafe(moment));
    std::string error;
    // The number advances only after a saved picture, so failures leave no gap: if 002 fails, the
    // next success takes 002. The counter may be shared with another scheduler.
    if (capture_ && capture_(path.string(), error)) {
      ++*next_;
      written_.push_back(path);
    } else {
      engine::Log::warning("screenshot '{}' not saved: {}", moment,
                           error.empty() ? "no picture to save" : error);
    }
  }
  pending_.clear();
}

}  // namespace app
