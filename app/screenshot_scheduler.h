#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

// Class representing the pictures a run saves at its key moments (the briefing, the scope
// view, the bullet camera, thermal vision, the success panel). Whoever notices a moment
// asks for it by name during a frame; once the frame is drawn the run loop calls
// afterFrame, which writes "<folder>/<number>-<moment>.png" with the numbers in order,
// zero-padded to three digits so a folder's files sort by name in the order they were taken;
// in a folder that already holds numbered pictures the numbers go on after the last.
class ScreenshotScheduler {
 public:
  // Writes the last drawn frame to a path; false with the reason in `error`.
  using Capture = std::function<bool(const std::string& path, std::string& error)>;

  ScreenshotScheduler(std::filesystem::path folder, Capture capture);

  // Asks for a picture of the frame being run now; a second request for the same frame
  // under another name gets its own file.
  void request(std::string moment);
  // Writes the pictures asked for since the last call; failures go to the log once each.
  void afterFrame();

  // Numbers this scheduler's pictures in one sequence with another's from now on, so two
  // eyes writing into one folder do not both start at 1.
  void shareNumbersWith(const ScreenshotScheduler& other) { next_ = other.next_; }

  const std::filesystem::path& folder() const { return folder_; }
  // Files written so far, in order.
  const std::vector<std::filesystem::path>& written() const { return written_; }

 private:
  std::filesystem::path folder_;
  Capture capture_;
  std::vector<std::string> pending_;
  std::vector<std::filesystem::path> written_;
  std::shared_ptr<int> next_;
};

}  // namespace app
