/*
 * Writes level start and end reports as JSON lines, through one process-wide state guarded by a
 * mutex. LevelStart and LevelEnd build their line without the lock; WriteLine then takes it, opens
 * the default folder if Initialize has not run, and writes. After a failed open or write, reports
 * are dropped until Initialize or Shutdown resets the state.
 */
#include "engine/platform/analytics.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/rotating_file.h"
#include "engine/core/time.h"

namespace engine::platform {

namespace {
struct State {
  std::mutex mutex;
  std::string dir;
  RotatingFile file;
  bool initialized = false;
  bool failed = false;  // reported once; later reports are dropped quietly
};
State& S() {
  static State s;
  return s;
}

std::string PathIn(const std::string& dir) {
  return (std::filesystem::path(dir) / "analytics.jsonl").string();
}

// Logs the first failure only; OpenLocked and Shutdown clear the flag, so a later folder can
// report its own.
void Fail(State& s, const std::string& what) {
  if (!s.failed) Log::Error("Analytics: " + what + "; reports are dropped");
  s.failed = true;
}

void CloseLocked(State& s) {
  s.file.Close();
}

// The caller holds the mutex. initialized is set before anything can fail, so WriteLine does not
// retry a broken folder on every report.
bool OpenLocked(State& s, const std::string& dir) {
  CloseLocked(s);
  s.dir = dir;
  s.initialized = true;
  s.failed = false;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    Fail(s, "cannot create folder \"" + dir + "\": " + ec.message());
    return false;
  }
  const std::string path = PathIn(dir);
  if (!s.file.Open(path)) {
    Fail(s, "cannot open \"" + path + "\": " + std::strerror(errno));
    return false;
  }
  return true;
}

void WriteLine(const nlohmann::ordered_json& line) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.initialized) OpenLocked(s, Application::persistentDataPath());
  if (!s.file.isOpen()) return;
  const std::string text = line.dump() + "\n";
  if (!s.file.Write(text)) {
    // The message reads errno, so it is built before CloseLocked, which could change it.
    Fail(s, "cannot write \"" + PathIn(s.dir) + "\": " + std::strerror(errno));
    CloseLocked(s);
  }
}

// Called after the event's own keys are set, since ordered_json writes keys in insertion order. An
// empty object adds no "fields" key.
void AddClockAndFields(nlohmann::ordered_json& line, const nlohmann::json& fields,
                       const char* event) {
  if (fields.is_object()) {
    if (!fields.empty()) line["fields"] = fields;
  } else {
    Log::Warning(std::string("Analytics: ") + event +
                 " fields must be an object; left out: " + fields.dump());
  }
  line["frame"] = Time::frameCount();
  line["time"] = FloatJson(Time::time());
}
}  // namespace

nlohmann::json FloatJson(float value) {
  // JSON has no NaN or infinity, so these become null.
  if (!std::isfinite(value)) return nullptr;
  char buf[32];
  // The shortest digits for the float are read back as a double: 0.1f gives "0.1", then the double
  // 0.1.
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  double d = 0.0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

bool Analytics::Initialize(const std::string& dataDir) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return OpenLocked(s, dataDir);
}

void Analytics::Shutdown() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  CloseLocked(s);
  // The next report now opens the default folder, not the one last given to Initialize.
  s.initialized = false;
  s.failed = false;
}

std::string Analytics::filePath() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return PathIn(s.initialized ? s.dir : Application::persistentDataPath());
}

void Analytics::LevelStart(std::string_view level, const nlohmann::json& fields) {
  nlohmann::ordered_json line;
  line["event"] = "level_start";
  line["level"] = std::string(level);
  AddClockAndFields(line, fields, "level_start");
  WriteLine(line);
}

void Analytics::LevelEnd(std::string_view level, std::int64_t score, bool success,
                         const nlohmann::json& fields) {
  nlohmann::ordered_json line;
  line["event"] = "level_end";
  line["level"] = std::string(level);
  line["success"] = success;
  line["score"] = score;
  AddClockAndFields(line, fields, "level_end");
  WriteLine(line);
}

}  // namespace engine::platform
