/*
 * Binds named bones to the parts of a model or to child objects, then writes poses onto that body.
 * Rebind fills the slots with rest data and sorts the bones, and Ready checks before posing that
 * the body still lives. ApplyReady bends the arms toward the hand goals on a copy of the pose, and
 * Write puts the result on the body. The arm solver works in the frame of the space object chosen
 * at binding and computes joints from the slots instead of reading them back from the body.
 */
#include "engine/anim/character_rig.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/two_bone_ik.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"

namespace engine {

namespace {
// Depth first: a child is tested before its own subtree, so of several objects with one name the
// first in that order wins. The starting object itself is not tested.
Transform* FindDescendant(const Transform& t, std::string_view name) {
  for (Transform* c : t.children()) {
    if (c->gameObject().name() == name) return c;
    if (Transform* found = FindDescendant(*c, name)) return found;
  }
  return nullptr;
}

// Direction each elbow should point when the arm is straight: back, a little down and out.
const Vec3 kLeftElbowPole = glm::normalize(Vec3(-0.4f, -0.3f, -1.0f));
const Vec3 kRightElbowPole = glm::normalize(Vec3(0.4f, -0.3f, -1.0f));
}  // namespace

void CharacterRig::Awake() {
  if (Animator* a = GetComponent<Animator>()) a->rig_ = this;
  // Skipped when a bind was already tried, even one that found no body.
  if (!bindTried_) Rebind();
}

void CharacterRig::OnDestroy() {
  // Another rig on the object may have taken the link over, so it is cleared only if it still
  // points here.
  if (Animator* a = GetComponent<Animator>(); a && a->rig_ == this) a->rig_ = nullptr;
}

int CharacterRig::boneCount() const {
  return orderCount_;
}

// Old entries stay in order_, hidden by the count of 0. bindTried_ is left alone, so losing a body
// does not start a new search from Ready.
void CharacterRig::Unbind() {
  slots_ = {};
  partOfBone_.fill(-1);
  sharesPoses_ = false;
  orderCount_ = 0;
  boneMask_ = 0;
  binding_ = Binding::None;
  renderer_ = nullptr;
  rendererAt_ = nullptr;
  model_ = nullptr;
  space_ = nullptr;
  spaceObject_ = nullptr;
}

bool CharacterRig::Rebind() {
  bindTried_ = true;
  // Put a hierarchy body back at rest first, so its rest pose is read again unchanged.
  if (binding_ == Binding::Transforms && Alive()) Write(Pose());
  Unbind();
  MeshRenderer* model = nullptr;
  for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
    if (r->model()) {
      model = r;
      break;
    }
  }
  // The model decides the kind of body: if none of its parts is named like a bone, binding fails
  // and child objects are not tried.
  const bool ok = model ? BindModel(*model) : BindTransforms();
  if (!ok) {
    // A failed bind may already have set some fields, such as the space in BindTransforms.
    Unbind();
    return false;
  }
  // Parents before children, whatever order the body lists its parts in.
  std::array<int, kBoneCount> depth{};
  // Depth is the number of bound ancestors. In the body from BuildCharacterBody, Chest gets 2,
  // Neck 3 and Head 4, although Head comes before both in the enum, so index order would not do.
  for (int b = 0; b < kBoneCount; ++b) {
    if (!slots_[static_cast<std::size_t>(b)].present) continue;
    for (int p = slots_[static_cast<std::size_t>(b)].parent; p >= 0;
         p = slots_[static_cast<std::size_t>(p)].parent) {
      ++depth[static_cast<std::size_t>(b)];
    }
    order_[static_cast<std::size_t>(orderCount_++)] = b;
    boneMask_ |= 1u << b;
  }
  std::stable_sort(order_.begin(), order_.begin() + orderCount_, [&](int a, int b) {
    return depth[static_cast<std::size_t>(a)] < depth[static_cast<std::size_t>(b)];
  });
  return true;
}

