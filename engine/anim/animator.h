#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/bone.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class CharacterRig;
class ClipPoseCache;

enum class AvatarIKGoal { LeftHand, RightHand };
inline constexpr int kIKGoalCount = 2;

// A world-space hand goal with its weights (0: the animation wins, 1: the goal wins).
struct IKGoal {
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  float positionWeight = 0.0f;
  float rotationWeight = 0.0f;
};

// A snapshot of one playing state.
struct AnimatorStateInfo {
  std::string_view name;  // empty when there is no such state
  std::uint32_t nameHash = 0;
  // Loops played so far plus the fraction of the current one (1.5: half-way through the
  // second loop); a non-looping state keeps counting past 1 while it holds its last pose.
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds
  float speed = 1.0f;   // the state's own speed (the animator's `speed` multiplies it)
  bool loop = false;
  bool valid() const { return !name.empty(); }
};

// Plays an AnimatorController: parameters, one state machine per layer, cross-fades, and,
// with a CharacterRig on the same object, the pose of the body and the hand IK pass. The
// animation system steps every enabled animator once per frame after Update (and the
// routines and tweens) and before LateUpdate, so LateUpdate sees the posed body.
class Animator : public Component {
 public:
  Animator() = default;
  ~Animator() override;

  // Editor-set: resource path of the controller (e.g. "Animators/Character").
  std::string controllerPath;
  // Playback speed of every layer (and of cross-fades).
  float speed = 1.0f;
  // Without it, disabling the animator (or its object) returns it to the default states and
  // default parameter values when it is enabled again, as a pooled object needs.
  bool keepStateOnDisable = false;

  // Loads the controller by resource path. False (logged once per path) when it does not
  // load; the animator then has no states.
  bool SetController(std::string_view resourcePath);
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  static std::uint32_t StringToHash(std::string_view name) { return AnimatorHash(name); }

