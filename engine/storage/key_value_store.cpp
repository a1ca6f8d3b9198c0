/*
 * Keeps typed values in one SQLite table, a row per key with a kind number that tells how to read
 * the value column. Opening makes a connection and lets Prepare check the file, switch the
 * journal, create the table and compile the statements; a file classed as damaged is moved aside
 * and the opening is tried once more. Afterwards each operation binds its parameters to its own
 * compiled statement, steps it once and resets it for the next call. An empty path marks the
 * in-memory variant, which skips the WAL requirement and cannot be flushed.
 */
#include "engine/storage/key_value_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

namespace engine {
namespace {
namespace fs = std::filesystem;

// How long SQLite keeps retrying a lock held by another connection before the call fails as busy.
constexpr int kBusyTimeoutMs = 2000;
// These numbers are stored in the files and repeated in the schema's CHECK, so changing one would
// make existing rows read as the wrong type.
enum Kind : int { kInt = 1, kFloat = 2, kText = 3 };

// The value column has no declared type, so SQLite converts nothing on the way in: the text "12"
// stays text and an integer stays an integer. IF NOT EXISTS leaves the table of an existing store
// as it is.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (1, 2, 3)),"
    " value"
    ") WITHOUT ROWID";

// Why a store could not be made ready: a damaged or foreign file is moved aside, anything
// else (no access, locked, disk full) must leave the file alone.
enum class Failure { kNone, kDamaged, kUnavailable };

// Prepare turns on extended result codes, which carry detail above the low byte.
// SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT, so the mask makes every
// variant of damage match.
Failure Classify(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Failure::kDamaged
                                                               : Failure::kUnavailable;
}

// Never hands SQLite a null pointer: that would bind NULL instead of an empty text.
const char* Chars(std::string_view s) {
  return s.data() ? s.data() : "";
}

// First column of the first rows (up to `maxRows`, joined by "; ") of a statement without
// parameters.
int QueryText(sqlite3* db, const char* sql, std::string& out, int maxRows = 1) {
  out.clear();
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  for (int row = 0; rc == SQLITE_OK && row < maxRows; ++row) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      if (row > 0) out += "; ";
      std::string line = text ? reinterpret_cast<const char*>(text) : "";
      // Keeps the joined text on one line for the log.
      std::replace(line.begin(), line.end(), '\n', ' ');
      out += line;
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
      break;
    }
  }
  sqlite3_finalize(statement);
  return rc;
}

// UTC digits with a single dash: names sort by time and hold no character that file systems
// refuse.
std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// Renames the store and its WAL to "<path>.corrupt-<time>[-n]" ("-wal" kept as the suffix so
// SQLite can open the pair again); the shared-memory index is rebuilt by SQLite and dropped.
std::string MoveAside(const std::string& path, std::string& why) {
  std::error_code ec;
  std::string target = path + ".corrupt-" + Timestamp();
  // A second move within the same second finds the plain name taken and tries "-2", then "-3". The
  // "-wal" name is tested as well, because a rename could replace a file kept earlier.
  for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
    target = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
  }
  // The main file goes first: if this fails, nothing has moved yet and the empty result tells Open
  // to give up.
  fs::rename(path, target, ec);
  if (ec) {
    why = ec.message();
    return "";
  }
  // A WAL left under the old name would lie next to the fresh database that Open is about to
  // create there.
  if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", target + "-wal", ec);
  fs::remove(path + "-shm", ec);
  return target;
}
}  // namespace

// One compiled statement per operation, kept as long as the connection. Finalizing a null pointer
// does nothing, so a set that Prepare filled only in part is released correctly too.
struct KeyValueStore::Statements {
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* clear = nullptr;
  ~Statements() {
    for (sqlite3_stmt* s : {set, get, has, remove, clear}) sqlite3_finalize(s);
  }
};

// Members are destroyed after this body runs, so without the explicit reset the connection would
// be closed while its statements still exist.
KeyValueStore::~KeyValueStore() {
  statements_.reset();
  if (db_) sqlite3_close_v2(db_);
}