bool CharacterRig::BindModel(MeshRenderer& renderer) {
  const Model& model = *renderer.model();
  const auto& parts = model.parts();
  // Filled completely before parents are resolved, because a part may be listed ahead of its
  // parent.
  std::vector<int> boneOfPart(parts.size(), -1);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (const auto bone = BoneFromName(parts[i].name)) {
      Slot& s = slots_[static_cast<std::size_t>(*bone)];
      if (s.present) continue;  // the first part of a name wins
      s.present = true;
      s.part = static_cast<int>(i);
      boneOfPart[i] = BoneIndex(*bone);
    }
  }
  bool any = false;
  // A second part with an already used name stays at -1, so it also rules out sharing poses.
  bool everyPart = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (boneOfPart[i] < 0) {
      everyPart = false;
      continue;
    }
    any = true;
    partOfBone_[static_cast<std::size_t>(boneOfPart[i])] = static_cast<int>(i);
    Slot& s = slots_[static_cast<std::size_t>(boneOfPart[i])];
    // Parts that are not bones stay at rest, so their pivots simply add up.
    s.restPos = parts[i].pivot;
    int p = parts[i].parent;
    // If HandL with pivot y -0.1 hangs from a part that is no bone with y -0.2, itself under
    // LowerArmL, restPos.y becomes -0.3 and the parent is LowerArmL.
    while (p >= 0 && boneOfPart[static_cast<std::size_t>(p)] < 0) {
      s.restPos += parts[static_cast<std::size_t>(p)].pivot;
      p = parts[static_cast<std::size_t>(p)].parent;
    }
    s.parent = p >= 0 ? boneOfPart[static_cast<std::size_t>(p)] : -1;
  }
  if (!any) return false;
  sharesPoses_ = everyPart;
  binding_ = Binding::Model;
  renderer_ = &renderer;
  rendererAt_ = &renderer;
  // Kept so that Alive can notice a change of model, after which the stored part indices may no
  // longer fit.
  model_ = renderer.model();
  space_ = &renderer.transform();
  spaceObject_ = &renderer.gameObject();
  return true;
}

bool CharacterRig::BindTransforms() {
  space_ = &transform();
  spaceObject_ = &gameObject();
  bool any = false;
  for (int b = 0; b < kBoneCount; ++b) {
    Transform* t = FindDescendant(transform(), BoneName(static_cast<Bone>(b)));
    if (!t) continue;
    Slot& s = slots_[static_cast<std::size_t>(b)];
    s.present = true;
    s.transform = t;
    s.object = &t->gameObject();
    // Two rest rotations are kept. This one is relative to the direct parent object and is what
    // Write needs; restRot is relative to the nearest bound bone and serves the arm solver. They
    // can differ when other objects sit in between.
    s.restLocal = t->localRotation();
    s.restLocalPos = t->localPosition();
    any = true;
  }
  if (!any) return false;
  // Rig-space rest pose of every bone, then each relative to its nearest bound ancestor.
  std::array<Vec3, kBoneCount> pos{};
  std::array<Quat, kBoneCount> rot{};
  const Quat spaceInv = glm::inverse(space_->rotation());
  for (int b = 0; b < kBoneCount; ++b) {
    Slot& s = slots_[static_cast<std::size_t>(b)];
    if (!s.present) continue;
    // Measured in the rig's frame, so the place and facing of the character in the world do not
    // enter the rest pose.
    pos[static_cast<std::size_t>(b)] = space_->InverseTransformPoint(s.transform->position());
    rot[static_cast<std::size_t>(b)] = spaceInv * s.transform->rotation();
  }
  // Needs its own pass, since a parent can have a higher index than its child: Neck is 14, Head is
  // 2.
  for (int b = 0; b < kBoneCount; ++b) {
    Slot& s = slots_[static_cast<std::size_t>(b)];
    if (!s.present) continue;
    for (Transform* p = s.transform->parent(); p && p != space_; p = p->parent()) {
      const auto bone = BoneFromName(p->gameObject().name());
      // Comparing the transform rejects an object that has a bone's name but is not the one bound
      // to it.
      if (bone && slots_[static_cast<std::size_t>(*bone)].transform == p) {
        s.parent = BoneIndex(*bone);
        break;
      }
    }
    const Vec3 pp = s.parent >= 0 ? pos[static_cast<std::size_t>(s.parent)] : Vec3(0.0f);
    const Quat pq = s.parent >= 0 ? rot[static_cast<std::size_t>(s.parent)] : Identity();
    // With Chest at y 1.2 and Spine at 0.95, both unrotated, this gives 0.25.
    s.restPos = glm::inverse(pq) * (pos[static_cast<std::size_t>(b)] - pp);
    s.restRot = glm::normalize(glm::inverse(pq) * rot[static_cast<std::size_t>(b)]);
  }
  binding_ = Binding::Transforms;
  return true;
}

bool CharacterRig::Alive() const {
  // A model body lives on its renderer's object, so the renderer alone tells.
  if (binding_ == Binding::Model) {
    const MeshRenderer* r = renderer_.get();
    // The part slots index into the old model, so a living renderer with another model does not
    // count as alive.
    return r && r->model() == model_;
  }
  if (!spaceObject_) return false;
  // Write follows raw transform pointers, so the loss of a single bone object ends the whole
  // binding.
  for (int i = 0; i < orderCount_; ++i) {
    if (!slots_[static_cast<std::size_t>(order_[static_cast<std::size_t>(i)])].object) return false;
  }
  return true;
}

