#pragma once
#include <array>

#include "engine/anim/animator.h"
#include "engine/anim/bone.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class MeshRenderer;
class Transform;

// Connects a body to the animator on the same object. The body is either a compound model
// drawn by a MeshRenderer on this object or a child (its parts named like the bones: cheap,
// one renderer per character, for crowds of clones) or a hierarchy of child objects named
// like the bones (see BuildCharacterBody). Names are resolved to slots once, when binding,
// so posing costs no lookups. Bind while the body is at rest: the pose found then is what
// animation poses are relative to.
class CharacterRig : public Component {
 public:
  enum class Binding { None, Model, Transforms };

  // Finds the body again (after building or replacing it). False when no bone was found.
  bool Rebind();
  Binding binding() const { return binding_; }
  bool bound() const { return binding_ != Binding::None; }
  // Binds on first use if nobody did yet; false while there is no (living) body.
  bool Ready();
  bool HasBone(Bone b) const { return slot(b).present; }
  int boneCount() const;
  // The bones this body has.
  BoneMask boneMask() const { return boneMask_; }

  // World pose of a bone's pivot (the rope hand is HandR); the rig's own object when the
  // bone is missing.
  Vec3 BoneWorldPosition(Bone b) const;
  Quat BoneWorldRotation(Bone b) const;
  // The bone's object for a hierarchy body; nullptr for a model body.
  Transform* BoneTransform(Bone b) const;
  MeshRenderer* renderer() const { return renderer_.get(); }

  // Poses the body: rest pose turned by `pose`, then the hand goals (world space) with
  // their weights. A two-bone arm (Arm, Forearm, Hand) is solved analytically; an arm
  // without a forearm is aimed.
  void Apply(const Pose& pose, const std::array<IKGoal, kIKGoalCount>& goals);
  void Apply(const Pose& pose);

  void Awake() override;
  void OnDestroy() override;
  const char* typeName() const override { return "CharacterRig"; }

 private:
  friend class Animator;
  friend class AnimationSystem;
  struct Slot {
    bool present = false;
    int parent = -1;                 // bone index of the nearest bound ancestor; -1: the rig space
    int part = -1;                   // model part index (model bodies)
    Transform* transform = nullptr;  // hierarchy bodies
    Ref<GameObject> object;          // hierarchy bodies: tells when a part was destroyed
    Vec3 restPos{0.0f};              // pivot in the parent bone's frame at rest
    Quat restRot{1, 0, 0, 0};        // rotation relative to the parent bone's frame at rest
    Quat restLocal{1, 0, 0, 0};      // the transform's own local rotation at rest
    Vec3 restLocalPos{0.0f};
  };
  const Slot& slot(Bone b) const { return slots_[static_cast<std::size_t>(b)]; }
  bool BindModel(MeshRenderer& renderer);
  bool BindTransforms();
  void Unbind();
  bool Alive() const;
  void ChainGlobals(const Pose& pose, Bone end, std::array<Vec3, kBoneCount>& pos,
                    std::array<Quat, kBoneCount>& rot) const;
  // Apply once Ready() said yes (the animator checks first, every frame). Reads transforms
  // only through caches WarmSpace() refreshed, and writes only this rig's body.
  void ApplyReady(const Pose& pose, const std::array<IKGoal, kIKGoalCount>& goals);
  void WarmSpace() const;
  bool SpaceWarm() const;
  // Model bodies write only their renderer's part poses; hierarchy bodies move transforms,
  // whose dirty marks reach into child objects, so those are posed one at a time.
  bool posesInParallel() const { return binding_ == Binding::Model; }
  // A model body whose every part is a bone: its whole pose follows from the animation, so
  // it may draw a pose shared with other bodies of that model.
  bool sharesPoses() const { return sharesPoses_; }
  const int* partOfBone() const { return partOfBone_.data(); }
  void SolveHand(Pose& pose, const IKGoal& goal, Bone upper, Bone mid, Bone end, Vec3 pole) const;
  void Write(const Pose& pose);

  std::array<Slot, kBoneCount> slots_{};
  std::array<int, kBoneCount> order_{};  // present bones, parents first
  int orderCount_ = 0;
  BoneMask boneMask_ = 0;
  std::array<int, kBoneCount> partOfBone_{};
  bool sharesPoses_ = false;
  Binding binding_ = Binding::None;
  bool bindTried_ = false;
  Ref<MeshRenderer> renderer_;
  // Where renderer_ was, for asking for its memory ahead of a crowd's step; read only
  // through renderer_, which tells whether it still lives.
  const MeshRenderer* rendererAt_ = nullptr;
  const void* model_ = nullptr;  // the model the part slots were read from
  Transform* space_ = nullptr;   // the frame bone poses are computed in
  Ref<GameObject> spaceObject_;
};

// Builds a hierarchy body under `root`: bone objects named like the bones (Hips, Spine, Chest,
// Neck, Head, ShoulderL, UpperArmL, LowerArmL, HandL, ..., UpperLegR, LowerLegR, FootR), each with
// a child that carries a
// MeshRenderer primitive in `color`. About 1.8 units tall, standing on root's origin,
// facing +z. Rebinds a CharacterRig on `root`, if any. For characters that need two-bone
// limbs; crowds are cheaper with the "Character" model.
void BuildCharacterBody(GameObject& root, Vec4 color);

}  // namespace engine
