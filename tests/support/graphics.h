#pragma once

#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

namespace testing_support {

// Whether a test that finds no GL context, window or display must fail rather than skip:
// continuous integration sets SCOPEHUNT_REQUIRE_GRAPHICS=1, so drawing is tested for real
// there while a machine without graphics still runs the rest.
inline bool graphicsRequired() {
  const char* value = std::getenv("SCOPEHUNT_REQUIRE_GRAPHICS");
  return value && *value && std::string_view(value) != "0";
}

}  // namespace testing_support

// Skips the test, saying why, when the graphics it needs are missing; fails it instead where
// they are required. For SetUp or a test body.
#define SCOPEHUNT_SKIP_WITHOUT_GRAPHICS(reason)                                         \
  do {                                                                                  \
    if (::testing_support::graphicsRequired()) {                                        \
      FAIL() << (reason) << " (SCOPEHUNT_REQUIRE_GRAPHICS is set, so this is no skip)"; \
    }                                                                                   \
    GTEST_SKIP() << (reason);                                                           \
  } while (false)
