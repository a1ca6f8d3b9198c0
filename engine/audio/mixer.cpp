// The game side of the mixer: groups, parameters and the bookkeeping behind the voices.
#include "engine/audio/mixer.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/audio/audio_stream.h"
#include "engine/audio/stream_worker.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/resources/resource_path.h"

namespace engine {
namespace {
// Handed out by reference when a group handle or index is invalid, so it must outlive every
// caller; a local string would dangle.
const std::string kEmpty;

// Cuts a path at each '/', returning views into the caller's text, which must therefore outlive
// the result. "Master/SFX" gives "Master" and "SFX". An empty path gives one empty segment, and a
// trailing slash adds an empty one at the end, because the loop still runs when start equals the
// size.
std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    out.push_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return out;
}
}  // namespace

const std::string& AudioMixerGroup::name() const {
  return *this ? mixer_->GroupName(index_) : kEmpty;
}

const std::string& AudioMixerGroup::path() const {
  return *this ? mixer_->GroupPath(index_) : kEmpty;
}

Mixer::Mixer() {
  // The root must stay at index 0: master() returns that index, and its parent of -1 is what stops
  // the multiplication in UpdateGroupTargets.
  groups_.push_back({"Master", "Master", -1, 0.f});
  for (auto& t : groupTarget_) t.store(1.f, std::memory_order_relaxed);
  // Filled from the highest index down, because slots are taken from the back: voice 0 and shot 0
  // are handed out first.
  for (int i = kMaxVoices - 1; i >= 0; --i) freeVoices_.push_back(i);
  for (int i = kMaxOneShots - 1; i >= 0; --i) freeShots_.push_back(i);
  liveShots_.reserve(kMaxOneShots);
}

Mixer::~Mixer() {
  // The worker is told to drop each stream by raw pointer while the shared pointers in these lists
  // still hold it; the members are destroyed only after this body.
  for (const auto& [seq, stream] : retiredStreams_) StreamWorker::Remove(stream.get());
  for (const PreparedStream& p : prepared_) StreamWorker::Remove(p.stream.get());
}

// ---- groups and parameters ----

const std::string& Mixer::GroupName(int index) const {
  // The reference points into the groups_ vector, so it holds only until AddGroup next makes that
  // vector grow.
  return index >= 0 && index < static_cast<int>(groups_.size()) ? groups_[index].name : kEmpty;
}

const std::string& Mixer::GroupPath(int index) const {
  return index >= 0 && index < static_cast<int>(groups_.size()) ? groups_[index].path : kEmpty;
}

AudioMixerGroup Mixer::FindGroup(std::string_view name) const {
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].name == name) return AudioMixerGroup(this, static_cast<int>(i));
  }
  return {};
}

std::vector<AudioMixerGroup> Mixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<AudioMixerGroup> out;
  // Views into subPath; comparing whole segments instead of raw text is what keeps "SFX" from
  // matching "SFXBus".
  const auto wanted = Segments(subPath);
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const auto have = Segments(groups_[i].path);
    bool match = subPath.empty();
    // The bound is written as a sum because the sizes are unsigned: have.size() - wanted.size()
    // would wrap around when the wanted path is the longer one. With 2 wanted segments and 3
    // present, starts 0 and 1 are tried. An empty subPath skips the loop and matches every group.
    for (std::size_t start = 0; !match && start + wanted.size() <= have.size(); ++start) {
      match = std::equal(wanted.begin(), wanted.end(), have.begin() + static_cast<long>(start));
    }
    if (match) out.emplace_back(this, static_cast<int>(i));
  }
  return out;
}

