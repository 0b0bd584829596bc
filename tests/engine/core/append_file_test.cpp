/*
 * Checks on a real POSIX file system that the private append opener keeps existing text, narrows
 * the file's permissions, and refuses anything in its place that is not a plain file. Each test
 * works in a fresh temporary folder that is removed afterwards.
 */
#include "core/append_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

class AppendFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() replaces the X's in place, so the string holds the real folder name after the
    // call.
    std::string pattern = (fs::temp_directory_path() / "append-file-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }
  static std::string text(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path folder;
};

TEST_F(AppendFileTest, AppendsOwnerOnlyAndIsNotHandedToChildren) {
  const fs::path log = folder / "game.log";
  // The temporary stream closes at the end of this statement. The file then exists with wider
  // rights than wanted, so the later 0600 must come from the opener and not from file creation.
  std::ofstream(log) << "before\n";
  ::chmod(log.c_str(), 0644);
  std::string problem;
  std::FILE* file = openPrivateAppend(log.string(), problem);
  ASSERT_NE(file, nullptr) << problem;
  EXPECT_NE(::fcntl(::fileno(file), F_GETFD) & FD_CLOEXEC, 0);
  std::fputs("after\n", file);
  // Closing flushes the buffered line, which must happen before the file is read back.
  std::fclose(file);
  EXPECT_EQ(text(log), "before\nafter\n");
  struct stat info {};
  ASSERT_EQ(::stat(log.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(AppendFileTest, RefusesALinkOrAFifoInTheFilesPlace) {
  std::ofstream(folder / "victim") << "precious\n";
  fs::create_symlink(folder / "victim", folder / "linked.log");
  ASSERT_EQ(::mkfifo((folder / "fifo.log").c_str(), 0600), 0);
  // Opening a FIFO for writing normally blocks until a reader comes, and none does here, so the
  // opener has to refuse without waiting.
  for (const char* name : {"linked.log", "fifo.log"}) {
    std::string problem;
    EXPECT_EQ(openPrivateAppend((folder / name).string(), problem), nullptr) << name;
    EXPECT_FALSE(problem.empty()) << name;
  }
  // The link's target must be neither appended to nor truncated by the refused open.
  EXPECT_EQ(text(folder / "victim"), "precious\n");
}

}  // namespace
}  // namespace engine
