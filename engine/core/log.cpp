/*
 * Puts a level prefix on each line and passes it to standard error, an open log file and the
 * registered sinks. The shared state sits in one static LogState, which is read and changed under
 * its mutex. LogCapture is itself a sink that stores lines from its construction to its
 * destruction.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/rotating_file.h"

namespace engine {
namespace {
struct LogState {
  std::mutex mutex;
  RotatingFile file;
  bool console = true;
  // Ids are not reused, so an old id cannot remove a later sink.
  int nextSink = 1;
  std::vector<std::pair<int, Log::Sink>> sinks;
};
LogState& State() {
  static LogState state;
  return state;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::vector<std::pair<int, Sink>> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (s.console) {
      // A string_view need not end in a null character, so its length is passed along.
      std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file.isOpen()) {
      std::string line = Prefix(level);
      line += text;
      line += '\n';
      s.file.Write(line);
    }
    // Sinks run from a copy after the lock is released: the mutex is not recursive, so a sink that
    // removes itself would otherwise deadlock.
    sinks = s.sinks;
  }
  for (auto& [id, sink] : sinks) sink(level, text);
}

bool Log::SetFileFolder(const std::string& dir) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.file.Open(dir + "/ropeswarm.log");
}

void Log::CloseFile() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.file.Close();
}

void Log::SetConsoleEnabled(bool enabled) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.console = enabled;
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextSink++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

// The sink writes to lines_, which is declared before id_ and so already exists when AddSink runs.
LogCapture::LogCapture()
    : id_(Log::AddSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
