// The JSON form of an animator controller (content/Resources/Animators/*.json):
//   {
//     "parameters": [ {"name": "Run", "type": "trigger"},          trigger | bool | float | int
//                     {"name": "Speed", "type": "float", "default": 1} ],
//     "layers": [
//       { "name": "Base",
//         "weight": 1,                  layers after the first: 0..1, default 1
//         "blending": "override",       or "additive"
//         "mask": ["UpperArmR", "HandR"],    bones the layer drives; default all
//         "ikPass": true,               IK listeners run for this layer; default false
//         "defaultState": "Idle",       default: the first state
//         "states": [
//           { "name": "Idle", "clip": "Idle", "speed": 1, "loop": true,
//             "length": 1,              seconds, for a state without a clip
//             "transitions": [ {"to": "Run", "conditions": [{"parameter": "Run"}],
//                               "duration": 0.1, "exitTime": 0.9, "offset": 0} ] } ],
//         "anyState": [ {"to": "Swing", "conditions": [{"parameter": "Swing", "mode": "if"}],
//                        "duration": 0.1, "canTransitionToSelf": true} ] } ]
//   }
// Condition modes: "if", "ifNot" (bools, triggers; default "if"), "greater", "less" (numbers,
// with "threshold"), "equals", "notEqual" (ints). Unknown keys are refused so that a typo
// cannot silently drop a transition.
#include <map>
#include <set>

#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine {

namespace {

using nlohmann::json;

// Each parser calls this before reading fields, so the helpers below work on an object. Keys must
// match exactly, case included: "exittime" is refused where "exitTime" is allowed.
bool CheckKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& where,
               std::string& error) {
  if (!j.is_object()) return error = where + ": expected an object, got " + j.dump(), false;
  for (const auto& [key, value] : j.items()) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || key == a;
    if (!ok) return error = where + ": unknown key \"" + key + "\"", false;
  }
  return true;
}

// A missing optional key returns true and leaves out as it was, so the caller's preset value
// serves as the default. An empty text counts as present; Create is what refuses empty names.
bool Text(const json& j, const char* key, std::string& out, const std::string& where,
          std::string& error, bool required) {
  const auto it = j.find(key);
  if (it == j.end()) {
    if (required) return error = where + ": missing \"" + key + "\"", false;
    return true;
  }
  if (!it->is_string()) return error = where + ": \"" + key + "\" must be a text", false;
  out = it->get<std::string>();
  return true;
}

// True means "absent or read", and an absent key keeps the value already in out. Integers are
// accepted as well as fractions. Ranges are not checked here but in Create.
bool Number(const json& j, const char* key, float& out, const std::string& where,
            std::string& error) {
  const auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number()) return error = where + ": \"" + key + "\" must be a number", false;
  out = it->get<float>();
  return true;
}

// Only JSON true and false pass; 0 and 1 are refused.
bool Flag(const json& j, const char* key, bool& out, const std::string& where, std::string& error) {
  const auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_boolean()) return error = where + ": \"" + key + "\" must be true or false", false;
  out = it->get<bool>();
  return true;
}

// Lets the caller tell a missing list (out is nullptr) from an empty one (out points to a list of
// size 0). The pointer leads into j, so it is good only while j lives unchanged.
bool Array(const json& j, const char* key, const json*& out, const std::string& where,
           std::string& error) {
  const auto it = j.find(key);
  out = nullptr;
  if (it == j.end()) return true;
  if (!it->is_array()) return error = where + ": \"" + key + "\" must be a list", false;
  out = &*it;
  return true;
}

// Works on ints so that one function serves several enums; the caller casts the result back. The
// map is sorted, so the names in the message come in alphabetical order: a blending of "add" on
// layer "Base" gives: layer "Base": blending "add" is not one of additive, override.
bool Enum(const std::string& text, const std::map<std::string, int>& names, int& out,
          const std::string& what, std::string& error) {
  const auto it = names.find(text);
  if (it == names.end()) {
    std::string known;
    for (const auto& [n, v] : names) known += (known.empty() ? "" : ", ") + n;
    return error = what + " \"" + text + "\" is not one of " + known, false;
  }
  out = it->second;
  return true;
}