// The order matters: the checks come before anything that writes, and the table must exist before
// the statements that name it can be compiled. The returned code decides in Open whether the file
// is moved aside or left alone.
int KeyValueStore::Prepare(std::string& why) {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  auto fail = [&](int rc) {
    why = sqlite3_errmsg(db_);
    return rc;
  };
  // Read-only checks first: a file that turns out not to be ours is moved aside unchanged.
  std::string text;
  // quick_check answers the single row "ok", or up to three rows that each describe a problem.
  if (int rc = QueryText(db_, "PRAGMA quick_check(3)", text, 3); rc != SQLITE_OK) {
    return fail(rc);
  }
  // Damage found this way arrives as rows with a successful result code, so it is turned into
  // SQLITE_CORRUPT for Classify to recognise.
  if (text != "ok") {
    why = "the integrity check failed: " + text;
    return SQLITE_CORRUPT;
  }
  // A table of the same name from anything else is not ours to write into.
  std::vector<std::string> columns;
  {
    // For a table that does not exist this query gives no rows, so a new file leaves `columns`
    // empty and passes the check below.
    sqlite3_stmt* info = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1,
                                &info, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(info) == SQLITE_ROW) {
      columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
    }
    sqlite3_finalize(info);
    if (rc != SQLITE_OK) return fail(rc);
  }
  if (!columns.empty() && columns != std::vector<std::string>{"key", "kind", "value"}) {
    why = "the file holds a different table layout";
    return SQLITE_CORRUPT;
  }
  if (int rc = QueryText(db_, "PRAGMA journal_mode=WAL", text); rc != SQLITE_OK) return fail(rc);
  if (!inMemory() && text != "wal") {
    why = "the store cannot use a write-ahead log (journal mode " + text + ")";
    // This code is not one that Classify counts as damage, so the file stays where it is.
    return SQLITE_CANTOPEN;
  }
  if (int rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
      rc != SQLITE_OK) {
    return fail(rc);
  }
  if (int rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    return fail(rc);
  }
  statements_ = std::make_unique<Statements>();
  const std::pair<sqlite3_stmt**, const char*> sql[] = {
      {&statements_->set, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
      {&statements_->get, "SELECT kind, value FROM prefs WHERE key = ?1"},
      {&statements_->has, "SELECT 1 FROM prefs WHERE key = ?1"},
      {&statements_->remove, "DELETE FROM prefs WHERE key = ?1"},
      {&statements_->clear, "DELETE FROM prefs"},
  };
  for (const auto& [slot, text] : sql) {
    // Each statement is written straight into its slot in `statements_`, so when a later one fails
    // the destructor finalizes the earlier ones. The persistent flag tells SQLite that they will
    // be kept and reused.
    if (int rc = sqlite3_prepare_v3(db_, text, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        rc != SQLITE_OK) {
      return fail(rc);
    }
  }
  return SQLITE_OK;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path, OpenResult& result,
                                                   std::string& note) {
  // One complete try at the path. It runs a second time, unchanged, once a damaged file is out of
  // the way.
  auto attempt = [&path](Failure& failure, std::string& why) -> std::unique_ptr<KeyValueStore> {
    std::error_code ec;
    // A bare file name such as "store.db" has no parent folder to create. A failure to create one
    // is not reported here; the open below fails instead.
    if (const fs::path parent = fs::path(path).parent_path(); !parent.empty()) {
      fs::create_directories(parent, ec);
    }
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    store->path_ = path;
    // The handle goes directly into the object, so its destructor closes it on every early return.
    // SQLite usually supplies a handle even when opening fails, and the message is read from it.
    int rc = sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
      why = store->db_ ? sqlite3_errmsg(store->db_) : sqlite3_errstr(rc);
      // Opening barely looks at the contents; damage shows up in Prepare, so a failure at this
      // point never moves the file.
      failure = Failure::kUnavailable;
      return nullptr;
    }
    rc = store->Prepare(why);
    if (rc != SQLITE_OK) {
      failure = Classify(rc);
      return nullptr;  // closes the connection before anything touches the file
    }
    failure = Failure::kNone;
    return store;
  };

  Failure failure = Failure::kNone;
  std::string why;
  if (auto store = attempt(failure, why)) {
    result = OpenResult::kOpened;
    return store;
  }
  // Only damage continues past here. Moving a file that is merely locked or unreadable would hide
  // good data.
  if (failure != Failure::kDamaged) {
    result = OpenResult::kFailed;
    note = why;
    return nullptr;
  }
  std::string moveWhy;
  const std::string moved = MoveAside(path, moveWhy);
  if (moved.empty()) {
    result = OpenResult::kFailed;
    note = why + "; the damaged file could not be moved aside: " + moveWhy;
    return nullptr;
  }
  std::string freshWhy;
  // The path is free now, so the same steps create an empty store.
  auto fresh = attempt(failure, freshWhy);
  if (!fresh) {
    result = OpenResult::kFailed;
    note =
        why + "; the file was moved to " + moved + " but a fresh store cannot be made: " + freshWhy;
    return nullptr;
  }
  result = OpenResult::kRecovered;
  note = "the store " + path + " was damaged (" + why + "); it was moved to " + moved +
         " and a fresh store was started";
  return fresh;
}

