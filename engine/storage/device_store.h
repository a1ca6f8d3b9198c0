#pragma once
// The device's persistent key-value store: whole numbers, floats and texts under text keys.
//
// Backed by the SQLite database "store.db" in Application::persistentDataPath(), opened on
// first use (or by Open). Every Set / Delete is one committed transaction: killing the
// process at any moment keeps either the old or the new value. Save() makes every earlier
// write durable on disk (a WAL checkpoint with fsync; single writes are not synced one by
// one, so they cost no disk flush each).
//
// A key holds one value of one type: setting it again with another type replaces both, and
// reading it as a type other than the stored one answers the default. A damaged store file is
// logged, kept as "store.db.corrupt-<time>" next to it, and replaced by a fresh store. When
// no store can be opened at all the values live in memory for the run (logged once).
//
// Thread-safe, though the game calls it from the main thread only.
#include <string>
#include <string_view>

namespace engine {

class DeviceStore {
 public:
  static constexpr const char* kFileName = "store.db";

  // Setters answer false (and log) when the value could not be written.
  static bool SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static bool SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static bool SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  static bool HasKey(std::string_view key);
  // The stored type of a key (None when absent): a reader that expects a text can tell a
  // number stored in its place from an empty text.
  enum class ValueType { None, Int, Float, Text };
  static ValueType TypeOf(std::string_view key);
  // Copies the value under `from`, with its type, to `to`. False (logged) when `from` is
  // absent or the write failed.
  static bool CopyKey(std::string_view from, std::string_view to);
  // Whether both keys hold values of the same type and content (false when either is absent).
  static bool SameValue(std::string_view a, std::string_view b);
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();
  // Flushes every write so far to the device. False when that did not happen (for example
  // while the store lives in memory only).
  static bool Save();

  // Switches to the store at `path` (tests, tools). False when it could not be opened and
  // the values are kept in memory instead.
  static bool Open(const std::string& path);
  // Closes the store; the next call opens the default one again.
  static void Close();
  // The file in use; empty while the store lives in memory.
  static std::string path();
  // True while values are not reaching the device: the store lives in memory, or the latest
  // write or flush failed (a read-only or full disk, another instance holding the lock).
  static bool savingFails();
};

}  // namespace engine
