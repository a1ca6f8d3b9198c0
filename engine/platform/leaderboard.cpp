/*
 * Keeps the best score, last score and report count of each board in one JSON file. Nothing is
 * cached: ReportScore reads the whole file, changes one entry and writes everything back, while
 * BestScore just reads. A process-wide mutex covers each read-change-write, so reports from
 * several threads do not overwrite each other's result.
 */
#include "engine/platform/leaderboard.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace engine::platform {

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

struct State {
  std::mutex mutex;
  std::string dir;
  bool initialized = false;
};
State& S() {
  static State s;
  return s;
}

// The caller holds the mutex. Before Initialize the path falls back to the persistent data folder.
fs::path FileLocked(State& s) {
  return fs::path(s.initialized ? s.dir : Application::persistentDataPath()) / "leaderboard.json";
}

// The boards on disk; false when the file exists but cannot be used.
bool Read(const fs::path& file, json& boards) {
  boards = json::object();
  std::error_code ec;
  if (!fs::exists(file, ec)) return true;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Leaderboard: cannot read \"" + file.string() + "\"");
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, a syntax error gives a discarded value, which fails the object check
  // below just as a valid array or number does.
  json j = json::parse(text.str(), nullptr, false);
  if (!j.is_object()) {
    fs::path aside = file;
    aside += ".bad";
    fs::rename(file, aside, ec);
    Log::Error("Leaderboard: \"" + file.string() + "\" is not a board file; moved to \"" +
               aside.string() + "\"" + (ec ? " (failed: " + ec.message() + ")" : ""));
    // Once the bad file is moved aside, the caller starts from empty boards. If the move failed,
    // false keeps Write from replacing the only copy.
    return !ec;
  }
  boards = std::move(j);
  return true;
}

// Writes a temporary file beside the target and renames it over, so a failed write leaves the old
// boards intact.
bool Write(const fs::path& file, const json& boards) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  fs::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << boards.dump(2) << '\n';
    // Buffered data may fail only when flushed, so the stream is checked after this. The block
    // then closes it before the rename.
    out.flush();
    if (!out) {
      Log::Error("Leaderboard: cannot write \"" + tmp.string() + "\"");
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, file, ec);
  if (ec) {
    // Logged before the removal, which reuses ec and would overwrite the reason.
    Log::Error("Leaderboard: cannot replace \"" + file.string() + "\": " + ec.message());
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

std::int64_t Int(const json& entry, const char* key, std::int64_t fallback) {
  const auto it = entry.find(key);
  return it != entry.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
}
}  // namespace

void Leaderboard::Initialize(const std::string& dataDir) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.dir = dataDir;
  s.initialized = true;
}

std::string Leaderboard::filePath() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return FileLocked(s).string();
}

bool Leaderboard::ReportScore(std::string_view boardId, std::int64_t score,
                              const std::function<void(bool)>& done) {
  bool ok = false;
  {
    State& s = S();
    std::lock_guard lock(s.mutex);
    const std::string id(boardId);
    if (id.empty()) {
      Log::Error("Leaderboard: a score needs a board id");
    } else {
      const fs::path file = FileLocked(s);
      json boards;
      if (Read(file, boards)) {
        // A new board starts as null and becomes an empty object, as does an entry of the wrong
        // type.
        json& entry = boards[id];
        if (!entry.is_object()) entry = json::object();
        const std::int64_t reports = Int(entry, "reports", 0);
        // The first report sets the best directly, so a first score of -5 is kept rather than
        // losing to 0. Later, a best of 40 and a score of 25 leave 40.
        entry["best"] = reports > 0 ? std::max(Int(entry, "best", score), score) : score;
        entry["last"] = score;
        entry["reports"] = reports + 1;
        ok = Write(file, boards);
      }
      Log::Info("Leaderboard: score " + std::to_string(score) + " on \"" + id + "\" " +
                (ok ? "recorded" : "not recorded"));
    }
  }
  // Also called with false for an empty id or a failed write, on the calling thread before the
  // return.
  if (done) done(ok);  // outside the lock: the answer may report again
  return ok;
}

std::optional<std::int64_t> Leaderboard::BestScore(std::string_view boardId) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  const fs::path file = FileLocked(s);
  std::error_code ec;
  if (!fs::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Unlike Read, this leaves a damaged file in place and answers with no score; an unreadable file
  // gives empty text and ends the same way.
  const json boards = json::parse(text.str(), nullptr, false);
  if (!boards.is_object()) return std::nullopt;
  const auto it = boards.find(std::string(boardId));
  if (it == boards.end() || !it->is_object() || !it->contains("best") ||
      !(*it)["best"].is_number_integer()) {
    return std::nullopt;
  }
  return (*it)["best"].get<std::int64_t>();
}

}  // namespace engine::platform