bool ParseTransition(const json& j, AnimatorTransitionDesc& t, const std::string& where,
                     std::string& error) {
  if (!CheckKeys(j, {"to", "conditions", "duration", "exitTime", "offset", "canTransitionToSelf"},
                 where, error)) {
    return false;
  }
  // The target is read before the other fields so that later messages can name it.
  if (!Text(j, "to", t.to, where, error, true)) return false;
  const std::string tw = where + " (to \"" + t.to + "\")";
  // The chain stops at the first failure, so error keeps the message of the first bad field.
  if (!Number(j, "duration", t.duration, tw, error) || !Number(j, "offset", t.offset, tw, error) ||
      !Flag(j, "canTransitionToSelf", t.canTransitionToSelf, tw, error)) {
    return false;
  }
  // The presence test matters because Number also succeeds on a missing key. Without it, a
  // transition with no exit time would get one of 0, and Create would accept it even with no
  // conditions.
  if (j.contains("exitTime")) {
    float e = 0.0f;
    if (!Number(j, "exitTime", e, tw, error)) return false;
    t.exitTime = e;
  }
  const json* conditions = nullptr;
  if (!Array(j, "conditions", conditions, tw, error)) return false;
  if (conditions) {
    static const std::map<std::string, int> kModes = {
        {"if", static_cast<int>(AnimatorConditionMode::If)},
        {"ifNot", static_cast<int>(AnimatorConditionMode::IfNot)},
        {"greater", static_cast<int>(AnimatorConditionMode::Greater)},
        {"less", static_cast<int>(AnimatorConditionMode::Less)},
        {"equals", static_cast<int>(AnimatorConditionMode::Equals)},
        {"notEqual", static_cast<int>(AnimatorConditionMode::NotEqual)},
    };
    for (std::size_t i = 0; i < conditions->size(); ++i) {
      const json& cj = (*conditions)[i];
      const std::string cw = tw + " condition " + std::to_string(i);
      if (!CheckKeys(cj, {"parameter", "mode", "threshold"}, cw, error)) return false;
      AnimatorConditionDesc c;
      // The default mode goes through the same lookup as a written one. A missing threshold stays
      // 0, so "greater" without one tests for values above 0.
      std::string mode = "if";
      if (!Text(cj, "parameter", c.parameter, cw, error, true) ||
          !Text(cj, "mode", mode, cw, error, false) ||
          !Number(cj, "threshold", c.threshold, cw, error)) {
        return false;
      }
      int m = 0;
      if (!Enum(mode, kModes, m, cw + ": mode", error)) return false;
      c.mode = static_cast<AnimatorConditionMode>(m);
      t.conditions.push_back(std::move(c));
    }
  }
  return true;
}

// A null list is a success that adds nothing. Each level extends the place text, so a fault deep
// in the file reads like: layer "Base" state 0 "Idle" transition 1 (to "Run") condition 0.
bool ParseTransitions(const json* list, std::vector<AnimatorTransitionDesc>& out,
                      const std::string& where, std::string& error) {
  if (!list) return true;
  for (std::size_t i = 0; i < list->size(); ++i) {
    AnimatorTransitionDesc t;
    if (!ParseTransition((*list)[i], t, where + " transition " + std::to_string(i), error))
      return false;
    out.push_back(std::move(t));
  }
  return true;
}

bool ParseState(const json& j, AnimatorStateDesc& s, const std::string& where, std::string& error) {
  if (!CheckKeys(j, {"name", "clip", "speed", "loop", "length", "transitions"}, where, error))
    return false;
  if (!Text(j, "name", s.name, where, error, true)) return false;
  const std::string sw = where + " \"" + s.name + "\"";
  if (!Text(j, "clip", s.clip, sw, error, false) || !Number(j, "speed", s.speed, sw, error) ||
      !Number(j, "length", s.length, sw, error)) {
    return false;
  }
  // The optional must stay empty when the key is missing, because Create then takes the clip's own
  // loop setting. Assigning a default here would override that setting for every state that leaves
  // the key out.
  if (j.contains("loop")) {
    bool loop = true;
    if (!Flag(j, "loop", loop, sw, error)) return false;
    s.loop = loop;
  }
  const json* transitions = nullptr;
  return Array(j, "transitions", transitions, sw, error) &&
         ParseTransitions(transitions, s.transitions, sw, error);
}

bool ParseLayer(const json& j, AnimatorLayerDesc& l, const std::string& where, std::string& error) {
  if (!CheckKeys(
          j, {"name", "weight", "blending", "mask", "ikPass", "defaultState", "states", "anyState"},
          where, error)) {
    return false;
  }
  if (!Text(j, "name", l.name, where, error, true)) return false;
  // Until the name is known, messages use the layer's position; from here on they use its name.
  const std::string lw = "layer \"" + l.name + "\"";
  std::string blending = "override";
  if (!Number(j, "weight", l.weight, lw, error) ||
      !Text(j, "blending", blending, lw, error, false) || !Flag(j, "ikPass", l.ikPass, lw, error) ||
      !Text(j, "defaultState", l.defaultState, lw, error, false)) {
    return false;
  }
  int b = 0;
  static const std::map<std::string, int> kBlending = {
      {"override", static_cast<int>(AnimatorLayerBlending::Override)},
      {"additive", static_cast<int>(AnimatorLayerBlending::Additive)},
  };
  if (!Enum(blending, kBlending, b, lw + ": blending", error)) return false;
  l.blending = static_cast<AnimatorLayerBlending>(b);

  const json* mask = nullptr;
  if (!Array(j, "mask", mask, lw, error)) return false;
  if (mask) {
    for (const json& m : *mask) {
      // Only the type is checked here. Whether the bone exists is decided in Create, so an unknown
      // name passes this step and is refused there.
      if (!m.is_string()) return error = lw + ": mask entries must be bone names", false;
      l.mask.push_back(m.get<std::string>());
    }
  }
  const json* states = nullptr;
  if (!Array(j, "states", states, lw, error)) return false;
  // A missing list is refused here, while an empty one passes and is refused by Create as a layer
  // with no states.
  if (!states) return error = lw + ": missing \"states\"", false;
  for (std::size_t i = 0; i < states->size(); ++i) {
    AnimatorStateDesc s;
    if (!ParseState((*states)[i], s, lw + " state " + std::to_string(i), error)) return false;
    l.states.push_back(std::move(s));
  }
  const json* any = nullptr;
  return Array(j, "anyState", any, lw, error) &&
         ParseTransitions(any, l.anyState, lw + " any state", error);
}

}  // namespace

