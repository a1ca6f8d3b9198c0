#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One SQLite database of typed values under text keys. Keys and values only ever travel as
// bound parameters. Each write is one statement in autocommit mode, so it is one transaction:
// a crash or a kill leaves either the old or the new value, never part of one.
//
// Journal: WAL with synchronous=NORMAL. A commit survives the process being killed at once
// (it is in the OS's file cache); after a power loss the last commits before a Flush() may
// be missing but the file is never damaged. Flush() checkpoints the WAL into the database
// with a sync of both files, so everything written before it is durable.
class KeyValueStore {
 public:
  using Value = std::variant<std::int64_t, double, std::string>;

  enum class OpenResult { kOpened, kRecovered, kFailed };

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Opens or creates the store at `path`. A file that is not a sound store of ours (not a
  // database, damaged, or a foreign schema) is renamed to "<path>.corrupt-<UTC time>" (its
  // WAL along with it), so nothing is lost, and a fresh store takes its place: `result` is
  // kRecovered and `note` names the moved file. nullptr with kFailed and `note` set when no
  // store can be opened there (no access, disk full, locked by another process...).
  static std::unique_ptr<KeyValueStore> Open(const std::string& path, OpenResult& result,
                                             std::string& note);
  // A store that lives only as long as the process; the fallback when the file cannot open.
  static std::unique_ptr<KeyValueStore> OpenInMemory();

  const std::string& path() const { return path_; }
  bool inMemory() const { return path_.empty(); }

  bool Set(std::string_view key, const Value& value);
  std::optional<Value> Get(std::string_view key);
  bool Has(std::string_view key);
  bool Delete(std::string_view key);
  bool DeleteAll();
  bool Flush();

  // The last SQLite error message, for logs.
  std::string lastError() const;

 private:
  KeyValueStore() = default;
  struct Statements;
  // SQLite result code of the first failing step (0 when everything is ready).
  int Prepare(std::string& why);
  bool Run(sqlite3_stmt* statement);

  sqlite3* db_ = nullptr;
  std::string path_;
  std::unique_ptr<Statements> statements_;
};

}  // namespace engine
