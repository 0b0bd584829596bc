/*
 * Checks the path of a link from address check to outcome: refused with a log line, recorded, or
 * handed to a separate browser process. The link mode in the applied device settings picks between
 * recording and launching, and recording is the default. Launching is observed through a small
 * script that stands in for the browser and reports its arguments through a file. The last case
 * covers quitting, with and without a live engine.
 */
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "device_fixture.h"
#include "services/application.h"
#include "services/device_settings.h"
#include "services/link_opener.h"

namespace engine {
namespace {

using LinkTest = testing::DeviceTest;

TEST_F(LinkTest, OnlyWellFormedHttpAndHttpsAddressesAreAccepted) {
  struct Case {
    std::string url;
    bool accepted;
  };
  // Shell characters such as `$`, `;` and `|` are acceptable inside an address, while spaces and
  // control characters are not. The case with an embedded NUL passes its length, 22, explicitly:
  // 20 characters of address, the NUL and an `x`. Built from the bare literal, the string would
  // end at the NUL and look like a valid address.
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/Path?q=1#top", true},
      {"https://example.com/?q=$(touch%20x);'a'|b", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/file", false},
      {"mailto:someone@example.com", false},
      {"example.com", false},
      {"https:example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nrm -rf", false},
      {"https://example.com/\t", false},
      {std::string("https://example.com/\0x", 22), false},
      {"https://example.com/\x7f", false},
      {" https://example.com", false},
      {"", false},
  };
  // `refusal` returns a reason or nothing, so an empty result means the address is accepted.
  for (const Case& c : cases) {
    EXPECT_EQ(!LinkOpener::refusal(c.url).has_value(), c.accepted) << '"' << c.url << '"';
  }
}

TEST_F(LinkTest, AcceptedLinksAreRecordedNotLaunchedInRecordMode) {
  EXPECT_TRUE(LinkOpener::open("https://example.com/privacy"));
  EXPECT_TRUE(Application::openURL("http://example.com/more"));
  EXPECT_EQ(LinkOpener::recorded(),
            (std::vector<std::string>{"https://example.com/privacy", "http://example.com/more"}));
  EXPECT_TRUE(lines.empty());
  LinkOpener::clearRecorded();
  EXPECT_TRUE(LinkOpener::recorded().empty());
}

TEST_F(LinkTest, RefusedLinksAreLoggedInOneLineAndNotRecorded) {
  // The last address contains a line break, which must not reach the log as one, or a single
  // refusal would read as two lines.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://a.com/x\ny"}) {
    lines.clear();
    EXPECT_FALSE(LinkOpener::open(url)) << url;
    ASSERT_EQ(lines.size(), 1u) << url;
    EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("refused"), std::string::npos) << lines[0];
  }
  EXPECT_TRUE(LinkOpener::recorded().empty());
}

// A stand-in browser that writes how many arguments it got and the first one to a file.
class FakeBrowser {
 public:
  FakeBrowser() {
    const auto folder = std::filesystem::path(::testing::TempDir());
    script_ = folder / "scopehunt_fake_browser.sh";
    output_ = folder / "scopehunt_fake_browser.out";
    // Output left by an earlier run would satisfy the wait in `output()` before the new script had
    // written anything.
    std::filesystem::remove(output_);
    // The script writes to a `.tmp` file and then renames it, so the output file appears complete
    // and a waiting reader can't catch it half written. The temporary stream closes at the end of
    // this statement, before the script is made executable and run.
    std::ofstream(script_) << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > \""
                           << output_.string() << ".tmp\"\nmv \"" << output_.string() << ".tmp\" \""
                           << output_.string() << "\"\n";
    chmod(script_.c_str(), 0700);
  }
  ~FakeBrowser() {
    std::filesystem::remove(script_);
    std::filesystem::remove(output_);
  }
  std::string program() const { return script_.string(); }
  // What the browser wrote, once it has run (waits for the separate process).
  std::string output() const {
    // Polls for up to 500 * 10 ms = 5 s. If the file never appears, the result is an empty string
    // and the caller's comparison fails instead of hanging.
    for (int attempt = 0; attempt < 500 && !std::filesystem::exists(output_); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream file(output_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path script_;
  std::filesystem::path output_;
};

TEST_F(LinkTest, LaunchGivesTheBrowserTheAddressAsItsOnlyArgumentWithoutAShell) {
  FakeBrowser browser;
  DeviceSettings settings;
  settings.links = LinkMode::Launch;
  settings.browser = browser.program();
  DeviceSettings::apply(settings);
  const std::string url = "https://example.com/?q=$(id);`id`|x&y='z'";
  ASSERT_TRUE(LinkOpener::open(url));
  // The leading 1 is the argument count. A shell in between would have expanded `$(id)` or split
  // the address at `;`, `|` and `&`, changing the count or the text.
  EXPECT_EQ(browser.output(), "1\n" + url + "\n");
  EXPECT_TRUE(LinkOpener::recorded().empty());
}

TEST_F(LinkTest, ABrowserThatCannotStartIsReportedInOneLine) {
  DeviceSettings settings;
  settings.links = LinkMode::Launch;
  settings.browser = "scopehunt-no-such-browser";
  DeviceSettings::apply(settings);
  // The failure to start the program comes back to the caller as false, not just as a log line.
  EXPECT_FALSE(LinkOpener::open("https://example.com"));
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(LinkTest, QuitAsksTheEngineToStopAfterTheFrame) {
  {
    Engine engine;
    EXPECT_FALSE(engine.quitRequested());
    Application::quit();
    EXPECT_TRUE(engine.quitRequested());
  }
  // The engine has gone out of scope by now, so the request has nothing to stop and is logged
  // instead. The single line also shows that the earlier quit, with an engine alive, logged
  // nothing.
  Application::quit();
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace engine
