#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The platform log. Lines go to standard error and, once a folder is set, to a log file in
// it. Sinks let tests and tools see every line as it is written.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Opens (appends to) "<dir>/ropeswarm.log". Returns false when the file cannot be opened.
  static bool SetFileFolder(const std::string& dir);
  static void CloseFile();
  // Silences standard error (the file and the sinks still get every line).
  static void SetConsoleEnabled(bool enabled);

  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects log lines while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  int id_;
};

}  // namespace engine
