/*
 * Turns the JSON text of an input script into a checked list of entries. ReadInputScript vets and
 * loads a file, then hands its text to ParseInputScript, which parses the document and passes each
 * array element to ParseEntry. The finger state and the last frame number are carried from entry
 * to entry, so order matters. Entry helpers report problems by throwing Fault; callers outside see
 * no Fault, only a filled `error` string and an empty entry list.
 */
#include "engine/input/input_script.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "engine/input/key_names.h"

namespace engine {
namespace {

using nlohmann::json;

// Carries only the problem itself; the catch in ParseInputScript puts the entry's index in front
// of it.
struct Fault {
  std::string text;
};

// Messages can quote script text, and a JSON string may hold an escaped line break, so breaks
// become spaces to keep the error on one line.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// ParseEntry calls this before it reads the type's own fields, so a misspelt field is reported
// under the name the script used, not as a missing one: a "down" entry with "X" for "x" gives
// unknown field "X".
void RequireOnly(const json& entry, std::initializer_list<const char*> allowed) {
  for (const auto& [field, value] : entry.items()) {
    bool known = false;
    for (const char* name : allowed) known = known || field == name;
    if (!known) throw Fault{"unknown field \"" + field + "\""};
  }
}

float Coordinate(const json& entry, const char* field) {
  const auto it = entry.find(field);
  if (it == entry.end()) throw Fault{std::string("missing \"") + field + "\""};
  if (!it->is_number()) throw Fault{std::string("\"") + field + "\" must be a number"};
  const double v = it->get<double>();
  // The range is tested on the double, before narrowing, because a value such as 1e300 does not
  // fit a float. Negative coordinates down to -1e7 pass.
  if (!std::isfinite(v) || std::fabs(v) > 1e7) {
    throw Fault{std::string("\"") + field + "\" is out of range"};
  }
  return static_cast<float>(v);
}

std::string Text(const json& entry, const char* field) {
  const auto it = entry.find(field);
  if (it == entry.end()) throw Fault{std::string("missing \"") + field + "\""};
  if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
    throw Fault{std::string("\"") + field + "\" must be a non-empty string"};
  }
  return it->get<std::string>();
}

std::int64_t Frame(const json& entry) {
  const auto it = entry.find("frame");
  if (it == entry.end()) throw Fault{"missing \"frame\""};
  // The JSON library stores plain non-negative integers as unsigned 64-bit, so values above
  // INT64_MAX can arrive here and must be refused before the cast. -1 is stored as signed and 5.0
  // as floating point; both end at the last throw.
  if (it->is_number_unsigned()) {
    if (it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      throw Fault{"\"frame\" is out of range"};
    }
    return static_cast<std::int64_t>(it->get<std::uint64_t>());
  }
  if (it->is_number_integer() && it->get<std::int64_t>() >= 0) return it->get<std::int64_t>();
  throw Fault{"\"frame\" must be a non-negative integer"};
}

// `fingerDown` belongs to the caller and lives across entries: "down" sets it, "up" clears it,
// "move" needs it set. So down, move, up, down passes, while up, move fails at the move.
InputScriptEntry ParseEntry(const json& entry, bool& fingerDown) {
  if (!entry.is_object()) throw Fault{"must be an object"};
  InputScriptEntry out;
  out.frame = Frame(entry);
  const auto type = entry.find("type");
  if (type == entry.end()) throw Fault{"missing \"type\""};
  if (!type->is_string()) throw Fault{"\"type\" must be a string"};
  const std::string& kind = type->get_ref<const std::string&>();
  if (kind == "down" || kind == "move" || kind == "up") {
    RequireOnly(entry, {"frame", "type", "x", "y"});
    out.position = Vec2(Coordinate(entry, "x"), Coordinate(entry, "y"));
    if (kind == "down") {
      if (fingerDown) throw Fault{"\"down\" while the scripted finger is already down"};
      out.type = InputScriptEntry::Type::Down;
      fingerDown = true;
    } else {
      if (!fingerDown) throw Fault{"\"" + kind + "\" without a finger down"};
      out.type = kind == "move" ? InputScriptEntry::Type::Move : InputScriptEntry::Type::Up;
      if (kind == "up") fingerDown = false;
    }
  } else if (kind == "key" || kind == "keydown" || kind == "keyup") {
    RequireOnly(entry, {"frame", "type", "key"});
    out.type = kind == "key"       ? InputScriptEntry::Type::Key
               : kind == "keydown" ? InputScriptEntry::Type::KeyDown
                                   : InputScriptEntry::Type::KeyUp;
    out.key = Text(entry, "key");
    // The key code is looked up only to check the name; the entry keeps the spelling from the
    // script.
    if (!KeyCodeFromName(out.key)) throw Fault{"unknown key \"" + out.key + "\""};
  } else if (kind == "pause" || kind == "resume") {
    RequireOnly(entry, {"frame", "type"});
    out.type = kind == "pause" ? InputScriptEntry::Type::Pause : InputScriptEntry::Type::Resume;
  } else if (kind == "button") {
    RequireOnly(entry, {"frame", "type", "name"});
    out.type = InputScriptEntry::Type::Button;
    // Only checked to be non-empty; whether an object of that name exists is not tested here.
    out.name = Text(entry, "name");
  } else if (kind == "option") {
    RequireOnly(entry, {"frame", "type", "name", "value"});
    out.type = InputScriptEntry::Type::Option;
    out.name = Text(entry, "name");
    const auto value = entry.find("value");
    if (value == entry.end() || !value->is_number()) throw Fault{"\"value\" must be a number"};
    out.value = value->get<double>();
  } else {
    throw Fault{"unknown type \"" + kind + "\""};
  }
  return out;
}

}  // namespace

