/*
 * Gives each test its own folder under the system's temporary path and collects the warnings and
 * errors logged while it runs. Setup registers a log sink that fills the two vectors, and teardown
 * removes the sink before deleting the folder. The file helpers work in binary, so the tests
 * compare exact bytes.
 */
#include "prefs_fixture.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace engine::testing {

void PrefsTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "prefs-test-XXXXXX").string();
  // mkdtemp replaces the X's in the buffer itself, so the path is taken from `pattern` after the
  // call.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  root = pattern;
  // Named but not created, so tests can see the store create it.
  folder = root / "data";
  Log::setStderr(false);
  // The sink captures this fixture and must be removed before the fixture is destroyed.
  sink_ = Log::addSink([this](Log::Level level, std::string_view line) {
    if (level == Log::Level::Warning) warnings.emplace_back(line);
    if (level == Log::Level::Error) errors.emplace_back(line);
  });
}

void PrefsTest::TearDown() {
  Log::removeSink(sink_);
  Log::setStderr(true);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

std::string PrefsTest::readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void PrefsTest::writeFile(const std::filesystem::path& path, const std::string& contents) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << contents;
}

std::vector<std::filesystem::path> PrefsTest::filesStartingWith(const std::string& prefix) const {
  std::vector<std::filesystem::path> found;
  // Throws if the folder does not exist, so call this after something has created it.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  return found;
}

}  // namespace engine::testing
