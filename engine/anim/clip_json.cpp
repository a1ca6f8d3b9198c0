// Keyframed clips as content:
//   {"length": 0.6, "loop": true,
//    "tracks": {"UpperArmR": [[0, -30, 0, 8], [0.3, 30, 0, 8]], ...},   time, Euler x y z
//    "hips": [[0, 0, 0, 0], [0.15, 0, 0.05, 0]]}                         time, offset x y z
// Angles are degrees relative to the rest pose, as in the built-in motions. Key times run
// from 0 to the length in increasing order. Between keys a bone turns along the shorter arc;
// a looping clip blends from its last key back to its first across the end.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/anim/animation_clip.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine {

namespace {
using nlohmann::json;

struct Key {
  float time;
  Vec3 value;
};
using Track = std::vector<Key>;

bool ReadTrack(const json& j, float length, const std::string& where, Track& out,
               std::string& error) {
  if (!j.is_array() || j.empty()) return error = where + ": expected a list of keys", false;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const json& k = j[i];
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (!k.is_array() || k.size() != 4) return error = at + ": expected [time, x, y, z]", false;
    float v[4];
    for (std::size_t c = 0; c < 4; ++c) {
      if (!k[c].is_number()) return error = at + ": expected numbers", false;
      v[c] = k[c].get<float>();
      if (!std::isfinite(v[c])) return error = at + ": not a finite number", false;
    }
    if (v[0] < 0.0f || v[0] > length) return error = at + ": time outside 0 to the length", false;
    if (!out.empty() && v[0] <= out.back().time) return error = at + ": times must increase", false;
    out.push_back({v[0], Vec3(v[1], v[2], v[3])});
  }
  return true;
}

// The two keys around `t` and the blend between them.
void Around(const Track& track, float t, float length, bool loop, const Key*& a, const Key*& b,
            float& w) {
  const auto next = std::upper_bound(track.begin(), track.end(), t,
                                     [](float v, const Key& k) { return v < k.time; });
  if (next == track.begin() || next == track.end()) {
    const Key& last = track.back();
    const Key& first = track.front();
    if (!loop || track.size() == 1) {
      a = b = next == track.begin() ? &first : &last;
      w = 0.0f;
      return;
    }
    // Across the end: from the last key to the first one, one length later.
    const float span = first.time + length - last.time;
    const float into = next == track.end() ? t - last.time : t + length - last.time;
    a = &last;
    b = &first;
    w = span > 0.0f ? std::clamp(into / span, 0.0f, 1.0f) : 0.0f;
    return;
  }
  b = &*next;
  a = &*(next - 1);
  w = (t - a->time) / (b->time - a->time);
}
}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const json& j, std::string name,
                                                             std::string& error) {
  if (!j.is_object()) return error = "a clip is a JSON object", nullptr;
  for (const auto& [key, value] : j.items()) {
    if (key != "length" && key != "loop" && key != "tracks" && key != "hips")
      return error = "unknown key \"" + key + "\"", nullptr;
  }
  if (!j.contains("length") || !j["length"].is_number())
    return error = "length: expected a number of seconds", nullptr;
  const float length = j["length"].get<float>();
  if (!std::isfinite(length) || !(length > 0.0f))
    return error = "length: must be more than 0", nullptr;
  bool loop = true;
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return error = "loop: expected true or false", nullptr;
    loop = j["loop"].get<bool>();
  }
  std::array<Track, kBoneCount> tracks;
  BoneMask bones = 0;
  if (j.contains("tracks")) {
    if (!j["tracks"].is_object())
      return error = "tracks: expected an object of bone names", nullptr;
    for (const auto& [bone, keys] : j["tracks"].items()) {
      const auto b = BoneFromName(bone);
      if (!b) return error = "tracks: unknown bone \"" + bone + "\"", nullptr;
      if (!ReadTrack(keys, length, "tracks." + bone, tracks[static_cast<std::size_t>(*b)], error))
        return nullptr;
      bones |= MaskOf(*b);
    }
  }
  Track hips;
  if (j.contains("hips") && !ReadTrack(j["hips"], length, "hips", hips, error)) return nullptr;
  // A clip that only moves the hips still owns the hips bone's slot.
  if (!hips.empty()) bones |= MaskOf(Bone::Hips);

  auto generate = [&](float t, Pose& pose) {
    const Key* a;
    const Key* b;
    float w;
    for (int i = 0; i < kBoneCount; ++i) {
      const Track& track = tracks[static_cast<std::size_t>(i)];
      if (track.empty()) continue;
      Around(track, t, length, loop, a, b, w);
      pose.rotation[static_cast<std::size_t>(i)] =
          Slerp(FromEuler(a->value), FromEuler(b->value), w);
    }
    if (!hips.empty()) {
      Around(hips, t, length, loop, a, b, w);
      pose.hipsOffset = a->value + (b->value - a->value) * w;
    }
  };
  return Bake(std::move(name), length, loop, bones, generate);
}

namespace {
std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& ContentClips() {
  static auto& cache =
      *new std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>();
  return cache;
}
}  // namespace

const AnimationClip* LoadContentClip(std::string_view name) {
  auto& cache = ContentClips();
  if (const auto it = cache.find(name); it != cache.end()) return it->second.get();
  std::shared_ptr<const AnimationClip> clip;
  const std::string path = "Animations/" + std::string(name);
  // Failures are kept too, so a broken clip that many animators use is reported once.
  if (const auto text = Resources::LoadText(path)) {
    const json j = json::parse(*text, nullptr, false);
    std::string error;
    if (j.is_discarded()) {
      error = "not valid JSON";
    } else {
      clip = AnimationClip::FromJson(j, std::string(name), error);
    }
    if (!clip) Log::Error("Animation clip \"" + path + "\" refused: " + error);
  }
  cache.emplace(std::string(name), clip);
  return clip.get();
}

void ClipLibrary::ClearContentCache() {
  ContentClips().clear();
}

}  // namespace engine
