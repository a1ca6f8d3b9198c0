#pragma once
// Reads back what a run left in its device store.
#include <sqlite3.h>

#include <string>

namespace scenario {

// An integer under `key` in the run's store, or -1.
inline int Stored(const std::string& dataDir, const std::string& key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2((dataDir + "/store.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

}  // namespace scenario

namespace scenario {

// The text under `key` in the run's store, or "" when there is none; `integrity` gets the
// store's own check ("ok" for a whole file).
inline std::string StoredText(const std::string& dataDir, const std::string& key,
                              std::string* integrity = nullptr) {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open_v2((dataDir + "/store.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (integrity &&
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
      *integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) {
        value.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                     static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

}  // namespace scenario