AudioMixerGroup Mixer::AddGroup(std::string name, std::string_view parent) {
  // A '/' inside a name would make the joined path split into more segments than there are groups
  // in the chain.
  if (name.empty() || name.find('/') != std::string::npos) {
    Log::Error("Mixer: invalid group name \"" + name + "\"");
    return {};
  }
  const AudioMixerGroup parentGroup = FindGroup(parent);
  if (!parentGroup) {
    Log::Error("Mixer: group \"" + name + "\" names the unknown parent \"" + std::string(parent) +
               "\"");
    return {};
  }
  // Looked up before the limit is checked, so naming an existing group again still succeeds when
  // the mixer is full. The same name under another parent is a separate group, though FindGroup
  // will only ever return the first of them.
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].name == name && groups_[i].parent == parentGroup.index()) {
      return AudioMixerGroup(this, static_cast<int>(i));
    }
  }
  if (static_cast<int>(groups_.size()) >= kMaxGroups) {
    Log::Error("Mixer: cannot add group \"" + name + "\": the mixer has " +
               std::to_string(kMaxGroups) + " groups");
    return {};
  }
  // Appending keeps the order UpdateGroupTargets relies on: the parent was found above, so its
  // index is always lower than the new one.
  groups_.push_back(
      {name, groups_[parentGroup.index()].path + "/" + name, parentGroup.index(), 0.f});
  UpdateGroupTargets();
  return AudioMixerGroup(this, static_cast<int>(groups_.size()) - 1);
}

bool Mixer::ExposeParameter(std::string parameter, std::string_view group) {
  const AudioMixerGroup g = FindGroup(group);
  if (!g || parameter.empty()) {
    Log::Error("Mixer: cannot expose \"" + parameter + "\": no group \"" + std::string(group) +
               "\"");
    return false;
  }
  return ExposeParameterOf(std::move(parameter), g.index());
}

// Exposing a parameter again for the same group succeeds without change; moving it to another
// group is refused. One group may have several parameters, all of which then reach the same
// attenuation.
bool Mixer::ExposeParameterOf(std::string parameter, int group) {
  auto it = parameters_.find(parameter);
  if (it != parameters_.end() && it->second != group) {
    Log::Error("Mixer: parameter \"" + parameter + "\" already belongs to group \"" +
               groups_[it->second].path + "\"");
    return false;
  }
  parameters_[std::move(parameter)] = group;
  return true;
}

float Mixer::DecibelsToGain(float decibels) {
  // Negated so that NaN also ends up as silence. At or below -80 dB the gain is exactly 0 rather
  // than 0.0001; -20 dB gives 0.1, and anything above 20 dB is held at a gain of 10.
  if (!(decibels > kMinDecibels)) return 0.f;
  return std::pow(10.f, std::min(decibels, kMaxDecibels) / 20.f);
}

bool Mixer::SetFloat(std::string_view parameter, float decibels) {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) {
    Log::Warning("Mixer: no exposed parameter \"" + std::string(parameter) + "\"");
    return false;
  }
  // Tested before clamping, since std::clamp would let NaN through. Negative infinity is refused
  // too; silence is requested with kMinDecibels.
  if (!std::isfinite(decibels)) {
    Log::Error("Mixer: parameter \"" + std::string(parameter) + "\" cannot be set to " +
               std::to_string(decibels));
    return false;
  }
  groups_[it->second].decibels = std::clamp(decibels, kMinDecibels, kMaxDecibels);
  UpdateGroupTargets();
  return true;
}

bool Mixer::GetFloat(std::string_view parameter, float& decibels) const {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  // The group's own attenuation, without that of its parents.
  decibels = groups_[it->second].decibels;
  return true;
}

// Recomputes each group's total gain and publishes it for MixChunk, which glides towards it. With
// Master and SFX both at -20 dB, SFX gets 0.1 * 0.1 = 0.01. Relaxed stores are enough because each
// target is a complete value on its own and guards no other data.
void Mixer::UpdateGroupTargets() {
  // Parents always precede their children, so one pass multiplies down the tree.
  std::array<float, kMaxGroups> effective{};
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const float own = DecibelsToGain(groups_[i].decibels);
    effective[i] = groups_[i].parent >= 0 ? own * effective[groups_[i].parent] : own;
    groupTarget_[i].store(effective[i], std::memory_order_relaxed);
  }
}