  // Parameters, by name or by StringToHash(name). An unknown name or a value of the wrong
  // type is logged and ignored. A trigger stays set until a transition consumes it or it
  // is reset.
  void SetTrigger(std::string_view name);
  void SetTrigger(std::uint32_t id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(std::uint32_t id);
  void SetBool(std::string_view name, bool value);
  void SetBool(std::uint32_t id, bool value);
  // Also answers whether a trigger is set.
  bool GetBool(std::string_view name) const;
  bool GetBool(std::uint32_t id) const;
  void SetFloat(std::string_view name, float value);
  void SetFloat(std::uint32_t id, float value);
  float GetFloat(std::string_view name) const;
  float GetFloat(std::uint32_t id) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(std::uint32_t id, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(std::uint32_t id) const;
  bool HasParameter(std::string_view name) const;

  // Layers. The base layer (0) always plays at full weight.
  int layerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view name) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // The state a layer plays; during a cross-fade that is the state being left (the one
  // faded into is the "next" state). Empty name for a bad layer or no controller.
  const std::string& GetCurrentStateName(int layer = 0) const;
  bool IsInState(std::string_view name, int layer = 0) const;
  float GetCurrentStateNormalizedTime(int layer = 0) const;
  AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
  AnimatorStateInfo GetNextStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // Share of the next state in the running cross-fade, 0..1 (0 when there is none).
  float GetTransitionWeight(int layer = 0) const;
  bool HasState(int layer, std::string_view name) const;

  // Switches a layer (-1: the first layer that has the state) to a state at once, ending
  // any cross-fade. Without a time, a state that is already playing keeps its time and any
  // other starts from its beginning. An unknown state is logged and changes nothing.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
  // Fades from what the layer plays now into a state over `duration` seconds.
  void CrossFade(std::string_view state, float duration, int layer = -1,
                 float normalizedTime = 0.0f);

  // One step: the state machines, then the pose. The animation system calls it; tests may
  // call it directly.
  void Tick(float deltaTime);
  // Times, cross-fades and transitions of every layer; state listeners run here.
  void Advance(float deltaTime);
  // The blended pose of every layer (relative to the rest pose), for the bones in `only`.
  // False without clips.
  bool EvaluatePose(Pose& out, BoneMask only = kAllBones) const;
  // Pose + IK listeners + IK goals onto the CharacterRig, if there is one.
  void ApplyToRig();
  bool ikActive() const;

  // Listeners. Enter runs when a state starts playing (at the start of a cross-fade into
  // it), exit when it stops (at the end of the cross-fade out of it). Listeners may change
  // the animator; a listener removed during a call is not called again.
  using StateListener = std::function<void(Animator&, int layer, const AnimatorState& state)>;
  int AddStateEnterListener(StateListener fn);
  int AddStateExitListener(StateListener fn);
  // IK listeners run during the pose step of every layer marked "ikPass", before the
  // goals are applied, so they can place the goals for this frame.
  using IKListener = std::function<void(Animator&, int layer)>;
  int AddIKListener(IKListener fn);
  void RemoveListener(int id);

  // Hand goals in world space.
  void SetIKPosition(AvatarIKGoal goal, Vec3 position) { Goal(goal).position = position; }
  void SetIKRotation(AvatarIKGoal goal, Quat rotation) { Goal(goal).rotation = rotation; }
  // Weights are clamped to [0, 1]; a non-finite weight counts as 0.
  void SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    Goal(goal).positionWeight = std::isfinite(weight) ? Clamp01(weight) : 0.0f;
  }
  void SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    Goal(goal).rotationWeight = std::isfinite(weight) ? Clamp01(weight) : 0.0f;
  }
  Vec3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
  Quat GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }
  const std::array<IKGoal, kIKGoalCount>& ikGoals() const { return goals_; }

  CharacterRig* rig() const { return rig_; }

  // Back to the default states and parameter values.
  void Rebind();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  const char* typeName() const override { return "Animator"; }

 private:
  friend class CharacterRig;
  friend class AnimationSystem;

  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct LayerPlayback {
    int current = -1;
    float currentTime = 0.0f;  // seconds of the state's own timeline
    int next = -1;
    float nextTime = 0.0f;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    float weight = 1.0f;
    bool fresh = true;     // entered and not yet tested for transitions
    unsigned changes = 0;  // bumped by every switch, so a step can tell a listener switched
  };
  enum class ListenerKind { Enter, Exit, IK };
  struct Listener {
    int id;
    ListenerKind kind;
    // Shared so a call can hold its function while listeners are added or removed.
    std::shared_ptr<const StateListener> state;
    std::shared_ptr<const IKListener> ik;
    bool removed = false;
  };

  IKGoal& Goal(AvatarIKGoal g) { return goals_[static_cast<std::size_t>(g)]; }
  const IKGoal& Goal(AvatarIKGoal g) const { return goals_[static_cast<std::size_t>(g)]; }
  // Index of a parameter of a fitting type, or -1 (logged, naming `name` or the id).
  void SetTriggerFlag(int parameter, bool on);
  int Param(std::uint32_t id, std::string_view name, bool (*fits)(AnimatorParameterType),
            const char* what) const;
  void AdvanceLayer(int layer, float delta);
  bool Holds(const AnimatorTransition& t) const;
  const AnimatorTransition* Choose(int layer, float prevNorm, float nowNorm) const;
  int FindStateIn(int layer, std::string_view state, const char* caller) const;
  void Start(int layer, const AnimatorTransition& t);
  void Notify(ListenerKind kind, int layer, int state);
  void EndDispatch();
  int AddListener(Listener l);
  void NotifyIK(int layer);
  int ResolveLayer(std::string_view state, int layer) const;
  void SampleState(int layer, int state, float time, Pose& out, BoneMask only) const;
  // The pose step in two parts: PrepareRig runs the IK listeners and checks the body (main
  // thread; true when there is posing to do); PoseRig blends and writes this character's
  // own body only, so bodies can be posed side by side on worker threads. False when it
  // needs the main thread (`onMain` false) to make the shared poses of a clip first.
  bool PrepareRig();
  bool PoseRig(bool onMain = true);
  // A body that plays one whole-body clip without a cross-fade or goals draws the clip's
  // shared pose nearest its time; 1: done, 0: not such a body, -1: needs the main thread.
  int PoseShared(bool onMain);
  // Whether the whole step touches nothing shared (no listeners, a model body), and that
  // step as a worker runs it; anything unsafe is left in `deferred_` for the main thread.
  bool CanStepAlone() const;
  void StepAlone(float deltaTime);
  enum class Deferred { None, Step, Pose };
  Deferred deferred_ = Deferred::None;
  // Whether a state's motion sets every bone.
  bool Covers(int layer, int state) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  std::vector<LayerPlayback> layers_;
  std::array<IKGoal, kIKGoalCount> goals_{};
  std::vector<Listener> listeners_;
  int nextListener_ = 1;
  int dispatching_ = 0;
  bool listenersDirty_ = false;
  bool bound_ = false;  // playback matches the controller
  bool awake_ = false;
  bool resetOnEnable_ = false;
  bool hasClips_ = false;
  bool speedWarned_ = false;
  int pendingTriggers_ =
      0;  // triggers set and not yet used  // any state with motion: the pose step is worth running
  CharacterRig* rig_ = nullptr;
  const ClipPoseCache* poseCache_ = nullptr;  // of the clip played last
  int liveSlot_ = -1;
};

}  // namespace engine
