/*
 * Tries the data files and the picture folder up front, turning a failure into a false return and
 * a message.
 */
#include "app/start_checks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <vector>

#include <fmt/format.h>

#include "ads/AdsConfig.h"
#include "content/GameData.h"
#include "menus/MenuData.h"
#include "rifle/RifleData.h"

namespace app {

bool loadGameData(std::string& error) {
  try {
    // The first call to throw skips the rest, so one problem is reported at a time.
    game::GameData::get();
    game::RifleData::get();
    game::MenuData::get();
    game::AdsConfig::get();
    return true;
  } catch (const std::exception& problem) {
    error = problem.what();
    return false;
  }
}

bool checkPictureFolder(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // What counts is that a folder is there now, not that this call made it, so an existing one
  // passes.
  if (!std::filesystem::is_directory(folder, ec)) {
    error = fmt::format("--screenshots {}: cannot create that folder{}", folder.string(),
                        ec ? " (" + ec.message() + ")" : std::string());
    return false;
  }
  // Only a real write says whether pictures can land there (a read-only disk, a full one,
  // a folder of someone else's).
  std::string pattern = (folder / ".write-check-XXXXXX").string();
  // mkostemp replaces the X's in place, so it needs a writable, null-terminated buffer; unlink
  // then removes the file by that filled-in name.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = fmt::format("--screenshots {}: cannot write there ({})", folder.string(),
                        std::strerror(errno));
    return false;
  }
  ::close(fd);
  ::unlink(name.data());
  return true;
}

}  // namespace app
