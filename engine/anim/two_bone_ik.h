#pragma once
#include "engine/math/math.h"

namespace engine {

// The answer of the two-bone solver as rotations to apply in the chain's own space: the
// root bone turns by `rootDelta` (its children with it), then the middle bone by
// `midDelta`, so root' = rootDelta * root and mid' = rootDelta * midDelta * mid for the
// bones' global rotations.
struct TwoBoneIKResult {
  Quat rootDelta{1, 0, 0, 0};
  Quat midDelta{1, 0, 0, 0};
  Vec3 end{0.0f};        // where the end of the chain lands
  bool reached = false;  // the target lay within the chain's reach
};

// Analytic two-bone IK (shoulder, elbow, hand): bends the middle joint so the chain spans
// the distance to `target` (law of cosines), then swings the whole chain onto it. Bone
// lengths are kept. An unreachable target leaves the chain straight, pointing at it. The
// chain bends in the plane it already bends in; a straight chain bends toward `pole` (the
// direction the middle joint should point), falling back to any perpendicular direction.
TwoBoneIKResult SolveTwoBoneIK(Vec3 root, Vec3 mid, Vec3 end, Vec3 target, Vec3 pole);

// One-bone aim for limbs without a middle joint: the turn that points root->end at target.
Quat SolveAimIK(Vec3 root, Vec3 end, Vec3 target);

}  // namespace engine
