/*
 * Builds each trace line by appending JSON text to one string, so the sequence of appends fixes
 * the key order, and sends it to a binary stream. Open starts a file and resets the failure flag,
 * Write adds a line, and Close flushes and reports the outcome. Once a failure is flagged, Write
 * does nothing until the next Open.
 */
#include "app/support/trace_writer.h"

#include <array>

#include "app/support/json_text.h"

namespace app {
namespace {

// A key that Format writes itself must be listed here, or an extra field of that name could appear
// twice. The size must match the list, since spare slots would be null pointers for IsStandardKey
// to compare.
constexpr std::array<const char*, 12> kStandardKeys = {
    "frame",    "time", "state",   "level", "player", "crowds",
    "progress", "menu", "outcome", "scene", "watch",  "timeScale"};

void AppendOptionalString(std::string& out, const std::optional<std::string>& s) {
  if (s) {
    AppendJsonString(out, *s);
  } else {
    out += "null";
  }
}

void AppendOptionalVec3(std::string& out, const std::optional<engine::Vec3>& v) {
  if (!v) {
    out += "null";
    return;
  }
  out += '[';
  for (int i = 0; i < 3; ++i) {
    if (i) out += ',';
    AppendJsonFloat(out, (*v)[i]);
  }
  out += ']';
}

bool IsStandardKey(const std::string& key) {
  for (const char* k : kStandardKeys) {
    if (key == k) return true;
  }
  return false;
}

}  // namespace

std::string TraceWriter::Format(const TraceFrame& f) {
  std::string out;
  out.reserve(256);
  out += "{\"frame\":";
  out += std::to_string(f.frame);
  out += ",\"time\":";
  AppendJsonFloat(out, f.time);
  if (f.timeScale) {
    out += ",\"timeScale\":";
    AppendJsonFloat(out, *f.timeScale);
  }
  if (f.scene) {
    out += ",\"scene\":";
    AppendJsonString(out, *f.scene);
    out += ",\"watch\":";
    // The watch value is already JSON text, so it goes in unquoted.
    out += f.watch ? *f.watch : std::string("{}");
    out += '}';
    return out;
  }
  out += ",\"state\":";
  AppendOptionalString(out, f.state);
  out += ",\"level\":";
  out += f.level ? std::to_string(*f.level) : "null";
  out += ",\"player\":{\"state\":";
  AppendOptionalString(out, f.player.state);
  out += ",\"pos\":";
  AppendOptionalVec3(out, f.player.pos);
  out += ",\"vel\":";
  AppendOptionalVec3(out, f.player.vel);
  out += "},\"crowds\":[";
  for (std::size_t i = 0; i < f.crowds.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(f.crowds[i]);
  }
  out += "],\"progress\":";
  if (f.progress) {
    AppendJsonFloat(out, *f.progress);
  } else {
    out += "null";
  }
  out += ",\"menu\":";
  AppendOptionalString(out, f.menu);
  if (f.outcome) {
    out += ",\"outcome\":";
    AppendJsonString(out, *f.outcome);
  }
  if (f.watch) {
    out += ",\"watch\":";
    out += *f.watch;
  }
  // On an array, items() would yield indices as keys.
  if (f.extra.is_object()) {
    for (const auto& [key, value] : f.extra.items()) {
      if (IsStandardKey(key)) continue;  // the standard fields have their own slots
      out += ',';
      AppendJsonString(out, key);
      out += ':';
      AppendJson(out, value);
    }
  }
  out += '}';
  return out;
}

bool TraceWriter::Open(const std::string& path) {
  // close() sets failbit when no file was open, so clear() comes after it.
  out_.close();
  out_.clear();
  out_.open(path, std::ios::binary | std::ios::trunc);
  failed_ = !out_.is_open();
  return out_.is_open();
}

void TraceWriter::Write(const TraceFrame& frame) {
  if (!out_.is_open() || failed_) return;
  line_ = Format(frame);
  line_ += '\n';
  out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
  // The stream buffers, so a full disk may show only at a later write or at the flush in Close.
  if (!out_) failed_ = true;
}

bool TraceWriter::Close() {
  // A repeated Close gives the same answer again.
  if (!out_.is_open()) return !failed_;
  out_.flush();
  if (!out_) failed_ = true;
  out_.close();
  if (out_.fail()) failed_ = true;
  return !failed_;
}

}  // namespace app
