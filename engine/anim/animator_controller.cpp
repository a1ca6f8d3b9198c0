/*
 * Turns a plain controller description into a checked, read-only controller whose transitions
 * refer to states and parameters by index. Create works in an order it depends on: parameters
 * first, then for each layer its states, then the transitions between them, because a transition
 * can only be resolved once its target and the parameters it tests are in place. The first
 * inconsistency puts a message in the error string and yields nullptr, so a half-built controller
 * never gets out. An unknown clip only adds a warning. The Find functions are linear searches that
 * give -1 when nothing matches.
 */
#include "engine/anim/animator_controller.h"

#include <cmath>
#include <set>

#include "engine/anim/animation_clip.h"

namespace engine {

namespace {

const char* ModeName(AnimatorConditionMode m) {
  switch (m) {
    case AnimatorConditionMode::If:
      return "if";
    case AnimatorConditionMode::IfNot:
      return "ifNot";
    case AnimatorConditionMode::Greater:
      return "greater";
    case AnimatorConditionMode::Less:
      return "less";
    case AnimatorConditionMode::Equals:
      return "equals";
    case AnimatorConditionMode::NotEqual:
      return "notEqual";
  }
  return "?";
}

// Floats accept neither Equals nor NotEqual, and triggers are tested like bools. A mode outside
// the listed cases suits nothing, so Create refuses its condition.
bool ModeSuits(AnimatorConditionMode m, AnimatorParameterType t) {
  switch (m) {
    case AnimatorConditionMode::If:
    case AnimatorConditionMode::IfNot:
      return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
      return t == AnimatorParameterType::Float || t == AnimatorParameterType::Int;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual:
      return t == AnimatorParameterType::Int;
  }
  return false;
}

bool Finite(float v) {
  return std::isfinite(v);
}

}  // namespace

int AnimatorLayer::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorLayer::FindState(std::uint32_t hash) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].hash == hash) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(std::uint32_t hash) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].hash == hash) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Create(
    const AnimatorControllerDesc& desc, std::string& error, std::vector<std::string>* warnings) {
  // The constructor is private, which rules out make_shared. An early return drops this only
  // reference and frees whatever was built so far.
  auto c = std::shared_ptr<AnimatorController>(new AnimatorController());
  c->name_ = desc.name;

  std::set<std::uint32_t> paramHashes;
  for (const auto& p : desc.parameters) {
    // The comma operator stores the message first and then returns nullptr; the error returns
    // below all use this form.
    if (p.name.empty()) return error = "a parameter has no name", nullptr;
    const std::uint32_t h = AnimatorHash(p.name);
    // Names are looked up by hash, so two names with one hash could never be told apart.
    if (!paramHashes.insert(h).second)
      return error = "duplicate parameter \"" + p.name + "\"", nullptr;
    // The default is a double, so it is tested directly: Finite takes a float, and narrowing a
    // valid 1e300 would leave the float range.
    if (!std::isfinite(p.defaultValue))
      return error = "parameter \"" + p.name + "\" has a non-finite default", nullptr;
    c->parameters_.push_back({p.name, h, p.type, p.defaultValue});
  }

  if (desc.layers.empty()) return error = "a controller needs at least one layer", nullptr;
  std::set<std::string> layerNames;
  for (std::size_t li = 0; li < desc.layers.size(); ++li) {
    const AnimatorLayerDesc& ld = desc.layers[li];
    const std::string where = "layer \"" + ld.name + "\"";
    if (ld.name.empty()) return error = "layer " + std::to_string(li) + " has no name", nullptr;
    if (!layerNames.insert(ld.name).second) return error = "duplicate " + where, nullptr;
    if (ld.states.empty()) return error = where + " has no states", nullptr;
    // NaN compares false with both bounds, so without Finite it would pass as a weight in range.
    if (!Finite(ld.weight) || ld.weight < 0.0f || ld.weight > 1.0f) {
      return error = where + ": weight must lie in [0, 1]", nullptr;
    }

    AnimatorLayer layer;
    layer.name = ld.name;
    // The first layer's weight is still checked above but then replaced: 0.4 becomes 1, while 2 is
    // refused.
    layer.weight = li == 0 ? 1.0f : ld.weight;
    layer.blending = ld.blending;
    layer.ikPass = ld.ikPass;
    // An empty list means every bone. Otherwise the mask starts with no bones and gathers the
    // listed ones, so naming a bone twice changes nothing.
    layer.mask = ld.mask.empty() ? kAllBones : 0u;
    for (const auto& boneName : ld.mask) {
      const auto bone = BoneFromName(boneName);
      if (!bone) return error = where + ": unknown bone \"" + boneName + "\" in the mask", nullptr;
      layer.mask |= MaskOf(*bone);
    }

    std::set<std::uint32_t> stateHashes;
    for (const auto& sd : ld.states) {
      if (sd.name.empty()) return error = where + ": a state has no name", nullptr;
      const std::uint32_t h = AnimatorHash(sd.name);
      // The set holds hashes, so two different names that collide are refused too; FindState by
      // hash could only ever reach the first of them.
      if (!stateHashes.insert(h).second)
        return error = where + ": duplicate state \"" + sd.name + "\"", nullptr;
      if (!Finite(sd.speed))
        return error = where + ": state \"" + sd.name + "\" has a non-finite speed", nullptr;
      AnimatorState s;
      s.name = sd.name;
      s.hash = h;
      s.clip = nullptr;
      s.speed = sd.speed;
      if (!sd.clip.empty()) {
        s.clip = ClipLibrary::Find(sd.clip);
        if (!s.clip && warnings) {
          warnings->push_back(where + ": state \"" + sd.name + "\" names an unknown clip \"" +
                              sd.clip + "\"; it plays no motion");
        }
      }
      // With a clip, its own length wins and the described length is ignored. A state whose clip
      // was not found takes the other branch: with nothing else set it lasts 1 second and loops.
      if (s.clip) {
        s.length = s.clip->length();
        s.loop = sd.loop.value_or(s.clip->loop());
      } else {
        if (!Finite(sd.length) || sd.length <= 0.0f) {
          return error = where + ": state \"" + sd.name + "\" needs a positive length", nullptr;
        }
        s.length = sd.length;
        s.loop = sd.loop.value_or(true);
      }
      layer.states.push_back(std::move(s));
    }

    // Resolves one transition against the finished state list of this layer, so a state may lead
    // to one listed after it. On failure it has already set the error, and the caller only returns
    // nullptr.
    auto compile = [&](const AnimatorTransitionDesc& td, const std::string& from,
                       AnimatorTransition& out) -> bool {
      const std::string tw = where + ": transition " + from + " -> \"" + td.to + "\"";
      out.to = layer.FindState(td.to);
      if (out.to < 0) return error = tw + " leads to an unknown state", false;
      if (td.conditions.empty() && !td.exitTime)
        return error = tw + " needs a condition or an exit time", false;
      if (!Finite(td.duration) || td.duration < 0.0f)
        return error = tw + ": duration must be 0 or more", false;
      if (td.exitTime && (!Finite(*td.exitTime) || *td.exitTime < 0.0f)) {
        return error = tw + ": exit time must be 0 or more", false;
      }
      if (!Finite(td.offset)) return error = tw + ": offset must be a number", false;
      out.duration = td.duration;
      // Negative exit times were refused above, so -1 can stand for none without clashing with a
      // real value such as 0.
      out.exitTime = td.exitTime ? *td.exitTime : -1.0f;
      out.offset = td.offset;
      out.canTransitionToSelf = td.canTransitionToSelf;
      out.needsTrigger = false;
      for (const auto& cd : td.conditions) {
        const int p = c->FindParameter(AnimatorHash(cd.parameter));
        if (p < 0)
          return error = tw + " tests an unknown parameter \"" + cd.parameter + "\"", false;
        const auto type = c->parameters_[static_cast<std::size_t>(p)].type;
        if (!ModeSuits(cd.mode, type)) {
          return error = tw + ": \"" + ModeName(cd.mode) + "\" does not suit parameter \"" +
                         cd.parameter + "\"",
                 false;
        }
        if (!Finite(cd.threshold)) return error = tw + ": threshold must be a number", false;
        out.conditions.push_back({p, cd.mode, cd.threshold});
        // One If test on a trigger is enough to set this, since all conditions must hold together.
        // IfNot on a trigger does not count, because it holds while the trigger is unset.
        out.needsTrigger = out.needsTrigger || (type == AnimatorParameterType::Trigger &&
                                                cd.mode == AnimatorConditionMode::If);
      }
      return true;
    };

    // The states loop added exactly one entry per description or returned, so the same index fits
    // both lists.
    for (std::size_t si = 0; si < ld.states.size(); ++si) {
      for (const auto& td : ld.states[si].transitions) {
        AnimatorTransition t;
        if (!compile(td, "\"" + ld.states[si].name + "\"", t)) return nullptr;
        layer.states[si].transitions.push_back(std::move(t));
      }
    }
    for (const auto& td : ld.anyState) {
      AnimatorTransition t;
      if (!compile(td, "from any state", t)) return nullptr;
      if (t.conditions.empty()) {
        // Exit time alone would fire from every state on every loop.
        return error = where + ": any-state transition to \"" + td.to + "\" needs a condition",
               nullptr;
      }
      layer.anyState.push_back(std::move(t));
    }

    // Index 0 exists because a layer without states was refused earlier.
    layer.defaultState = ld.defaultState.empty() ? 0 : layer.FindState(ld.defaultState);
    if (layer.defaultState < 0)
      return error = where + ": unknown default state \"" + ld.defaultState + "\"", nullptr;
    c->layers_.push_back(std::move(layer));
  }
  return c;
}

}  // namespace engine
