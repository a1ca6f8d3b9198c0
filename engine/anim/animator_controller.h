#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/bone.h"

namespace engine {

class AnimationClip;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// How a transition tests a parameter: If / IfNot for bools and triggers, Greater / Less for
// numbers, Equals / NotEqual for integers.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

enum class AnimatorLayerBlending { Override, Additive };

// ---- The description: plain data, filled in code or read from JSON. ----

struct AnimatorParameterDesc {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  double defaultValue = 0.0;  // bools: non-zero is true; ints: rounded
};

struct AnimatorConditionDesc {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransitionDesc {
  std::string to;
  std::vector<AnimatorConditionDesc> conditions;  // all must hold
  float duration = 0.1f;                          // cross-fade, seconds
  // Fires only once the source's normalised time passes this value (each loop for a
  // looping source when below 1). A transition needs conditions, an exit time, or both.
  std::optional<float> exitTime;
  float offset = 0.0f;  // normalised time the destination starts at
  // Any-state transitions only: whether the transition may restart the state it leads to.
  bool canTransitionToSelf = false;
};

struct AnimatorStateDesc {
  std::string name;
  std::string clip;  // a ClipLibrary name; empty for a state without motion
  float speed = 1.0f;
  std::optional<bool> loop;  // default: the clip's own setting (true without a clip)
  float length = 1.0f;       // seconds of a state without a clip
  std::vector<AnimatorTransitionDesc> transitions;
};

struct AnimatorLayerDesc {
  std::string name;
  float weight = 1.0f;  // the base layer always plays at full weight
  AnimatorLayerBlending blending = AnimatorLayerBlending::Override;
  std::vector<std::string> mask;  // bone names; empty: every bone
  bool ikPass = false;            // whether IK listeners run for this layer
  std::string defaultState;       // empty: the first state
  std::vector<AnimatorStateDesc> states;
  std::vector<AnimatorTransitionDesc> anyState;  // tested before the current state's own
};

struct AnimatorControllerDesc {
  std::string name;
  std::vector<AnimatorParameterDesc> parameters;
  std::vector<AnimatorLayerDesc> layers;
};

// ---- The checked controller, with every name resolved to an index. ----

struct AnimatorCondition {
  int parameter;
  AnimatorConditionMode mode;
  float threshold;
};

struct AnimatorTransition {
  int to;
  std::vector<AnimatorCondition> conditions;
  float duration;
  float exitTime;  // < 0: none
  float offset;
  bool canTransitionToSelf;
  bool needsTrigger;  // holds only while a trigger is set: skipped while none is
};

struct AnimatorState {
  std::string name;
  std::uint32_t hash;
  const AnimationClip* clip;  // null: no motion
  float length;
  float speed;
  bool loop;
  std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
  std::string name;
  float weight;
  AnimatorLayerBlending blending;
  BoneMask mask;
  bool ikPass;
  int defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyState;

  int FindState(std::string_view name) const;
  int FindState(std::uint32_t hash) const;
};

struct AnimatorParameter {
  std::string name;
  std::uint32_t hash;
  AnimatorParameterType type;
  double defaultValue;
};

// States and transitions shared, read-only, by every animator that uses them.
class AnimatorController {
 public:
  // Checks and resolves a description. nullptr with `error` set when it is inconsistent
  // (unknown state or parameter, duplicate names, a condition that does not suit its
  // parameter, a transition that could never end, ...). An unknown clip is not fatal: the
  // state plays no motion and `warnings` names it.
  static std::shared_ptr<const AnimatorController> Create(
      const AnimatorControllerDesc& desc, std::string& error,
      std::vector<std::string>* warnings = nullptr);

  // Reads the JSON form (see animator_controller_json.cpp) into a description. False with
  // `error` naming the place of the fault.
  static bool ParseDesc(const nlohmann::json& j, AnimatorControllerDesc& out, std::string& error);
  // Parse + Create; logs nothing.
  static std::shared_ptr<const AnimatorController> FromJson(
      const nlohmann::json& j, std::string name, std::string& error,
      std::vector<std::string>* warnings = nullptr);
  // The controller at a resource path ("Animators/Character" is
  // content/Resources/Animators/Character.json), cached. nullptr with one logged error when
  // the file is missing or the controller is refused.
  static std::shared_ptr<const AnimatorController> Load(std::string_view resourcePath);
  static void ClearCache();

  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorLayer>& layers() const { return layers_; }
  int FindParameter(std::uint32_t hash) const;
  int FindLayer(std::string_view name) const;

 private:
  AnimatorController() = default;
  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorLayer> layers_;
};

// 32-bit FNV-1a of a state, parameter or layer name; the fast form of name lookups.
constexpr std::uint32_t AnimatorHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

}  // namespace engine