bool Mixer::LoadLayout(std::string_view resourcePath) {
  std::string error;
  const auto file = ResolveResourceFile(resourcePath, {".json"}, &error);
  if (!file) {
    Log::Error("Mixer: cannot load layout \"" + std::string(resourcePath) + "\": " + error);
    return false;
  }
  std::ifstream in(*file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off, so malformed text comes back as a discarded value,
  // tested next.
  const nlohmann::json layout = nlohmann::json::parse(text.str(), nullptr, false);
  if (layout.is_discarded()) {
    Log::Error("Mixer: layout \"" + std::string(resourcePath) + "\" is not valid JSON");
    return false;
  }
  return ApplyLayout(layout, resourcePath);
}

bool Mixer::ApplyLayout(const nlohmann::json& layout, std::string_view source) {
  const std::string where = "Mixer layout \"" + std::string(source) + "\"";
  if (!layout.is_object() || !layout.contains("groups") || !layout["groups"].is_array()) {
    Log::Error(where + ": expected an object with a \"groups\" list");
    return false;
  }
  // Entries are applied in order, and a parent must already exist when its child is reached; a
  // child listed first is logged by AddGroup and skipped. Skipped entries do not change the
  // result, which is still true.
  for (const auto& entry : layout["groups"]) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
      Log::Error(where + ": skipped a group without a \"name\" text: " + entry.dump());
      continue;
    }
    const std::string name = entry["name"].get<std::string>();
    std::string parent = "Master";
    if (entry.contains("parent")) {
      if (!entry["parent"].is_string()) {
        Log::Error(where + ": group \"" + name + "\" has a \"parent\" that is not a text");
        continue;
      }
      parent = entry["parent"].get<std::string>();
    }
    // Lets a layout set the root's volume or parameter. Without this case, "Master" would be added
    // as a child of itself by name, giving "Master/Master".
    const bool isRoot = name == "Master" && !entry.contains("parent");
    const AudioMixerGroup group = isRoot ? master() : AddGroup(name, parent);
    if (!group) continue;
    if (entry.contains("volume")) {
      if (entry["volume"].is_number() && std::isfinite(entry["volume"].get<double>())) {
        // Written directly, since the group may have no parameter to go through; the targets are
        // published once after the loop. An entry without "volume" leaves an existing group's
        // level as it was.
        groups_[group.index()].decibels =
            std::clamp(entry["volume"].get<float>(), kMinDecibels, kMaxDecibels);
      } else {
        Log::Error(where + ": group \"" + name + "\" has a \"volume\" that is not a number");
      }
    }
    if (entry.contains("parameter")) {
      if (entry["parameter"].is_string()) {
        ExposeParameterOf(entry["parameter"].get<std::string>(), group.index());
      } else {
        Log::Error(where + ": group \"" + name + "\" has a \"parameter\" that is not a text");
      }
    }
  }
  UpdateGroupTargets();
  return true;
}

// ---- drive ----

void Mixer::SetDrive(Drive drive) {
  if (drive == Drive::Clock) {
    // Starts counting from now, so time that passed under another drive is not mixed as a backlog.
    clockLast_ = Time::unscaledTime();
    clockCarry_ = 0.0;
  }
  drive_ = drive;
}

