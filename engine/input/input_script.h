#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

// One scripted input event, applied on the frame whose Time::frameCount() equals `frame`.
// Pointer positions are screen pixels, origin bottom-left, y up (what finger events report).
struct InputScriptEntry {
  enum class Type { Down, Move, Up, Key, KeyDown, KeyUp, Pause, Resume, Button, Option };
  std::int64_t frame = 0;
  Type type = Type::Down;
  Vec2 position{0.0f};  // Down / Move / Up
  std::string key;      // Key: pressed on `frame`, released on the next; KeyDown / KeyUp: held
  std::string name;     // Button: the UI object to tap; Option: the debug option to set
  double value = 0.0;   // Option
};

struct InputScript {
  std::vector<InputScriptEntry> entries;
  std::string error;  // one line naming the faulty entry; empty when the script is valid
  bool ok() const { return error.empty(); }
};

// A JSON array of {"frame":N,"type":"down"|"move"|"up","x":px,"y":px},
// {"frame":N,"type":"key","key":"space"} (a one-frame tap), {"frame":N,"type":"keydown"|"keyup",
// "key":"left"} (held from the down to the up), {"frame":N,"type":"pause"|"resume"} and
// {"frame":N,"type":"button","name":"..."} and {"frame":N,"type":"option","name":"SetLevel",
// "value":5} (sets a debug option as its panel would), in frame order. Validation is strict:
// unknown fields, a field given twice, a move or up without a finger down, or a second down
// are errors.
InputScript ParseInputScript(std::string_view jsonText);
// Files past this size are refused unread: a parsed entry takes a few times its text in
// memory, and an hour of dense input is well under a megabyte.
constexpr std::uintmax_t kMaxInputScriptBytes = 16u << 20;
InputScript ReadInputScript(const std::string& path);

}  // namespace engine
