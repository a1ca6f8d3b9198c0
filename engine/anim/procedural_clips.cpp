// The built-in character motions, written as functions of time and baked once. Angles are
// degrees relative to the rest pose (standing, arms hanging, facing +z): a negative x turn
// swings an arm or leg forward, a positive one bends a knee back; z turns an arm out to the
// side (negative for the left arm, positive for the right).
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/anim/animation_clip.h"

namespace engine {
namespace {

constexpr float kTau = 2.0f * kPi;

Quat E(float x, float y = 0.0f, float z = 0.0f) {
  return FromEuler(Vec3(x, y, z));
}

float Smooth(float from, float to, float t) {
  const float u = std::clamp((t - from) / (to - from), 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}

constexpr float kIdleLength = 2.4f;
void Idle(float t, Pose& p) {
  const float s = std::sin(kTau * t / kIdleLength);
  p[Bone::Spine] = E(2.0f + 1.5f * s);
  p[Bone::Head] = E(-1.0f + 2.0f * std::sin(kTau * t / kIdleLength + 1.0f));
  p[Bone::UpperArmL] = E(0.0f, 0.0f, -6.0f - 2.0f * s);
  p[Bone::UpperArmR] = E(0.0f, 0.0f, 6.0f + 2.0f * s);
  p[Bone::LowerArmL] = p[Bone::LowerArmR] = E(-10.0f);
}

constexpr float kRunLength = 0.6f;
void Run(float t, Pose& p) {
  const float phase = kTau * t / kRunLength;
  const float s = std::sin(phase), c = std::cos(phase);
  p[Bone::Hips] = E(0.0f, -6.0f * s);
  p.hipsOffset = Vec3(0.0f, 0.05f * std::abs(s) - 0.03f, 0.0f);
  p[Bone::Spine] = E(10.0f, 6.0f * s);
  p[Bone::Head] = E(-8.0f);
  p[Bone::UpperLegL] = E(-40.0f * s);
  p[Bone::UpperLegR] = E(40.0f * s);
  // The knee folds most while the leg swings forward under the body.
  p[Bone::LowerLegL] = E(15.0f + 45.0f * std::max(0.0f, c));
  p[Bone::LowerLegR] = E(15.0f + 45.0f * std::max(0.0f, -c));
  p[Bone::UpperArmL] = E(35.0f * s, 0.0f, -8.0f);
  p[Bone::UpperArmR] = E(-35.0f * s, 0.0f, 8.0f);
  p[Bone::LowerArmL] = p[Bone::LowerArmR] = E(-75.0f);
}

constexpr float kJumpLength = 0.5f;
void Jump(float t, Pose& p) {
  const float reach = Smooth(0.0f, 0.35f, t);
  const float tuck = Smooth(0.1f, 0.45f, t);
  p[Bone::Spine] = E(10.0f - 15.0f * reach);
  p[Bone::Head] = E(-5.0f * reach);
  const float arm = 30.0f - 180.0f * reach;
  p[Bone::UpperArmL] = E(arm, 0.0f, -10.0f);
  p[Bone::UpperArmR] = E(arm, 0.0f, 10.0f);
  p[Bone::LowerArmL] = p[Bone::LowerArmR] = E(-20.0f);
  p[Bone::UpperLegL] = E(-35.0f * tuck, 0.0f, -4.0f);
  p[Bone::UpperLegR] = E(-20.0f * tuck, 0.0f, 4.0f);
  p[Bone::LowerLegL] = E(55.0f * tuck);
  p[Bone::LowerLegR] = E(40.0f * tuck);
}

// One full pendulum cycle: the character swings through 0.367 s of this timeline per half
// swing at the playback speed the character view sets.
constexpr float kSwingLength = 0.734f;
void Swing(float t, Pose& p) {
  const float s = std::sin(kTau * t / kSwingLength);
  // Both hands overhead on the rope, legs together and kicking with the swing.
  p[Bone::UpperArmL] = E(-170.0f, 0.0f, 20.0f);
  p[Bone::UpperArmR] = E(-170.0f, 0.0f, -20.0f);
  p[Bone::Spine] = E(-4.0f + 5.0f * s);
  p[Bone::Head] = E(6.0f);
  p[Bone::UpperLegL] = E(-12.0f - 25.0f * s, 0.0f, 3.0f);
  p[Bone::UpperLegR] = E(-12.0f - 25.0f * s, 0.0f, -3.0f);
  p[Bone::LowerLegL] = p[Bone::LowerLegR] = E(18.0f + 12.0f * s);
}

constexpr float kFlyLength = 1.0f;
void Fly(float t, Pose& p) {
  const float s = std::sin(kTau * t / kFlyLength);
  // Spread out: arms wide and a little raised, legs apart.
  p[Bone::Spine] = E(12.0f);
  p[Bone::Head] = E(-10.0f);
  p[Bone::UpperArmL] = E(-10.0f, 0.0f, -100.0f - 6.0f * s);
  p[Bone::UpperArmR] = E(-10.0f, 0.0f, 100.0f + 6.0f * s);
  p[Bone::LowerArmL] = p[Bone::LowerArmR] = E(-10.0f);
  p[Bone::UpperLegL] = E(10.0f + 4.0f * s, 0.0f, -18.0f);
  p[Bone::UpperLegR] = E(10.0f - 4.0f * s, 0.0f, 18.0f);
  p[Bone::LowerLegL] = p[Bone::LowerLegR] = E(20.0f);
}

constexpr float kDanceLength = 1.0f;
void Dance(float t, Pose& p) {
  const float phase = kTau * t / kDanceLength;
  const float s = std::sin(phase);
  // Both arms up, waving side to side, hips swaying and knees taking turns.
  p[Bone::Hips] = E(0.0f, 15.0f * s);
  p.hipsOffset = Vec3(0.05f * s, -0.04f * std::abs(std::sin(2.0f * phase)), 0.0f);
  p[Bone::Head] = E(0.0f, 0.0f, 10.0f * std::sin(2.0f * phase));
  p[Bone::UpperArmL] = E(0.0f, 0.0f, -140.0f - 25.0f * s);
  p[Bone::UpperArmR] = E(0.0f, 0.0f, 140.0f - 25.0f * s);
  p[Bone::LowerArmL] = p[Bone::LowerArmR] = E(-30.0f);
  p[Bone::UpperLegL] = E(-20.0f * std::max(0.0f, s));
  p[Bone::UpperLegR] = E(-20.0f * std::max(0.0f, -s));
  p[Bone::LowerLegL] = E(40.0f * std::max(0.0f, s));
  p[Bone::LowerLegR] = E(40.0f * std::max(0.0f, -s));
}

struct Entry {
  const char* name;
  float length;
  bool loop;
  void (*fn)(float, Pose&);
};
constexpr Entry kBuiltIns[] = {
    {"Idle", kIdleLength, true, Idle},  {"Run", kRunLength, true, Run},
    {"Jump", kJumpLength, false, Jump}, {"Swing", kSwingLength, true, Swing},
    {"Fly", kFlyLength, true, Fly},     {"Dance", kDanceLength, true, Dance},
};

const std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& Library() {
  static const auto library = [] {
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> m;
    for (const Entry& e : kBuiltIns)
      m.emplace(e.name, AnimationClip::Bake(e.name, e.length, e.loop, kAllBones, e.fn));
    return m;
  }();
  return library;
}

}  // namespace

// In clip_json.cpp.
const AnimationClip* LoadContentClip(std::string_view name);

const AnimationClip* ClipLibrary::Find(std::string_view name) {
  const auto& lib = Library();
  const auto it = lib.find(name);
  if (it != lib.end()) return it->second.get();
  return name.empty() ? nullptr : LoadContentClip(name);
}

std::vector<std::string> ClipLibrary::Names() {
  std::vector<std::string> out;
  for (const auto& [name, clip] : Library()) out.push_back(name);
  return out;
}

}  // namespace engine