// Turns the game time elapsed since the last call into whole frames and renders them without
// output. The fraction is carried so that rounding never accumulates: 0.0166 s is 796.8 frames, so
// 796 are rendered and 0.8 is kept; the next equal step makes 797.6 and renders 797.
void Mixer::CatchUpClock() {
  const double now = Time::unscaledTime();
  double delta = now - clockLast_;
  if (delta < 0.0) delta = now;  // the clock was reset: it restarted from 0
  clockLast_ = now;
  const double exact = delta * kSampleRate + clockCarry_;
  auto frames = static_cast<std::int64_t>(std::floor(exact));
  clockCarry_ = exact - static_cast<double>(frames);
  // A stalled game (a debugger, a long load) is not worth minutes of catching up.
  frames = std::min<std::int64_t>(frames, std::int64_t{kSampleRate} * 600);
  // Pending commands must be applied even if no time has passed, for which the loop below runs
  // once with 0 frames.
  if (frames <= 0 && commands_.Empty()) return;
  do {
    const int n = static_cast<int>(std::min<std::int64_t>(frames, 1 << 16));
    Render(nullptr, n);
    frames -= n;
  } while (frames > 0);
}

void Mixer::Pump() {
  if (drive_ == Drive::Clock) CatchUpClock();
  // Read once, with acquire: every command up to this number has been applied, so a clip or stream
  // retired at or before it is no longer used by the audio side.
  const std::uint64_t done = processedSeq();
  std::erase_if(retired_, [done](const auto& r) { return r.first <= done; });
  std::erase_if(retiredStreams_, [done](const auto& r) {
    if (r.first > done) return false;
    StreamWorker::Remove(r.second.get());
    return true;
  });
  for (std::size_t i = 0; i < liveShots_.size();) {
    const int idx = liveShots_[i];
    ShotBook& book = shotBooks_[idx];
    // A slot is reclaimed only when the audio side reports this very generation as finished; an
    // older value left by the slot's previous shot does not match. Until then the book's clip
    // pointer keeps the samples alive.
    if (shotDone_[idx].load(std::memory_order_acquire) != book.gen) {
      ++i;
      continue;
    }
    // Shots disowned by ForgetShots are not counted, so they cannot lower the count of a voice
    // that has since taken over the slot.
    if (book.counted && voiceShots_[book.voice] > 0) --voiceShots_[book.voice];
    book = ShotBook{};
    freeShots_.push_back(idx);
    // Filling the gap with the last entry avoids shifting the list; i stays put so that the moved
    // entry is examined as well.
    liveShots_[i] = liveShots_.back();
    liveShots_.pop_back();
  }
}

// ---- voices ----

void Mixer::Submit(Command command) {
  // Brings the mix up to the present before queueing, because Render applies commands before it
  // advances: otherwise a Play would also be charged the time that passed before it was issued.
  if (drive_ == Drive::Clock) CatchUpClock();
  command.seq = ++submitted_;
  if (commands_.TryPush(command)) return;
  if (drive_ != Drive::Device) {
    // This thread is the consumer: make room by applying what is queued.
    ApplyCommands();
    // One ApplyCommands call takes up to 8192 commands and the ring is sized 4096, so there is
    // room now.
    commands_.TryPush(command);
    return;
  }
  // Full only if the callback has stalled for thousands of commands; wait a little for it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
  while (!commands_.TryPush(command)) {
    if (std::chrono::steady_clock::now() > deadline) {
      Log::Error("Mixer: the audio device stopped taking commands; one was dropped");
      return;
    }
    std::this_thread::yield();
  }
}

int Mixer::BindVoice() {
  if (freeVoices_.empty()) {
    if (!warnedVoices_) {
      Log::Error("Mixer: all " + std::to_string(kMaxVoices) +
                 " voices are in use; new voices stay silent");
      warnedVoices_ = true;
    }
    return -1;
  }
  const int voice = freeVoices_.back();
  freeVoices_.pop_back();
  voiceShots_[voice] = 0;
  Command c;
  c.op = Command::Op::Bind;
  c.voice = voice;
  Submit(c);
  return voice;
}

