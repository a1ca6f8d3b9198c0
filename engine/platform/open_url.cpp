/*
 * Opens a web address on the desktop by starting xdg-open as a child process. An address must
 * first pass IsOpenableUrl, and a headless application stops at a log line. The child has to be
 * reaped either way, so WaitFor runs inline when the caller wants the result and on a detached
 * thread otherwise.
 */
#include "engine/platform/open_url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/log.h"

extern char** environ;

namespace engine::platform {

namespace {
// For log lines: a refused address may hold anything, including line breaks.
std::string Printable(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, 200)) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  if (s.size() > 200) out += "...";
  return out;
}

// Returns the exit code, or -1 when the wait fails or a signal ended the child. EINTR just means
// the wait was interrupted, so it is retried.
int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

OpenUrlResult OpenUrl(const std::string& url, bool waitForLauncher) {
  std::string why;
  if (!IsOpenableUrl(url, &why)) {
    Log::Warning("OpenUrl refused \"" + Printable(url) + "\": " + why);
    return OpenUrlResult::Refused;
  }
  if (Application::isHeadless()) {
    Log::Info("OpenUrl (headless, not opened): " + url);
    return OpenUrlResult::Headless;
  }
  std::string program = "xdg-open";
  std::string arg = url;
  // posix_spawnp takes non-const char pointers, so argv points into local strings that must
  // outlive the call.
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  // The error number is the return value, not errno.
  if (rc != 0) {
    Log::Error("OpenUrl could not start xdg-open: " + std::string(std::strerror(rc)));
    return OpenUrlResult::Failed;
  }
  Log::Info("OpenUrl: " + url);
  if (waitForLauncher) {
    const int status = WaitFor(pid);
    if (status != 0) {
      Log::Error("OpenUrl: xdg-open failed (status " + std::to_string(status) + ") for " + url);
      return OpenUrlResult::Failed;
    }
    return OpenUrlResult::Opened;
  }
  // Reaped off the main thread so the launcher never lingers as a zombie.
  std::thread([pid] { WaitFor(pid); }).detach();
  return OpenUrlResult::Opened;
}

}  // namespace engine::platform
