#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/services/core/log_text.h"
#include "game/services/core/type_name.h"

// Who is logging: built from `this` (the class whose method logs; its static type, so a base
// class method logs under the base's name), from an explicit class name for static contexts,
// or from nullptr when the caller is unknown. Resolving the name is deferred until a line is
// actually written.
class DbgCaller {
 public:
  DbgCaller(std::nullptr_t) {}  // NOLINT: unknown caller
  template <class T>
  requires std::is_class_v<T> DbgCaller(const T* /*caller*/)
      : typed_(&SimpleTypeNameOf<T>) {}  // NOLINT
  explicit DbgCaller(std::string_view className) : named_(className) {}

  // "[ClassName]", or "[NoClass]" when unknown.
  std::string Prefix() const;

 private:
  const std::string& (*typed_)() = nullptr;
  std::string_view named_;
};

// The game's log front end: "[Caller] : message" lines on the platform log. Information lines
// are written only while isLoggable is on (off by default); warnings and errors always are.
//   Dbg::Log(this, "Initialization of Mono Service", LogColor::WHITE);
//   Dbg::LogError(DbgCaller("Main"), "missing template");
class Dbg {
 public:
  Dbg() = delete;

  static inline bool isLoggable = false;

  static void Init() {}
  static std::string CurrentClass(const DbgCaller& caller) { return caller.Prefix(); }

  // "{prefix} : {message} " (the format ends in one blank).
  template <class M>
  static void Log(const DbgCaller& caller, const M& message) {
    if (!isLoggable) return;
    WriteInfo(caller.Prefix() + " : " + LogText(message) + " ");
  }
  // "<color=#{color}>{prefix} : {message}</color>".
  template <class M>
  static void Log(const DbgCaller& caller, const M& message, std::string_view color) {
    if (!isLoggable) return;
    WriteInfo(Colored(caller.Prefix() + " : " + LogText(message), color));
  }
  template <class M>
  static void LogWarning(const DbgCaller& caller, const M& message) {
    WriteWarning(caller.Prefix() + " : " + LogText(message));
  }
  template <class M>
  static void LogError(const DbgCaller& caller, const M& message) {
    WriteError(caller.Prefix() + " : " + LogText(message));
  }

 private:
  static std::string Colored(std::string_view text, std::string_view color);
  static void WriteInfo(const std::string& text);
  static void WriteWarning(const std::string& text);
  static void WriteError(const std::string& text);
};