// Walks up from `end` to collect the chain, then back down so that a parent is computed before its
// child. Entries of bones off the chain are left untouched.
void CharacterRig::ChainGlobals(const Pose& pose, Bone end, std::array<Vec3, kBoneCount>& pos,
                                std::array<Quat, kBoneCount>& rot) const {
  // Only the bones from the root down to `end`: a hand needs four or five, not all.
  std::array<int, kBoneCount> chain{};
  int n = 0;
  for (int b = BoneIndex(end); b >= 0 && n < kBoneCount;
       b = slots_[static_cast<std::size_t>(b)].parent) {
    chain[static_cast<std::size_t>(n++)] = b;
  }
  while (n-- > 0) {
    const int b = chain[static_cast<std::size_t>(n)];
    const Slot& s = slots_[static_cast<std::size_t>(b)];
    const Vec3 pp = s.parent >= 0 ? pos[static_cast<std::size_t>(s.parent)] : Vec3(0.0f);
    const Quat pq = s.parent >= 0 ? rot[static_cast<std::size_t>(s.parent)] : Identity();
    const Vec3 local = s.restPos + (b == BoneIndex(Bone::Hips) ? pose.hipsOffset : Vec3(0.0f));
    pos[static_cast<std::size_t>(b)] = pp + pq * local;
    rot[static_cast<std::size_t>(b)] = pq * s.restRot * pose.rotation[static_cast<std::size_t>(b)];
  }
}

void CharacterRig::SolveHand(Pose& pose, const IKGoal& goal, Bone upper, Bone mid, Bone end,
                             Vec3 pole) const {
  const Slot& su = slot(upper);
  const Slot& se = slot(end);
  if (!su.present || !se.present) return;
  const bool twoBone =
      slot(mid).present && slot(mid).parent == BoneIndex(upper) && se.parent == BoneIndex(mid);
  if (!twoBone && se.parent != BoneIndex(upper)) return;  // not a chain this rig understands
  auto at = [](auto& arr, Bone b) -> auto& {
    return arr[static_cast<std::size_t>(b)];
  };

  std::array<Vec3, kBoneCount> pos;
  std::array<Quat, kBoneCount> rot;
  // Only the chain above the hand is filled in, and the bones read below all lie on it.
  ChainGlobals(pose, end, pos, rot);
  const Quat spaceInv = glm::inverse(space_->rotation());
  auto parentRot = [&](const Slot& s) {
    return s.parent >= 0 ? rot[static_cast<std::size_t>(s.parent)] : Identity();
  };

  // A goal that is not a finite point or rotation is ignored rather than spread into the pose.
  const bool positionOk = std::isfinite(goal.position.x) && std::isfinite(goal.position.y) &&
                          std::isfinite(goal.position.z);
  const bool rotationOk = std::isfinite(goal.rotation.w) && std::isfinite(goal.rotation.x) &&
                          std::isfinite(goal.rotation.y) && std::isfinite(goal.rotation.z) &&
                          glm::dot(goal.rotation, goal.rotation) > 1e-12f;
  if (goal.positionWeight > 0.0f && positionOk) {
    const Vec3 goalPos = space_->InverseTransformPoint(goal.position);
    // The weight moves the target, not the solved angles: at 0.25 the hand reaches for a point a
    // quarter of the way from its animated place to the goal.
    const Vec3 target = glm::mix(at(pos, end), goalPos, goal.positionWeight);
    if (twoBone) {
      const TwoBoneIKResult r =
          SolveTwoBoneIK(at(pos, upper), at(pos, mid), at(pos, end), target, pole);
      const Quat upperRot = r.rootDelta * at(rot, upper);
      // Read from right to left: the elbow bends first, then the turn of the upper arm carries it
      // along.
      const Quat midRot = r.rootDelta * r.midDelta * at(rot, mid);
      // A global rotation is parent * rest * pose, so the pose part is the inverse of parent *
      // rest times the wanted global.
      at(pose.rotation, upper) =
          glm::normalize(glm::inverse(parentRot(su) * su.restRot) * upperRot);
      // The parent here is the upper arm as just turned; its entry in rot still holds the rotation
      // from before.
      at(pose.rotation, mid) = glm::normalize(glm::inverse(upperRot * slot(mid).restRot) * midRot);
    } else {
      const Quat upperRot = SolveAimIK(at(pos, upper), at(pos, end), target) * at(rot, upper);
      at(pose.rotation, upper) =
          glm::normalize(glm::inverse(parentRot(su) * su.restRot) * upperRot);
    }
  }
  if (goal.rotationWeight > 0.0f && rotationOk) {
    // The arm may have moved above, so the chain is computed again. Turning the hand about its own
    // pivot then keeps the position reached.
    ChainGlobals(pose, end, pos, rot);
    const Quat desired =
        Slerp(at(rot, end), glm::normalize(spaceInv * goal.rotation), goal.rotationWeight);
    at(pose.rotation, end) = glm::normalize(glm::inverse(parentRot(se) * se.restRot) * desired);
  }
}