InputScript ParseInputScript(std::string_view jsonText) {
  InputScript script;
  // The JSON reader takes a NUL byte for the end of the text: whatever follows it would be
  // accepted unread.
  if (const std::size_t at = jsonText.find('\0'); at != std::string_view::npos) {
    script.error = "invalid JSON: a NUL byte at offset " + std::to_string(at);
    return script;
  }
  // A plain parse keeps the last of two equal keys; a script saying two things is refused.
  std::vector<std::set<std::string>> keys;
  std::string duplicate;
  auto callback = [&](int, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) {
      keys.emplace_back();
    } else if (event == json::parse_event_t::object_end && !keys.empty()) {
      keys.pop_back();
    } else if (event == json::parse_event_t::key && !keys.empty() &&
               !keys.back().insert(parsed.get<std::string>()).second && duplicate.empty()) {
      duplicate = parsed.get<std::string>();
    }
    // True tells the parser to keep the value; false would drop it from the document.
    return true;
  };
  json doc;
  try {
    doc = json::parse(jsonText.begin(), jsonText.end(), callback);
  } catch (const json::exception& e) {
    script.error = OneLine(std::string("invalid JSON: ") + e.what());
    return script;
  }
  if (!duplicate.empty()) {
    script.error = OneLine("the key \"" + duplicate + "\" appears twice in one entry");
    return script;
  }
  if (!doc.is_array()) {
    script.error = "expected a JSON array of entries";
    return script;
  }
  bool fingerDown = false;
  // Frames are never negative, so the first entry passes against 0. Equal frames are allowed: 3,
  // 3, 5 is accepted, and 5, 4 is refused at the 4.
  std::int64_t lastFrame = 0;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    try {
      InputScriptEntry entry = ParseEntry(doc[i], fingerDown);
      if (entry.frame < lastFrame) {
        throw Fault{"frame " + std::to_string(entry.frame) + " comes after frame " +
                    std::to_string(lastFrame) + "; entries must be in frame order"};
      }
      lastFrame = entry.frame;
      script.entries.push_back(std::move(entry));
    } catch (const Fault& fault) {
      // Entries before the faulty one were already stored; they are dropped so that a failed
      // script cannot be half played.
      script.entries.clear();
      script.error = OneLine("entry at index " + std::to_string(i) + ": " + fault.text);
      return script;
    }
  }
  return script;
}

InputScript ReadInputScript(const std::string& path) {
  InputScript script;
  std::error_code ec;
  // On some platforms a folder opens as a stream and fails only when read, so it is caught here
  // with a clearer message.
  if (std::filesystem::is_directory(path, ec)) {
    script.error = "input script \"" + path + "\" is a folder";
    return script;
  }
  const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
  // When the size cannot be read, `ec` is set and the limit is skipped; the open below then
  // decides.
  if (!ec && bytes > kMaxInputScriptBytes) {
    script.error = "input script \"" + path + "\" is " + std::to_string(bytes) +
                   " bytes; the limit is " + std::to_string(kMaxInputScriptBytes);
    return script;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    script.error = "cannot read input script \"" + path + "\"";
    return script;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file does not set badbit on `in`; its empty text goes on to the parser, which refuses
  // it as invalid JSON.
  if (in.bad()) {
    script.error = "cannot read input script \"" + path + "\"";
    return script;
  }
  script = ParseInputScript(text.str());
  if (!script.ok()) script.error = "input script \"" + path + "\": " + script.error;
  return script;
}

}  // namespace engine
