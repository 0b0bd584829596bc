/*
 * Checks which folders are chosen for saved data and pictures under different environment
 * variables. Each case sets the variables through ScopedEnv, asks for the folder and compares the
 * path. The environment belongs to the whole process, so the old values come back at the end of
 * each scope and no case affects the next.
 */
#include "prefs/data_folder.h"

#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copies the old value before the change, since setenv() and unsetenv() may invalidate the
    // pointer getenv() returned.
    if (const char* old = ::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  // Empty when the variable was not set, which is different from holding "": the first is cleared
  // again, the second is set back to an empty value.
  std::optional<std::string> old_;
};

TEST(DataFolderTest, PrefersAnAbsoluteXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"/xdg/data", "/home/ann", "/xdg/data/scopehunt"},
      {nullptr, "/home/ann", "/home/ann/.local/share/scopehunt"},
      {"", "/home/ann", "/home/ann/.local/share/scopehunt"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/scopehunt"},
  };
  for (const Case& c : cases) {
    // A null value unsets the variable; unset, empty and relative values must all lead to the
    // folder under HOME.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(defaultDataFolder("scopehunt"), std::filesystem::path(c.expected))
        << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(DataFolderTest, PicturesGoToAnAbsoluteXdgPicturesDirThenHomesPictures) {
  struct Case {
    const char* xdg;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"/media/photos", "/media/photos/scopehunt"},
      {nullptr, "/home/ann/Pictures/scopehunt"},
      {"", "/home/ann/Pictures/scopehunt"},
      {"photos", "/home/ann/Pictures/scopehunt"},
  };
  ScopedEnv home("HOME", "/home/ann");
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_PICTURES_DIR", c.xdg);
    EXPECT_EQ(defaultPicturesFolder("scopehunt"), std::filesystem::path(c.expected))
        << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(DataFolderTest, WithoutHomeFallsBackToTheAccountsHomeFolder) {
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  std::filesystem::path folder = defaultDataFolder("scopehunt");
  if (folder.empty()) GTEST_SKIP() << "this account has no home folder";
  EXPECT_TRUE(folder.is_absolute());
  EXPECT_EQ(folder.filename(), "scopehunt");
  // The home folder differs between machines, so only the end of the path, share/scopehunt, is
  // compared.
  EXPECT_EQ(folder.parent_path().filename(), "share");
}

}  // namespace
}  // namespace engine