void Mixer::UnbindVoice(int voice, AudioClipPtr clip) {
  if (voice < 0) return;
  // The old shots play no further part in this slot's count, which the next owner starts from
  // zero.
  ForgetShots(voice);
  Command c;
  c.op = Command::Op::Unbind;
  c.voice = voice;
  Submit(c);
  // Must follow the Submit: the clip is tagged with the newest sequence number, which has to be
  // that of the unbind or later. Retired earlier, it could be freed while the voice still reads
  // it.
  RetireClip(std::move(clip));
  // Safe to hand out again at once: the ring keeps the unbind ahead of any later bind, and
  // play generations are unique, so nothing the old voice published can be mistaken.
  freeVoices_.push_back(voice);
}

void Mixer::RetireClip(AudioClipPtr clip) {
  if (clip) retired_.emplace_back(submitted_, std::move(clip));
}

std::shared_ptr<AudioStream> Mixer::NewStream(const AudioClip& clip, bool now) {
  std::shared_ptr<AudioStream> stream = AudioStream::Open(clip);
  if (!stream) return nullptr;
  // The clock-driven mix produces no samples, so its streams are neither primed nor filled ahead
  // here.
  if (drive_ != Drive::Clock) {
    stream->setPrimed(true);
    if (now) stream->Fill();
  }
  StreamWorker::Add(stream);
  return stream;
}

std::shared_ptr<AudioStream> Mixer::OpenStream(const AudioClip& clip) {
  for (PreparedStream& p : prepared_) {
    // Matched by clip identity. An entry whose stream could not be opened is passed over, and the
    // voice gets a newly opened one below.
    if (p.clip.get() != &clip || !p.stream) continue;
    std::shared_ptr<AudioStream> ready = std::move(p.stream);
    // Replaces the stream just given away, so the clip's next start finds one ready; the worker
    // decodes it, and this thread does not wait for the first block.
    p.stream = NewStream(clip, false);
    return ready;
  }
  // The first block here, before the worker knows the stream: a voice told to play at once
  // starts on decoded frames.
  return NewStream(clip, true);
}

void Mixer::PrepareStream(const AudioClipPtr& clip) {
  if (!clip || !clip->streamed() || drive_ == Drive::Clock) return;
  for (const PreparedStream& p : prepared_) {
    if (p.clip == clip) return;
  }
  prepared_.push_back({clip, NewStream(*clip, false)});
}

void Mixer::RetireStream(std::shared_ptr<AudioStream> stream) {
  if (stream) retiredStreams_.emplace_back(submitted_, std::move(stream));
}

bool Mixer::StartShot(int voice, AudioClipPtr clip, float scale) {
  // Reclaims finished slots first, so that the limit counts only shots that are still running.
  Pump();
  if (freeShots_.empty()) {
    if (!warnedShots_) {
      Log::Warning("Mixer: " + std::to_string(kMaxOneShots) +
                   " one-shots are playing; further ones are skipped until some end");
      warnedShots_ = true;
    }
    return false;
  }
  const int idx = freeShots_.back();
  freeShots_.pop_back();
  ShotBook& book = shotBooks_[idx];
  book.clip = std::move(clip);
  book.voice = voice;
  book.gen = NextGen();
  book.counted = true;
  ++voiceShots_[voice];
  liveShots_.push_back(idx);
  Command c;
  c.op = Command::Op::Shot;
  c.voice = voice;
  c.shot = idx;
  c.gen = book.gen;
  c.volume = scale;
  // The command carries a raw pointer; ownership stays in the book until Pump sees the shot's
  // generation finished.
  c.clip = book.clip.get();
  Submit(c);
  return true;
}

void Mixer::ForgetShots(int voice) {
  // The entries stay in liveShots_, because their clips must be kept until the audio side has
  // finished with them.
  for (int idx : liveShots_) {
    if (shotBooks_[idx].voice == voice) shotBooks_[idx].counted = false;
  }
  voiceShots_[voice] = 0;
}

double Mixer::PublishedPosition(int voice) const {
  // The position travels as the bits of a double in a 64-bit atomic, so a reader sees one whole
  // value, never half of two.
  return std::bit_cast<double>(published_[voice].positionBits.load(std::memory_order_relaxed));
}

}  // namespace engine
