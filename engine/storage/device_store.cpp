/*
 * Gives the whole process one key-value store behind one mutex. Typed setters convert to the
 * store's variant and go through Write; typed getters go through Read and answer the caller's
 * default when the key is missing or holds another type. Both run inside Locked, which takes the
 * mutex and opens the default store if none is open, while Open, Close and path take the mutex
 * themselves and never trigger that opening. Successful changes are followed by PersistStoreFiles,
 * and a shared flag remembers whether the latest write or file flush failed, for savingFails to
 * report.
 */
#include "engine/storage/device_store.h"

#include <limits>
#include <memory>
#include <mutex>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/store_files.h"

namespace engine {
namespace {
// The mutex guards the other two fields. A null store means none is open yet or Close was called,
// and the next call through Locked opens the default one.
struct State {
  std::mutex mutex;
  std::unique_ptr<KeyValueStore> store;
  bool lastWriteFailed = false;
};
// A function-local static is built on the first call, so the state is ready even for a caller that
// runs during static initialisation.
State& S() {
  static State state;
  return state;
}

// A recovered store comes back non-null, so its note is logged and the store is still used. The
// result can be null when even the in-memory database fails to open, which is why callers test the
// pointer.
std::unique_ptr<KeyValueStore> OpenOrFallBack(const std::string& path) {
  KeyValueStore::OpenResult result;
  std::string note;
  auto store = KeyValueStore::Open(path, result, note);
  if (result == KeyValueStore::OpenResult::kRecovered) Log::Error("DeviceStore: " + note);
  if (store) return store;
  Log::Error("DeviceStore: cannot open the store " + path + ": " + note +
             "; values are kept in memory for this run");
  return KeyValueStore::OpenInMemory();
}

// The open store, opening the default one on first use. Called with the mutex held.
KeyValueStore* Store() {
  auto& s = S();
  // The in-memory fallback fills the pointer too, so a file that failed to open is not tried again
  // on every call, and its failure is logged once.
  if (!s.store) {
    s.store = OpenOrFallBack(Application::persistentDataPath() + "/" + DeviceStore::kFileName);
  }
  return s.store.get();
}

// The mutex is not recursive: `fn` must work on the pointer it is given and must not call Locked
// or a public DeviceStore function, or the thread would block on itself.
template <class F>
auto Locked(F&& fn) {
  std::lock_guard lock(S().mutex);
  return fn(Store());
}

bool Write(std::string_view key, const KeyValueStore::Value& value) {
  return Locked([&](KeyValueStore* store) {
    // A later successful write clears the flag again, so it describes the latest attempt and not
    // the whole run.
    S().lastWriteFailed = !(store && store->Set(key, value));
    if (!S().lastWriteFailed) {
      PersistStoreFiles();
      return true;
    }
    Log::Error("DeviceStore: cannot write \"" + std::string(key) +
               "\": " + (store ? store->lastError() : std::string("no store")));
    return false;
  });
}

// A missing store and a missing key look the same to the caller: an empty optional.
std::optional<KeyValueStore::Value> Read(std::string_view key) {
  return Locked([&](KeyValueStore* store) {
    return store ? store->Get(key) : std::optional<KeyValueStore::Value>();
  });
}
}  // namespace

bool DeviceStore::SetInt(std::string_view key, int value) {
  return Write(key, static_cast<std::int64_t>(value));
}

// With a 32-bit int, a stored 3000000000 is above 2147483647 and gives the default instead of a
// wrapped number.
int DeviceStore::GetInt(std::string_view key, int defaultValue) {
  const auto value = Read(key);
  const auto* i = value ? std::get_if<std::int64_t>(&*value) : nullptr;
  // A number written by anything other than SetInt may not fit.
  if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) {
    return defaultValue;
  }
  return static_cast<int>(*i);
}

bool DeviceStore::SetFloat(std::string_view key, float value) {
  // Widening a float to double is exact, so GetFloat narrows it back to the same number.
  return Write(key, static_cast<double>(value));
}

float DeviceStore::GetFloat(std::string_view key, float defaultValue) {
  const auto value = Read(key);
  const auto* f = value ? std::get_if<double>(&*value) : nullptr;
  return f ? static_cast<float>(*f) : defaultValue;
}

bool DeviceStore::SetString(std::string_view key, std::string_view value) {
  return Write(key, std::string(value));
}

// The value is not const here so that the text can be moved out of it instead of copied.
std::string DeviceStore::GetString(std::string_view key, std::string_view defaultValue) {
  auto value = Read(key);
  auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text ? std::move(*text) : std::string(defaultValue);
}

bool DeviceStore::HasKey(std::string_view key) {
  return Locked([&](KeyValueStore* store) { return store && store->Has(key); });
}

DeviceStore::ValueType DeviceStore::TypeOf(std::string_view key) {
  const auto value = Read(key);
  if (!value) return ValueType::None;
  if (std::holds_alternative<std::int64_t>(*value)) return ValueType::Int;
  if (std::holds_alternative<double>(*value)) return ValueType::Float;
  return ValueType::Text;
}

// The whole variant is passed on, so the type travels with the value. Read and Write each take the
// mutex on their own; wrapping both in Locked would deadlock.
bool DeviceStore::CopyKey(std::string_view from, std::string_view to) {
  const auto value = Read(from);
  if (!value) {
    Log::Error("DeviceStore: cannot copy \"" + std::string(from) + "\": there is no such key");
    return false;
  }
  return Write(to, *value);
}

// Variants compare the held type first, so the integer 1 and the float 1.0 are different. A NaN is
// not the same as itself.
bool DeviceStore::SameValue(std::string_view a, std::string_view b) {
  const auto first = Read(a);
  const auto second = Read(b);
  return first && second && *first == *second;
}

bool DeviceStore::DeleteKey(std::string_view key) {
  return Locked([&](KeyValueStore* store) {
    // Deleting a key that does not exist also succeeds, because the SQL statement completes
    // without touching a row.
    if (store && store->Delete(key)) {
      PersistStoreFiles();
      return true;
    }
    Log::Error("DeviceStore: cannot delete \"" + std::string(key) + "\"");
    return false;
  });
}

bool DeviceStore::DeleteAll() {
  return Locked([&](KeyValueStore* store) {
    if (store && store->DeleteAll()) {
      PersistStoreFiles();
      return true;
    }
    Log::Error("DeviceStore: cannot delete the stored values");
    return false;
  });
}

bool DeviceStore::Save() {
  return Locked([&](KeyValueStore* store) {
    const bool saved = store && store->Flush();
    // An in-memory store never flushes; whether it is failing is told by inMemory().
    if (store && !store->inMemory()) S().lastWriteFailed = !saved;
    if (saved) PersistStoreFiles();
    return saved;
  });
}

bool DeviceStore::savingFails() {
  return Locked(
      [&](KeyValueStore* store) { return !store || store->inMemory() || S().lastWriteFailed; });
}

bool DeviceStore::Open(const std::string& path) {
  std::lock_guard lock(S().mutex);
  // The old connection is closed before the new one opens, so reopening the same path does not
  // compete with the handle held here.
  S().store.reset();
  S().lastWriteFailed = false;
  S().store = OpenOrFallBack(path);
  return S().store && !S().store->inMemory();
}

void DeviceStore::Close() {
  std::lock_guard lock(S().mutex);
  S().store.reset();
  S().lastWriteFailed = false;
}

// Does not open anything, so the answer is also empty before the first use and after Close.
std::string DeviceStore::path() {
  std::lock_guard lock(S().mutex);
  return S().store ? S().store->path() : std::string();
}

}  // namespace engine
