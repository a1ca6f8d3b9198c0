/*
 * Plays the states of a shared, read-only controller, with one LayerPlayback per layer and one
 * Value per parameter. Rebind builds both from the controller's defaults and must have run before
 * parameters, switches or stepping have any effect; bound_ records that. A step first moves time
 * in Advance, where Choose picks a transition and Start carries it out, and then blends the layers
 * into a pose for the rig. Tick does both parts on the calling thread, while StepAlone does them
 * on a worker and leaves in deferred_ what it may not do there. Listeners run in the middle of
 * these steps and may switch states or replace the controller, so code that goes on after a Notify
 * checks again first.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/character_rig.h"
#include "engine/anim/clip_pose_cache.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {
// GetCurrentStateName returns a reference, so its empty answer has to be an object that outlives
// the call.
const std::string kNoName;

bool IsTrigger(AnimatorParameterType t) {
  return t == AnimatorParameterType::Trigger;
}
bool IsBool(AnimatorParameterType t) {
  return t == AnimatorParameterType::Bool;
}
// Only the getters accept both types. SetBool takes IsBool alone, because writing a trigger's flag
// directly would bypass the count in pendingTriggers_.
bool IsBoolOrTrigger(AnimatorParameterType t) {
  return IsBool(t) || IsTrigger(t);
}
bool IsFloat(AnimatorParameterType t) {
  return t == AnimatorParameterType::Float;
}
bool IsInt(AnimatorParameterType t) {
  return t == AnimatorParameterType::Int;
}

// The result is not wrapped: 5 s into a 2 s state gives 2.5, that is, two full loops and half of
// the third. Choose relies on this to tell one loop from the next.
float Norm(float time, float length) {
  return time / length;
}

// The clip time a state plays at `time` seconds of its own timeline.
float StateClipTime(const AnimatorState& s, float time) {
  if (s.loop) {
    // fmod keeps the sign of the time, which turns negative under a negative speed. With a length
    // of 2 s, 5 s gives 1 s, while -0.5 s stays -0.5 and is moved up to 1.5 s.
    const float t = std::fmod(time, s.length);
    return t < 0.0f ? t + s.length : t;
  }
  return std::clamp(time, 0.0f, s.length);
}
}  // namespace

// The live list holds plain pointers, so the animator leaves it here even when neither OnDisable
// nor OnDestroy ran before.
Animator::~Animator() {
  AnimationSystem::Remove(liveSlot_);
}

// ---- Controller ----

bool Animator::SetController(std::string_view resourcePath) {
  // The path is stored even if the load fails. An empty path is a valid request for no controller
  // and returns true; a failed load also leaves the animator without one but returns false.
  controllerPath = std::string(resourcePath);
  auto c = resourcePath.empty() ? nullptr : AnimatorController::Load(resourcePath);
  const bool ok = c != nullptr || resourcePath.empty();
  SetController(std::move(c));
  return ok;
}

// Before Awake the controller is only stored: bound_ stays false, there are no layers, and
// parameter writes are dropped without a warning. States that were playing get no Exit call.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  bound_ = false;
  values_.clear();
  layers_.clear();
  if (awake_) Rebind();
}

// Resets parameters, layer weights and playback to the controller's defaults, but keeps listeners
// and hand goals. Enter is sent for each default state; the states playing before get no Exit.
void Animator::Rebind() {
  bound_ = controller_ != nullptr;
  if (!controller_) {
    values_.clear();
    layers_.clear();
    hasClips_ = false;
    return;
  }
  const auto keep = controller_;  // listeners may replace the controller
  const auto& params = controller_->parameters();
  values_.assign(params.size(), Value{});
  // The values were just replaced without going through SetTriggerFlag, so the count has to be
  // zeroed with them.
  pendingTriggers_ = 0;
  for (std::size_t i = 0; i < params.size(); ++i) {
    Value& v = values_[i];
    switch (params[i].type) {
      case AnimatorParameterType::Float:
        v.f = static_cast<float>(params[i].defaultValue);
        break;
      case AnimatorParameterType::Int:
        v.i = static_cast<int>(std::lround(params[i].defaultValue));
        break;
      case AnimatorParameterType::Bool:
        v.b = params[i].defaultValue != 0.0;
        break;
      case AnimatorParameterType::Trigger:
        v.b = false;
        break;
    }
  }
  const auto& defs = controller_->layers();
  layers_.assign(defs.size(), LayerPlayback{});
  hasClips_ = false;
  for (std::size_t li = 0; li < defs.size(); ++li) {
    layers_[li].current = defs[li].defaultState;
    layers_[li].weight = defs[li].weight;
    for (const auto& s : defs[li].states) hasClips_ = hasClips_ || s.clip != nullptr;
  }
  // A second loop, so that the first listener called already finds every layer in its default
  // state. It stops once a listener replaces the controller, since the remaining indices belong to
  // the old one.
  for (std::size_t li = 0; li < defs.size() && controller_ == keep; ++li) {
    Notify(ListenerKind::Enter, static_cast<int>(li), defs[li].defaultState);
  }
}

// ---- Lifecycle ----

void Animator::Awake() {
  awake_ = true;
  // A controller set in code before Awake wins over the path.
  if (!controller_ && !controllerPath.empty())
    controller_ = AnimatorController::Load(controllerPath);
  if (!rig_) rig_ = GetComponent<CharacterRig>();
  Rebind();
}

void Animator::OnEnable() {
  // The reset waits for the next enable, so a disabled animator still answers with its last state.
  // On a first enable the flag is false, and the Enter calls made by Awake are not repeated.
  if (resetOnEnable_) {
    resetOnEnable_ = false;
    Rebind();
  }
  AnimationSystem::Add(*this, liveSlot_);
}

void Animator::OnDisable() {
  AnimationSystem::Remove(liveSlot_);
  if (!keepStateOnDisable) resetOnEnable_ = true;
}

void Animator::OnDestroy() {
  AnimationSystem::Remove(liveSlot_);
}

// ---- Parameters ----

int Animator::Param(std::uint32_t id, std::string_view name, bool (*fits)(AnimatorParameterType),
                    const char* what) const {
  // Without a controller there is nothing to set; its load failure was reported already.
  if (!controller_ || !bound_) return -1;
  // An unknown parameter and one of the wrong type end the same way: a warning on each call and
  // -1, which setters ignore and getters turn into false or zero.
  const int p = controller_->FindParameter(id);
  if (p < 0 || !fits(controller_->parameters()[static_cast<std::size_t>(p)].type)) {
    std::string text = "Animator on '";
    text.append(gameObject().name()).append("': no ").append(what).append(" parameter ");
    // The overloads that take an id pass an empty name, so the warning can show only the number.
    if (name.empty()) {
      text.append("with id ").append(std::to_string(id));
    } else {
      text.append("\"").append(name).append("\"");
    }
    Log::Warning(text);
    return -1;
  }
  return p;
}

// Every change of a trigger outside Rebind must come through here, because Choose skips trigger
// transitions while pendingTriggers_ is 0. Only a real change counts: setting the same trigger
// twice adds 1, and one reset brings the count back.
void Animator::SetTriggerFlag(int p, bool on) {
  bool& flag = values_[static_cast<std::size_t>(p)].b;
  if (flag == on) return;
  flag = on;
  pendingTriggers_ += on ? 1 : -1;
}

void Animator::SetTrigger(std::string_view name) {
  if (int p = Param(StringToHash(name), name, IsTrigger, "trigger"); p >= 0)
    SetTriggerFlag(p, true);
}
void Animator::SetTrigger(std::uint32_t id) {
  if (int p = Param(id, {}, IsTrigger, "trigger"); p >= 0) SetTriggerFlag(p, true);
}
void Animator::ResetTrigger(std::string_view name) {
  if (int p = Param(StringToHash(name), name, IsTrigger, "trigger"); p >= 0)
    SetTriggerFlag(p, false);
}
void Animator::ResetTrigger(std::uint32_t id) {
  if (int p = Param(id, {}, IsTrigger, "trigger"); p >= 0) SetTriggerFlag(p, false);
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int p = Param(StringToHash(name), name, IsBool, "bool"); p >= 0)
    values_[static_cast<std::size_t>(p)].b = value;
}
void Animator::SetBool(std::uint32_t id, bool value) {
  if (int p = Param(id, {}, IsBool, "bool"); p >= 0) values_[static_cast<std::size_t>(p)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
  const int p = Param(StringToHash(name), name, IsBoolOrTrigger, "bool");
  return p >= 0 && values_[static_cast<std::size_t>(p)].b;
}
bool Animator::GetBool(std::uint32_t id) const {
  const int p = Param(id, {}, IsBoolOrTrigger, "bool");
  return p >= 0 && values_[static_cast<std::size_t>(p)].b;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int p = Param(StringToHash(name), name, IsFloat, "float"); p >= 0)
    values_[static_cast<std::size_t>(p)].f = value;
}
void Animator::SetFloat(std::uint32_t id, float value) {
  if (int p = Param(id, {}, IsFloat, "float"); p >= 0)
    values_[static_cast<std::size_t>(p)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const int p = Param(StringToHash(name), name, IsFloat, "float");
  return p >= 0 ? values_[static_cast<std::size_t>(p)].f : 0.0f;
}
float Animator::GetFloat(std::uint32_t id) const {
  const int p = Param(id, {}, IsFloat, "float");
  return p >= 0 ? values_[static_cast<std::size_t>(p)].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int p = Param(StringToHash(name), name, IsInt, "int"); p >= 0)
    values_[static_cast<std::size_t>(p)].i = value;
}
void Animator::SetInteger(std::uint32_t id, int value) {
  if (int p = Param(id, {}, IsInt, "int"); p >= 0) values_[static_cast<std::size_t>(p)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const int p = Param(StringToHash(name), name, IsInt, "int");
  return p >= 0 ? values_[static_cast<std::size_t>(p)].i : 0;
}
int Animator::GetInteger(std::uint32_t id) const {
  const int p = Param(id, {}, IsInt, "int");
  return p >= 0 ? values_[static_cast<std::size_t>(p)].i : 0;
}

// Needs only a controller, not a bound one, so it can answer before Awake, and it logs nothing.
bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(StringToHash(name)) >= 0;
}

// ---- Layers and state queries ----

int Animator::GetLayerIndex(std::string_view name) const {
  return controller_ ? controller_->FindLayer(name) : -1;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.0f;
  // The base layer reports 1 whatever weight the controller gave it, in line with EvaluatePose,
  // which ignores that weight too.
  return layer == 0 ? 1.0f : layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer <= 0 || layer >= layerCount()) return;  // the base layer always plays fully
  // A NaN or infinite weight is ignored and the old one stays; finite values are clamped, so 1.5
  // becomes 1.
  if (std::isfinite(weight)) layers_[static_cast<std::size_t>(layer)].weight = Clamp01(weight);
}

const std::string& Animator::GetCurrentStateName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return kNoName;
  const int s = layers_[static_cast<std::size_t>(layer)].current;
  return s < 0 ? kNoName
               : controller_->layers()[static_cast<std::size_t>(layer)]
                     .states[static_cast<std::size_t>(s)]
                     .name;
}

bool Animator::IsInState(std::string_view name, int layer) const {
  if (layer < 0 || layer >= layerCount()) return false;
  const int s = layers_[static_cast<std::size_t>(layer)].current;
  return s >= 0 && controller_->layers()[static_cast<std::size_t>(layer)]
                           .states[static_cast<std::size_t>(s)]
                           .name == name;
}

float Animator::GetCurrentStateNormalizedTime(int layer) const {
  return GetCurrentStateInfo(layer).normalizedTime;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || layer >= layerCount()) return info;
  const LayerPlayback& L = layers_[static_cast<std::size_t>(layer)];
  if (L.current < 0) return info;
  const AnimatorState& s = controller_->layers()[static_cast<std::size_t>(layer)]
                               .states[static_cast<std::size_t>(L.current)];
  // The name is a view of the string inside the controller, so a snapshot must not be used after
  // that controller is gone.
  return {s.name, s.hash, Norm(L.currentTime, s.length), s.length, s.speed, s.loop};
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || layer >= layerCount()) return info;
  const LayerPlayback& L = layers_[static_cast<std::size_t>(layer)];
  if (L.next < 0) return info;
  const AnimatorState& s = controller_->layers()[static_cast<std::size_t>(layer)]
                               .states[static_cast<std::size_t>(L.next)];
  return {s.name, s.hash, Norm(L.nextTime, s.length), s.length, s.speed, s.loop};
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

float Animator::GetTransitionWeight(int layer) const {
  if (!IsInTransition(layer)) return 0.0f;
  const LayerPlayback& L = layers_[static_cast<std::size_t>(layer)];
  // For example, 0.1 s into a 0.4 s fade gives 0.25. The share is linear in time and stays at 1
  // once the duration is reached.
  return L.fadeDuration > 0.0f ? Clamp01(L.fadeElapsed / L.fadeDuration) : 1.0f;
}

bool Animator::HasState(int layer, std::string_view name) const {
  return controller_ && layer >= 0 && layer < layerCount() &&
         controller_->layers()[static_cast<std::size_t>(layer)].FindState(name) >= 0;
}

// ---- Explicit switches ----

int Animator::ResolveLayer(std::string_view state, int layer) const {
  if (!controller_ || !bound_) return -1;
  // An explicit layer is only checked for range; whether it has the state is left to FindStateIn.
  // Any negative layer means a search, and the lowest layer that has the state wins.
  if (layer >= 0) return layer < layerCount() ? layer : -1;
  for (int li = 0; li < layerCount(); ++li) {
    if (controller_->layers()[static_cast<std::size_t>(li)].FindState(state) >= 0) return li;
  }
  return -1;
}

// Accepts the -1 of ResolveLayer and then reports the state as not found, without naming a layer.
// Callers can therefore chain the two and test only this result.
int Animator::FindStateIn(int layer, std::string_view state, const char* caller) const {
  if (!controller_ || !bound_) return -1;  // already reported when the controller failed
  const int s =
      layer >= 0 ? controller_->layers()[static_cast<std::size_t>(layer)].FindState(state) : -1;
  if (s < 0) {
    Log::Warning("Animator on '" + gameObject().name() + "': " + caller + " found no state \"" +
                 std::string(state) + "\"" +
                 (layer >= 0 ? " on layer " + std::to_string(layer) : ""));
  }
  return s;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  const int li = ResolveLayer(state, layer);
  const int s = FindStateIn(li, state, "Play");
  if (s < 0) return;
  LayerPlayback& L = layers_[static_cast<std::size_t>(li)];
  const AnimatorState& def =
      controller_->layers()[static_cast<std::size_t>(li)].states[static_cast<std::size_t>(s)];
  // Both are read before the layer is overwritten, since the Exit calls below need to know what
  // was playing. -1 in oldNext means no fade was running.
  const int old = L.current, oldNext = L.next;
  // Keeping time applies to either side of a fade. While A fades into B, Play("B") goes on from
  // B's time and only A exits; Play("A") goes on from A's time and only B exits. Neither gets a
  // new Enter.
  const bool keep = normalizedTime == kKeepTime && (old == s || oldNext == s);
  if (keep && old == s && oldNext < 0) return;  // already playing: carry on
  float time = 0.0f;
  if (keep) {
    time = oldNext == s ? L.nextTime : L.currentTime;
  } else if (normalizedTime != kKeepTime) {
    // The argument is a share of the state's length: 0.5 in a 2 s state starts at 1 s.
    time = normalizedTime * def.length;
  }
  L.current = s;
  L.currentTime = time;
  L.next = -1;
  L.fadeElapsed = L.fadeDuration = 0.0f;
  L.fresh = true;
  // The layer is complete before any listener runs, so a listener sees the new state. The new
  // count tells a step further up the call stack that its layer was switched.
  ++L.changes;
  // States that stop playing leave; a state that starts over enters again.
  const auto keepController = controller_;
  if (oldNext >= 0 && !(keep && oldNext == s)) Notify(ListenerKind::Exit, li, oldNext);
  if (old >= 0 && !(keep && old == s)) Notify(ListenerKind::Exit, li, old);
  // If an Exit listener replaced the controller, s is an index into the old one, so no Enter is
  // sent.
  if (!keep && controller_ == keepController) Notify(ListenerKind::Enter, li, s);
}

void Animator::CrossFade(std::string_view state, float duration, int layer, float normalizedTime) {
  // Written as a negation so that a NaN duration also becomes an immediate switch, like zero and
  // negative ones.
  if (!(duration > 0.0f)) return Play(state, layer, normalizedTime);
  const int li = ResolveLayer(state, layer);
  const int s = FindStateIn(li, state, "CrossFade");
  if (s < 0) return;
  LayerPlayback& L = layers_[static_cast<std::size_t>(li)];
  const auto keepController = controller_;
  ++L.changes;
  if (L.next >= 0) {
    // Fading already: keep whichever side dominates and fade from there.
    const bool toNext = GetTransitionWeight(li) >= 0.5f;
    const int dropped = toNext ? L.current : L.next;
    if (toNext) {
      L.current = L.next;
      L.currentTime = L.nextTime;
    }
    L.next = -1;
    Notify(ListenerKind::Exit, li, dropped);
    // The Exit listener may have replaced the controller, and then s no longer names the requested
    // state.
    if (controller_ != keepController) return;
  }
  const AnimatorState& def =
      controller_->layers()[static_cast<std::size_t>(li)].states[static_cast<std::size_t>(s)];
  // The current state keeps playing under the fade. Its Exit comes from AdvanceLayer when the fade
  // ends, whereas the new state enters now.
  L.next = s;
  L.nextTime = normalizedTime * def.length;
  L.fadeElapsed = 0.0f;
  L.fadeDuration = duration;
  Notify(ListenerKind::Enter, li, s);
}

// ---- Stepping ----

void Animator::Tick(float deltaTime) {
  Advance(deltaTime);
  ApplyToRig();
}

void Animator::Advance(float deltaTime) {
  if (!controller_ || !bound_) return;
  // One factor scales state times and fades alike: at speed 2, a fade of 0.4 s takes 0.2 s of game
  // time.
  const float delta = deltaTime * speed;
  if (listeners_.empty() && std::isfinite(delta)) {
    // Only a listener could swap the controller mid-step, so no hold on it is needed: its
    // count is shared by a whole crowd, and workers stepping side by side would fight over it.
    speedWarned_ = false;
    for (int li = 0; li < layerCount(); ++li) AdvanceLayer(li, delta);
    return;
  }
  const auto keep = controller_;
  if (!std::isfinite(delta)) {
    // A speed worked out from a zero-length rope, say: hold the pose rather than spread NaN.
    // Such an animator is stepped on the main thread (see CanStepAlone), so logging is safe.
    if (!speedWarned_) {
      Log::Warning("Animator on '" + gameObject().name() + "': speed " + std::to_string(speed) +
                   " is not a finite number; time holds");
    }
    speedWarned_ = true;
    return;
  }
  speedWarned_ = false;
  // Layers step in ascending order, so a trigger used up by a lower layer is no longer set for
  // those above it in the same step. A replaced controller ends the loop, because the new one
  // starts from its own defaults.
  for (int li = 0; li < layerCount() && controller_ == keep; ++li) AdvanceLayer(li, delta);
}

void Animator::AdvanceLayer(int li, float delta) {
  LayerPlayback& L = layers_[static_cast<std::size_t>(li)];
  const AnimatorLayer& def = controller_->layers()[static_cast<std::size_t>(li)];
  if (L.current < 0) return;
  const AnimatorState* cur = &def.states[static_cast<std::size_t>(L.current)];
  // The times before and after the step are both kept, because Choose needs the interval to see
  // whether an exit point was passed.
  float prevNorm = Norm(L.currentTime, cur->length);
  L.currentTime += delta * cur->speed;
  float nowNorm = Norm(L.currentTime, cur->length);

  if (L.next >= 0) {
    const AnimatorState& nx = def.states[static_cast<std::size_t>(L.next)];
    const float nextPrev = Norm(L.nextTime, nx.length);
    L.nextTime += delta * nx.speed;
    // The absolute value lets a fade finish under a negative speed too. The states' own speeds do
    // not affect it.
    L.fadeElapsed += std::abs(delta);
    // A trigger set during a fade stays pending and is tested in the step that completes the fade.
    if (L.fadeElapsed < L.fadeDuration) return;  // no new transition while fading
    const int left = L.current;
    L.current = L.next;
    L.currentTime = L.nextTime;
    L.next = -1;
    L.fadeElapsed = L.fadeDuration = 0.0f;
    // The interval has to belong to the state that is now current; with the old state's times
    // Choose would compare exit points with the wrong timeline.
    prevNorm = nextPrev;
    nowNorm = Norm(L.currentTime, nx.length);
    const unsigned before = ++L.changes;
    if (!listeners_.empty()) {
      const auto keep = controller_;
      Notify(ListenerKind::Exit, li, left);
      // If the listener switched this layer or replaced the controller, nowNorm describes a state
      // that is no longer current. The layer is looked up again by index because a Rebind in the
      // listener assigns layers_ anew.
      if (controller_ != keep || layers_[static_cast<std::size_t>(li)].changes != before) return;
    }
  }

  const AnimatorTransition* t = Choose(li, prevNorm, nowNorm);
  // Cleared after Choose has read it and before Start, which sets it again when it cuts straight
  // to a new state.
  L.fresh = false;
  if (t) Start(li, *t);
}

// All conditions must hold, and an empty list holds at once, which suits a transition that waits
// only for its exit time.
bool Animator::Holds(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[static_cast<std::size_t>(c.parameter)];
    const bool isInt = controller_->parameters()[static_cast<std::size_t>(c.parameter)].type ==
                       AnimatorParameterType::Int;
    const float number = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        ok = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        ok = number > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = number < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // Equality is tested on integers, with the threshold rounded first, so 2.0 matches exactly
        // 2.
        ok = v.i == static_cast<int>(std::lround(c.threshold));
        break;
      case AnimatorConditionMode::NotEqual:
        ok = v.i != static_cast<int>(std::lround(c.threshold));
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Any-state transitions are tested before the state's own, and within each list the first that
// passes wins, so the order in the controller is the priority. The result points into the
// controller.
const AnimatorTransition* Animator::Choose(int li, float prevNorm, float nowNorm) const {
  const LayerPlayback& L = layers_[static_cast<std::size_t>(li)];
  const AnimatorLayer& def = controller_->layers()[static_cast<std::size_t>(li)];
  const AnimatorState& cur = def.states[static_cast<std::size_t>(L.current)];
  // A state entered exactly at an exit point still counts as reaching it.
  const float prev = L.fresh ? prevNorm - 1e-4f : prevNorm;
  auto timeAllows = [&](const AnimatorTransition& t) {
    // A negative exit time means the transition does not wait for a point in the state.
    if (t.exitTime < 0.0f) return true;
    if (cur.loop && t.exitTime < 1.0f) {
      // Once per loop, on the frame the loop's exit point is passed.
      const float k = std::floor(nowNorm - t.exitTime);
      if (k < 0.0f) return false;
      return prev < t.exitTime + k;
    }
    // Without a loop, or with an exit time of 1 or more, the test stays true once the point is
    // reached, so a condition met later can still start the transition.
    return nowNorm >= t.exitTime;
  };
  // Most transitions wait for a trigger; with none set they cannot hold.
  const bool triggers = pendingTriggers_ > 0;
  for (const AnimatorTransition& t : def.anyState) {
    if (t.needsTrigger && !triggers) continue;
    // Without this, an any-state transition whose conditions stay true would restart its own
    // target again and again.
    if (t.to == L.current && !t.canTransitionToSelf) continue;
    if (timeAllows(t) && Holds(t)) return &t;
  }
  for (const AnimatorTransition& t : cur.transitions) {
    if (t.needsTrigger && !triggers) continue;
    if (timeAllows(t) && Holds(t)) return &t;
  }
  return nullptr;
}

void Animator::Start(int li, const AnimatorTransition& t) {
  // A transition consumes the triggers it tested.
  for (const AnimatorCondition& c : t.conditions) {
    if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type ==
        AnimatorParameterType::Trigger) {
      // Done before any listener runs, so a listener that sets the trigger again keeps it for a
      // later transition. Triggers the transition did not test stay set.
      SetTriggerFlag(c.parameter, false);
    }
  }
  LayerPlayback& L = layers_[static_cast<std::size_t>(li)];
  const AnimatorState& dest =
      controller_->layers()[static_cast<std::size_t>(li)].states[static_cast<std::size_t>(t.to)];
  const unsigned before = ++L.changes;
  const auto keep = controller_;
  if (t.duration <= 0.0f) {
    const int left = L.current;
    L.current = t.to;
    L.currentTime = t.offset * dest.length;
    L.fresh = true;
    Notify(ListenerKind::Exit, li, left);
    // An Exit listener may have switched this layer itself; an Enter for t.to would then announce
    // a state that is not playing.
    if (controller_ == keep && layers_[static_cast<std::size_t>(li)].changes == before) {
      Notify(ListenerKind::Enter, li, t.to);
    }
    return;
  }
  L.next = t.to;
  // The offset is a share of the target's length: 0.25 of a 2 s state starts it at 0.5 s.
  L.nextTime = t.offset * dest.length;
  L.fadeElapsed = 0.0f;
  L.fadeDuration = t.duration;
  Notify(ListenerKind::Enter, li, t.to);
}

// ---- Pose ----

void Animator::SampleState(int li, int state, float time, Pose& out, BoneMask only) const {
  const AnimatorState& s =
      controller_->layers()[static_cast<std::size_t>(li)].states[static_cast<std::size_t>(state)];
  if (!s.clip) return;  // a state without motion leaves what lies below it
  const float t = StateClipTime(s, time);
  const BoneMask bones = s.clip->bones();
  if (bones == kAllBones) {
    s.clip->Sample(t, out, only);
    return;
  }
  Pose sampled;
  s.clip->Sample(t, sampled, only);
  // The clip moves only some bones, so it is sampled apart and only those are copied at full
  // weight; the others keep what out already held.
  BlendPose(out, sampled, 1.0f, bones & only);
}

// EvaluatePose may sample straight into its result only if this holds for both sides of a fade, or
// bones from lower layers would show through.
bool Animator::Covers(int li, int state) const {
  const AnimationClip* clip = controller_->layers()[static_cast<std::size_t>(li)]
                                  .states[static_cast<std::size_t>(state)]
                                  .clip;
  return clip && clip->bones() == kAllBones;
}

bool Animator::EvaluatePose(Pose& out, BoneMask only) const {
  // Layers are applied from the base upwards, each on the result of those below. The pose is
  // cleared first, so the caller gets an empty one even when the answer is false.
  out = Pose();
  if (!controller_ || !bound_ || !hasClips_) return false;
  for (int li = 0; li < layerCount(); ++li) {
    const LayerPlayback& L = layers_[static_cast<std::size_t>(li)];
    const AnimatorLayer& def = controller_->layers()[static_cast<std::size_t>(li)];
    const float w = li == 0 ? 1.0f : L.weight;
    if (w <= 0.0f || L.current < 0) continue;
    const bool additive = li > 0 && def.blending == AnimatorLayerBlending::Additive;
    if (!additive && w >= 1.0f && def.mask == kAllBones && Covers(li, L.current) &&
        (L.next < 0 || Covers(li, L.next))) {
      // The layer replaces the whole pose: sample straight into it (the common case).
      SampleState(li, L.current, L.currentTime, out, only);
      if (L.next >= 0) {
        Pose into;
        SampleState(li, L.next, L.nextTime, into, only);
        BlendPose(out, into, GetTransitionWeight(li), only);
      }
      continue;
    }
    // An override layer starts from the result so far, so bones its clip does not move stay as
    // they are. An additive layer starts from an empty pose, or the lower layers would be added a
    // second time.
    Pose layerPose = additive ? Pose() : out;
    SampleState(li, L.current, L.currentTime, layerPose, only);
    if (L.next >= 0) {
      Pose into = additive ? Pose() : out;
      SampleState(li, L.next, L.nextTime, into, only);
      // The fade inside the layer covers all bones; the layer's own mask and weight come in only
      // once, when it is merged into out.
      BlendPose(layerPose, into, GetTransitionWeight(li), kAllBones);
    }
    if (additive) {
      AddPose(out, layerPose, w, def.mask);
    } else {
      BlendPose(out, layerPose, w, def.mask);
    }
  }
  return true;
}

void Animator::ApplyToRig() {
  if (PrepareRig()) {
    rig_->WarmSpace();
    PoseRig();
  }
}

bool Animator::PrepareRig() {
  if (!rig_ || !controller_ || !bound_ || !rig_->Ready()) return false;
  // The check on dispatching_ keeps a listener that steps or poses this animator from starting the
  // IK listeners again inside itself.
  if (dispatching_ == 0 && !listeners_.empty()) {
    for (int li = 0; li < layerCount(); ++li) {
      if (controller_->layers()[static_cast<std::size_t>(li)].ikPass) NotifyIK(li);
      // Checked after each layer, since an IK listener may have replaced the controller or left
      // the body unable to be posed.
      if (!rig_ || !controller_ || !bound_ || !rig_->Ready()) return false;
    }
  }
  // Without motion or goals the body is left to whoever else poses it.
  return hasClips_ || ikActive();
}

bool Animator::ikActive() const {
  for (const IKGoal& g : goals_) {
    if (g.positionWeight > 0.0f || g.rotationWeight > 0.0f) return true;
  }
  return false;
}

// A non-finite speed is excluded because Advance would log it, and listeners because they may run
// code that touches other objects.
bool Animator::CanStepAlone() const {
  return listeners_.empty() && controller_ && bound_ && std::isfinite(speed) && rig_ &&
         rig_->bound() && rig_->posesInParallel();
}

void Animator::StepAlone(float deltaTime) {
  if (liveSlot_ < 0) return;
  // The main thread's animators ran first: their listeners may have changed this one.
  if (!CanStepAlone()) {
    // Nothing has changed yet at this point, so the main thread has the whole step to do.
    // Deferred::Pose below means that time has already advanced and must not advance again.
    deferred_ = Deferred::Step;
    return;
  }
  Advance(deltaTime);
  // Goals are solved in the body's frame, whose cache only the main thread may fill.
  if (!rig_->Alive() || (ikActive() && !rig_->SpaceWarm())) {
    deferred_ = Deferred::Pose;
    return;
  }
  if ((hasClips_ || ikActive()) && !PoseRig(false)) deferred_ = Deferred::Pose;
}

bool Animator::PoseRig(bool onMain) {
  const int shared = PoseShared(onMain);
  // Only 0 goes on to a pose of its own. 1 means the shared pose is in place, and -1 becomes false
  // so that the main thread repeats the pose step.
  if (shared != 0) return shared > 0;
  Pose pose;
  EvaluatePose(pose, rig_->boneMask());
  rig_->ApplyReady(pose, goals_);
  return true;
}

int Animator::PoseShared(bool onMain) {
  // Anything that makes the pose more than one clip at one time rules out sharing: a second layer,
  // active hand goals, a running fade, or a mask or clip that leaves bones out.
  if (!rig_->sharesPoses() || layers_.size() != 1 || ikActive()) return 0;
  const LayerPlayback& L = layers_[0];
  const AnimatorLayer& def = controller_->layers()[0];
  if (L.current < 0 || L.next >= 0 || def.mask != kAllBones) return 0;
  const AnimatorState& s = def.states[static_cast<std::size_t>(L.current)];
  if (!s.clip || s.clip->bones() != kAllBones) return 0;
  MeshRenderer& renderer = *rig_->renderer();
  const Model& model = *renderer.model();
  // The pointer is kept between steps, so the lookup is repeated only when the clip or the model
  // changes.
  if (!poseCache_ || poseCache_->clipSerial() != s.clip->serial() ||
      poseCache_->model() != &model) {
    poseCache_ = ClipPoseCache::Find(model, *s.clip);
    if (!poseCache_) {
      // Workers may look up existing shared poses but not create them. On the main thread they are
      // made and looked up again; if there are still none, the body gets its own pose.
      if (!onMain) return -1;
      ClipPoseCache::MakeFor(renderer.sharedModel(), *controller_, rig_->partOfBone());
      poseCache_ = ClipPoseCache::Find(model, *s.clip);
      if (!poseCache_) return 0;
    }
  }
  renderer.SharePose(poseCache_->At(StateClipTime(s, L.currentTime)));
  return 1;
}

// ---- Listeners ----

int Animator::AddListener(Listener l) {
  // Replaces the 0 that the callers fill in. Ids start at 1 and count up, so the id of a removed
  // listener is not handed to the next one.
  l.id = nextListener_++;
  listeners_.push_back(std::move(l));
  return listeners_.back().id;
}

int Animator::AddStateEnterListener(StateListener fn) {
  return AddListener(
      {0, ListenerKind::Enter, std::make_shared<const StateListener>(std::move(fn)), nullptr});
}
int Animator::AddStateExitListener(StateListener fn) {
  return AddListener(
      {0, ListenerKind::Exit, std::make_shared<const StateListener>(std::move(fn)), nullptr});
}
int Animator::AddIKListener(IKListener fn) {
  return AddListener(
      {0, ListenerKind::IK, nullptr, std::make_shared<const IKListener>(std::move(fn))});
}

void Animator::RemoveListener(int id) {
  for (Listener& l : listeners_) {
    // Only marked here: during a call the list is being walked by index, and erasing would shift
    // the entries. EndDispatch erases at once if no call is running, otherwise when the outermost
    // one ends.
    if (l.id == id) l.removed = true;
  }
  listenersDirty_ = true;
  EndDispatch();
}

void Animator::EndDispatch() {
  if (dispatching_ > 0 || !listenersDirty_) return;
  std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
  listenersDirty_ = false;
}

void Animator::Notify(ListenerKind kind, int layer, int state) {
  if (listeners_.empty() || state < 0 || !controller_) return;
  const auto keep = controller_;  // the state stays valid even if a listener swaps controllers
  const AnimatorState& s =
      keep->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
  // A depth count, not a flag, because a listener that switches states causes a nested Notify, and
  // the list must stay intact until the outer loop is done.
  ++dispatching_;
  // The size is fixed before the loop, so listeners added during this call wait for the next
  // event.
  const std::size_t n = listeners_.size();
  for (std::size_t i = 0; i < n && i < listeners_.size(); ++i) {
    if (listeners_[i].removed || listeners_[i].kind != kind) continue;
    // The copy keeps the function alive if an added listener makes the vector reallocate while it
    // runs.
    const auto fn = listeners_[i].state;
    (*fn)(*this, layer, s);
  }
  --dispatching_;
  EndDispatch();
}

void Animator::NotifyIK(int layer) {
  ++dispatching_;
  const std::size_t n = listeners_.size();
  for (std::size_t i = 0; i < n && i < listeners_.size(); ++i) {
    if (listeners_[i].removed || listeners_[i].kind != ListenerKind::IK) continue;
    const auto fn = listeners_[i].ik;
    (*fn)(*this, layer);
  }
  --dispatching_;
  EndDispatch();
}

}  // namespace engine