void CharacterRig::Apply(const Pose& pose) {
  Apply(pose, std::array<IKGoal, kIKGoalCount>{});
}

bool CharacterRig::Ready() {
  // Searches only once by itself; after a failed try, a body added later needs a call to Rebind.
  if (!bound() && !bindTried_) Rebind();
  if (!bound()) return false;
  if (Alive()) return true;
  // A renderer that now draws another model is bound afresh; a destroyed body is let go.
  if (binding_ == Binding::Model && renderer_.alive() && renderer_->model() && Rebind())
    return true;
  // Logged once per loss, because after Unbind later calls return at the bound() check.
  Log::Warning("CharacterRig on '" + gameObject().name() + "': its body is gone; unbound");
  Unbind();
  return false;
}

void CharacterRig::WarmSpace() const {
  // The matrix is thrown away; asking for it refreshes the cached world pose that SpaceWarm looks
  // at.
  if (space_) (void)space_->localToWorldMatrix();
}

bool CharacterRig::SpaceWarm() const {
  return !space_ || space_->worldPoseCached();
}

void CharacterRig::Apply(const Pose& pose, const std::array<IKGoal, kIKGoalCount>& goals) {
  if (Ready()) ApplyReady(pose, goals);
}

void CharacterRig::ApplyReady(const Pose& pose, const std::array<IKGoal, kIKGoalCount>& goals) {
  const IKGoal& left = goals[static_cast<std::size_t>(AvatarIKGoal::LeftHand)];
  const IKGoal& right = goals[static_cast<std::size_t>(AvatarIKGoal::RightHand)];
  const bool ik = left.positionWeight > 0.0f || left.rotationWeight > 0.0f ||
                  right.positionWeight > 0.0f || right.rotationWeight > 0.0f;
  if (!ik) return Write(pose);
  // SolveHand edits the pose in place, so the caller's pose is copied, and only when some goal has
  // weight.
  Pose solved = pose;
  SolveHand(solved, left, Bone::UpperArmL, Bone::LowerArmL, Bone::HandL, kLeftElbowPole);
  SolveHand(solved, right, Bone::UpperArmR, Bone::LowerArmR, Bone::HandR, kRightElbowPole);
  Write(solved);
}

void CharacterRig::Write(const Pose& pose) {
  const int hips = BoneIndex(Bone::Hips);
  if (binding_ == Binding::Model) {
    MeshRenderer& r = *renderer_.get();
    for (int i = 0; i < orderCount_; ++i) {
      const int b = order_[static_cast<std::size_t>(i)];
      const Slot& s = slots_[static_cast<std::size_t>(b)];
      r.SetPartLocalRotation(s.part, pose.rotation[static_cast<std::size_t>(b)]);
      if (b == hips) r.SetPartLocalOffset(s.part, pose.hipsOffset);
    }
    return;
  }
  for (int i = 0; i < orderCount_; ++i) {
    const int b = order_[static_cast<std::size_t>(i)];
    const Slot& s = slots_[static_cast<std::size_t>(b)];
    // With the rest rotation in front, an identity pose puts the bone back at rest, which Rebind
    // relies on before reading the rest pose again.
    s.transform->setLocalRotation(s.restLocal * pose.rotation[static_cast<std::size_t>(b)]);
    if (b == hips) s.transform->setLocalPosition(s.restLocalPos + pose.hipsOffset);
  }
}

Vec3 CharacterRig::BoneWorldPosition(Bone b) const {
  const Slot& s = slot(b);
  if (!s.present || !Alive()) return transform().position();
  if (binding_ == Binding::Model) return renderer_->PartWorldPosition(s.part);
  return s.transform->position();
}

Quat CharacterRig::BoneWorldRotation(Bone b) const {
  const Slot& s = slot(b);
  if (!s.present || !Alive()) return transform().rotation();
  if (binding_ == Binding::Model) {
    // The part's matrix is taken as relative to the renderer's object, so that object's world
    // rotation goes in front.
    return glm::normalize(space_->rotation() *
                          glm::quat_cast(glm::mat3(renderer_->PartMatrix(s.part))));
  }
  return s.transform->rotation();
}

Transform* CharacterRig::BoneTransform(Bone b) const {
  const Slot& s = slot(b);
  // Looks at this bone's object alone, so it still answers for a surviving bone after another was
  // destroyed.
  return s.present && s.object ? s.transform : nullptr;
}

}  // namespace engine