// `path_` stays empty, and that is what makes inMemory() true and lets Prepare accept a journal
// mode other than WAL.
std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  std::string why;
  if (sqlite3_open_v2(":memory:", &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK ||
      store->Prepare(why) != SQLITE_OK) {
    return nullptr;
  }
  return store;
}

// The result is taken before the reset, which makes the statement usable again. Clearing the
// bindings drops the copied key and value. A statement that changes no row also ends in
// SQLITE_DONE and counts as success.
bool KeyValueStore::Run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

bool KeyValueStore::Set(std::string_view key, const Value& value) {
  sqlite3_stmt* s = statements_->set;
  // The length is passed explicitly because a string_view need not end in a zero. SQLITE_TRANSIENT
  // makes SQLite take its own copy, so the caller's buffer is not needed after the call.
  sqlite3_bind_text(s, 1, Chars(key), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (const auto* i = std::get_if<std::int64_t>(&value)) {
    sqlite3_bind_int(s, 2, kInt);
    sqlite3_bind_int64(s, 3, *i);
  } else if (const auto* f = std::get_if<double>(&value)) {
    // SQLite keeps NaN as NULL; Get turns a NULL float back into NaN.
    sqlite3_bind_int(s, 2, kFloat);
    sqlite3_bind_double(s, 3, *f);
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_int(s, 2, kText);
    sqlite3_bind_text(s, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  return Run(s);
}

// The kind column, not SQLite's own type of the value, picks the variant's type. An unknown kind
// reads as a missing key.
std::optional<KeyValueStore::Value> KeyValueStore::Get(std::string_view key) {
  sqlite3_stmt* s = statements_->get;
  sqlite3_bind_text(s, 1, Chars(key), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<Value> out;
  if (sqlite3_step(s) == SQLITE_ROW) {
    switch (sqlite3_column_int(s, 0)) {
      case kInt:
        out = static_cast<std::int64_t>(sqlite3_column_int64(s, 1));
        break;
      case kFloat:
        out = sqlite3_column_type(s, 1) == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                       : sqlite3_column_double(s, 1);
        break;
      case kText: {
        // The text is fetched before its size, since fetching may convert the value and the size
        // must describe the converted form. The string is built before the reset, after which the
        // pointer is no longer valid.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const int size = sqlite3_column_bytes(s, 1);
        out = text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
        break;
      }
      default:
        break;
    }
  }
  // Without the reset the read would stay open and could hold back the checkpoint in Flush.
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return out;
}

bool KeyValueStore::Has(std::string_view key) {
  sqlite3_stmt* s = statements_->has;
  sqlite3_bind_text(s, 1, Chars(key), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const bool found = sqlite3_step(s) == SQLITE_ROW;
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return found;
}

bool KeyValueStore::Delete(std::string_view key) {
  sqlite3_stmt* s = statements_->remove;
  sqlite3_bind_text(s, 1, Chars(key), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return Run(s);
}

bool KeyValueStore::DeleteAll() {
  return Run(statements_->clear);
}

bool KeyValueStore::Flush() {
  if (inMemory()) return false;
  // The truncating checkpoint copies the whole log into the database and cuts the log to zero
  // length. Another connection that keeps reading or writing past the busy timeout makes it fail.
  return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) ==
         SQLITE_OK;
}

std::string KeyValueStore::lastError() const {
  return db_ ? sqlite3_errmsg(db_) : "no database";
}

}  // namespace engine