// Appends to out without clearing it, so pass a fresh description, and do not use its contents
// after a false return, when it may be partly filled. The name is not part of the JSON: a
// top-level "name" is refused as an unknown key, and FromJson supplies it instead.
bool AnimatorController::ParseDesc(const json& j, AnimatorControllerDesc& out, std::string& error) {
  if (!CheckKeys(j, {"parameters", "layers"}, "controller", error)) return false;
  const json* params = nullptr;
  if (!Array(j, "parameters", params, "controller", error)) return false;
  if (params) {
    static const std::map<std::string, int> kTypes = {
        {"float", static_cast<int>(AnimatorParameterType::Float)},
        {"int", static_cast<int>(AnimatorParameterType::Int)},
        {"bool", static_cast<int>(AnimatorParameterType::Bool)},
        {"trigger", static_cast<int>(AnimatorParameterType::Trigger)},
    };
    for (std::size_t i = 0; i < params->size(); ++i) {
      const json& pj = (*params)[i];
      const std::string where = "parameter " + std::to_string(i);
      if (!CheckKeys(pj, {"name", "type", "default"}, where, error)) return false;
      AnimatorParameterDesc p;
      std::string type;
      if (!Text(pj, "name", p.name, where, error, true) ||
          !Text(pj, "type", type, where, error, true))
        return false;
      int t = 0;
      if (!Enum(type, kTypes, t, where + " \"" + p.name + "\": type", error)) return false;
      p.type = static_cast<AnimatorParameterType>(t);
      // JSON booleans are not numbers to the library, so they need their own branch: true is
      // stored as 1.0 and false as 0.0. The parameter's type is not consulted.
      if (const auto it = pj.find("default"); it != pj.end()) {
        if (it->is_boolean()) {
          p.defaultValue = it->get<bool>() ? 1.0 : 0.0;
        } else if (it->is_number()) {
          p.defaultValue = it->get<double>();
        } else {
          return error = where + " \"" + p.name + "\": \"default\" must be a number or true/false",
                 false;
        }
      }
      out.parameters.push_back(std::move(p));
    }
  }
  const json* layers = nullptr;
  if (!Array(j, "layers", layers, "controller", error)) return false;
  if (!layers) return error = "controller: missing \"layers\"", false;
  for (std::size_t i = 0; i < layers->size(); ++i) {
    AnimatorLayerDesc l;
    if (!ParseLayer((*layers)[i], l, "layer " + std::to_string(i), error)) return false;
    out.layers.push_back(std::move(l));
  }
  return true;
}

// Create runs only on a fully parsed description, so error comes from whichever step failed first.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(
    const json& j, std::string name, std::string& error, std::vector<std::string>* warnings) {
  AnimatorControllerDesc desc;
  desc.name = std::move(name);
  if (!ParseDesc(j, desc, error)) return nullptr;
  return Create(desc, error, warnings);
}

namespace {
// Failures are cached too, so a broken controller used by a thousand clones is reported once.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
  // The transparent comparator lets Load search with a string_view without building a string for
  // each hit.
  static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view resourcePath) {
  auto& cache = Cache();
  // A hit may be a null pointer from an earlier failure. It is returned as it is, so the resource
  // is not read again and nothing more is logged until ClearCache.
  if (const auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  std::shared_ptr<const AnimatorController> controller;
  const std::string path(resourcePath);
  if (const auto text = Resources::LoadText(path)) {
    // The last argument turns parse exceptions off; bad text gives a discarded value instead,
    // which is tested below.
    const json j = json::parse(*text, nullptr, false);
    std::string error;
    std::vector<std::string> warnings;
    if (j.is_discarded()) {
      error = "not valid JSON";
    } else {
      controller = FromJson(j, path, error, &warnings);
    }
    // Warnings are logged even when the controller is then refused, since Create may meet an
    // unknown clip before it reaches the fatal fault.
    for (const auto& w : warnings) Log::Warning("Animator controller \"" + path + "\": " + w);
    if (!controller) Log::Error("Animator controller \"" + path + "\" refused: " + error);
  }
  // Runs on every outcome, and a null controller is stored like any other.
  cache.emplace(path, controller);
  return controller;
}

void AnimatorController::ClearCache() {
  // Drops only the cache's own references: controllers still held elsewhere live on unchanged. The
  // next Load of a path reads it afresh, so old and new versions can exist side by side, and paths
  // that failed get another try.
  Cache().clear();
}

}  // namespace engine
