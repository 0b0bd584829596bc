/*
 * Checks that --fullscreen sets its option when given, that the option is off by default, and that
 * the help text names the flag.
 */
#include <gtest/gtest.h>

#include "app/options.h"

namespace app {
namespace {

TEST(WindowOptionsTest, FullscreenIsOffUnlessAsked) {
  EXPECT_FALSE(parseCommandLine({}).options.fullscreen);
  const CommandLine command = parseCommandLine({"--fullscreen"});
  ASSERT_TRUE(command.run) << command.err;
  EXPECT_TRUE(command.options.fullscreen);
}

TEST(WindowOptionsTest, HelpNamesTheFullscreenFlag) {
  EXPECT_NE(parseCommandLine({"--help"}).out.find("--fullscreen"), std::string::npos);
}

}  // namespace
}  // namespace app
