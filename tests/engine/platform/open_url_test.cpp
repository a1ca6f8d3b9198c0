/*
 * Checks which addresses IsOpenableUrl accepts and how OpenUrl hands them to xdg-open. The first
 * test is a plain table of addresses. The others use FakeOpener, which puts a recording script in
 * place of the real launcher, so no browser starts and the record file shows whether the launcher
 * ran and what it was given. PATH, the script's exit status variable and the headless switch
 * belong to the whole process, so the fixture sets them before each test and undoes them
 * afterwards.
 */
#include "engine/platform/open_url.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "temp_dir.h"

namespace rs_test {
namespace {

using engine::platform::IsOpenableUrl;
using engine::platform::OpenUrl;
using engine::platform::OpenUrlResult;

// The scheme must be http or https in either letter case, followed by two slashes and a host.
// Shell characters such as ; | $ and backquotes are allowed, since the address is never run
// through a shell, while blanks, line breaks, NUL characters and overlong addresses are refused.
TEST(OpenUrl, OnlyCleanWebAddressesAreOpenable) {
  struct Case {
    // A std::string, because one case holds a NUL: its length of 22 is given explicitly, 20
    // characters up to the last slash plus the NUL and the x.
    std::string url;
    bool ok;
  } cases[] = {
      {"https://example.com", true},
      {"http://example.com/studio?from=settings#top", true},
      {"HTTPS://Example.COM/", true},
      {"https://example.com/a;b|c&d$(e)`f`'g'\"h\"<i>", true},
      {"javascript:alert(1)", false},
      {"JavaScript://example.com/%0Aalert(1)", false},
      {"file:///etc/passwd", false},
      {"data:text/html,<b>x</b>", false},
      {"ftp://example.com", false},
      {"mailto:studio@example.com", false},
      {"example.com", false},
      {"", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"http:/example.com", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nInjected: line", false},
      {std::string("https://example.com/\0x", 22), false},
      {"https://example.com/" + std::string(2100, 'a'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string why;
    EXPECT_EQ(IsOpenableUrl(c.url, &why), c.ok) << why;
    if (!c.ok) {
      EXPECT_FALSE(why.empty());
    }
  }
}

// Puts a stand-in "xdg-open" first on PATH that records its arguments, one per line.
class FakeOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    // getenv returns null for an unset variable, which a std::string cannot be built from.
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    record_ = dir_.path() / "args.txt";
    const auto script = dir_.path() / "bin" / "xdg-open";
    std::filesystem::create_directories(script.parent_path());
    // The script first writes the number of arguments, replacing any older record, and then
    // appends each argument on its own line. It exits with RS_FAKE_OPEN_STATUS, or 0 if that is
    // unset. The temporary stream closes at the end of the statement, so the script is complete
    // before it is made executable.
    std::ofstream(script) << "#!/bin/sh\n"
                             "printf '%s\\n' \"$#\" > \"" +
                                 record_.string() +
                                 "\"\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" +
                                 record_.string() +
                                 "\"; done\n"
                                 "exit \"${RS_FAKE_OPEN_STATUS:-0}\"\n";
    ::chmod(script.c_str(), 0755);
    ::setenv("PATH", (script.parent_path().string() + ":" + oldPath_).c_str(), 1);
    ::unsetenv("RS_FAKE_OPEN_STATUS");
    wasHeadless_ = engine::Application::isHeadless();
    // In headless mode OpenUrl starts nothing, so the tests would never reach the script.
    engine::Application::setHeadless(false);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    ::unsetenv("RS_FAKE_OPEN_STATUS");
    engine::Application::setHeadless(wasHeadless_);
  }
  TempDir dir_{"open_url"};
  std::filesystem::path record_;
  std::string oldPath_;
  bool wasHeadless_ = false;
};

TEST_F(FakeOpener, AddressReachesTheLauncherAsOneUninterpretedArgument) {
  // This file appears only if a shell carries out one of the touch commands placed in the address.
  const auto marker = dir_.path() / "pwned";
  // ${IFS} stands in for the blank that a clean address may not hold; a shell would expand it.
  const std::string url = "https://example.com/?q=1;touch${IFS}" + marker.string() +
                          "&r=$(touch${IFS}" + marker.string() + ")|`touch${IFS}" +
                          marker.string() + "`";
  EXPECT_EQ(OpenUrl(url, true), OpenUrlResult::Opened);
  // One argument, equal to the whole address. The record is read straight after the call, so
  // OpenUrl must have waited for the script to end.
  EXPECT_EQ(ReadLines(record_), (std::vector<std::string>{"1", url}));
  EXPECT_FALSE(std::filesystem::exists(marker)) << "no shell ran the address";
}

TEST_F(FakeOpener, RefusedAndHeadlessAddressesStartNothing) {
  engine::LogCapture logs;
  EXPECT_EQ(OpenUrl("javascript:alert(document.cookie)", true), OpenUrlResult::Refused);
  EXPECT_TRUE(logs.Contains("OpenUrl refused"));
  // Logged as it stands, the line break would make the rest look like a separate log entry.
  EXPECT_EQ(OpenUrl("https://example.com/\n[error] forged", true), OpenUrlResult::Refused);
  for (const auto& l : logs.lines())
    EXPECT_EQ(l.text.find('\n'), std::string::npos) << "log lines stay single";

  engine::Application::setHeadless(true);
  EXPECT_EQ(OpenUrl("https://example.com", true), OpenUrlResult::Headless);
  EXPECT_TRUE(logs.Contains("headless, not opened"));
  // Every test gets a new folder, so a missing record means the script never ran.
  EXPECT_FALSE(std::filesystem::exists(record_));
}

TEST_F(FakeOpener, LauncherFailuresAreReported) {
  ::setenv("RS_FAKE_OPEN_STATUS", "3", 1);
  engine::LogCapture logs;
  EXPECT_EQ(OpenUrl("https://example.com", true), OpenUrlResult::Failed);
  EXPECT_TRUE(logs.Contains("status 3"));

  // With an empty folder as the whole PATH, no xdg-open can be found, which must be reported
  // differently from one that ran and failed.
  const TempDir empty("no_launcher");
  ::setenv("PATH", empty.str().c_str(), 1);
  EXPECT_EQ(OpenUrl("https://example.com", true), OpenUrlResult::Failed);
  EXPECT_TRUE(logs.Contains("could not start xdg-open"));
}

}  // namespace
}  // namespace rs_test
