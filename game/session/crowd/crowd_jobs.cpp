/*
 * Holds the per-clone arithmetic of a crowd step, which FlockPass spreads over worker threads. The
 * world poses of a crowd are first copied into arrays and summed; steering then reads only those
 * arrays, so moving one clone cannot affect how another steers. Steering turns three capped forces
 * into a new velocity, position and rotation, either for one clone or for four at once, and
 * PoseWriter converts the world pose into the parent's space. Separation sums and the position sum
 * must be ready before steering starts.
 */
#include "game/session/crowd/crowd_jobs.h"

#include <limits>

#include "game/session/crowd/steering_math.h"

// The arrays must already be sized past index, since slots are assigned and never added. Column 3
// of the world matrix is the translation.
void UpdateBoidJob::Execute(std::size_t index, const engine::Transform& transform) const {
  const engine::Mat4& m = transform.localToWorldMatrix();
  (*positions)[index] = engine::Vec3(m[3]);
  (*rotations)[index] = transform.rotation();
}

// Runs on one thread after every slot is filled: float addition depends on order, so per-thread
// partial sums could change the last bits.
void UpdateBoidJob::Sum() const {
  engine::Vec3 sum(0.0f);
  for (const engine::Vec3& p : *positions) sum = sum + p;
  *positionSum = sum;
}

float PoseWriter::Write(engine::Transform& transform, engine::Vec3 position,
                        engine::Quat rotation) {
  const engine::Transform* parent = transform.parent();
  // Refreshed here, in parallel, so the readers after the crowd step (the casts' collider
  // sync, the renderer, the next snapshot) find the world pose ready instead of recomputing
  // thousands of matrices one by one on the main thread.
  if (parent == nullptr) return transform.SetLocalPoseAndRefresh(position, rotation)[3].y;
  // The very operations of SetPositionAndRotation, with the inverses reused. The parents
  // were refreshed before the pass and nothing moves them during it.
  if (parent != parent_) {
    // The cache is keyed by the parent's address alone, so a writer must not be kept across a move
    // of that parent; SteerRange makes a fresh one per range.
    parent_ = parent;
    inverseMatrix_ = glm::inverse(parent->localToWorldMatrix());
    inverseRotation_ = glm::inverse(parent->rotation());
  }
  // The w of 1 makes the parent's translation count; the local rotation is the inverse parent
  // rotation times the world one.
  return transform
      .SetLocalPoseAndRefresh(engine::Vec3(inverseMatrix_ * engine::Vec4(position, 1.0f)),
                              inverseRotation_ * rotation)[3]
      .y;
}

engine::Vec3 FlockingJob::Limit(engine::Vec3 inVec, float maxForce) {
  return crowd_math::Limit(inVec, maxForce);
}

// Depends on nothing but its two arguments, which is what lets FlockPass keep the values between
// calls. Clone 100 at a frame time of 0.02 samples (1.02, 100).
float FlockingJob::PersonalNoise(std::size_t index, float deltaTime) {
  return engine::PerlinNoise(static_cast<float>(index) * 0.01f + deltaTime,
                             static_cast<float>(index));
}

namespace {
// No height is below minus infinity, so without an underside the sinking branch is never chosen,
// and the landing clamp is skipped.
constexpr float kNoUnderside = -std::numeric_limits<float>::infinity();

bool OnGround(CharacterState state) {
  return state == CharacterState::Idle || state == CharacterState::Running ||
         state == CharacterState::Battle;
}
}  // namespace

// Any change to the arithmetic here, even to the order of additions, must be repeated in
// SteerFour, or a clone's result would depend on whether it fell in a group of four.
void FlockingJob::Steer(std::size_t i, engine::Vec3& newPosition, engine::Quat& newRotation) const {
  using crowd_math::UnitOrZero;
  using engine::Vec3;
  const Vec3 p = (*positions)[i];
  Vec3 v = (*velocities)[i];

  // Personal top speed from noise over the clone index: 6 to 18 at speed 12.
  const float z = noise ? (*noise)[i] : PersonalNoise(i, deltaTime);
  const float s = speed * (z + 0.5f);

  // Only the direction of the sum matters, not how many neighbours made it. With no neighbours it
  // is zero, and the force below becomes a pure brake, -v capped at 32.
  const Vec3 sep = UnitOrZero((*separationSums)[i]);
  const Vec3 fsep = Limit(sep * s - v, 32.0f);
  const Vec3 fseek = Limit(UnitOrZero(controllerPosition - p) * s - v, 32.0f);
  Vec3 fground(0.0f);
  if (OnGround(characterState)) {
    // With the top at 0 and the underside at -1, a clone at -0.5 aims for 0 and rises, while one
    // at -3 aims for -4 and keeps sinking.
    const float gy = p.y < groundUnderside ? p.y - 1.0f : groundY;
    // The wanted vertical speed grows with the height error, and sideways motion is braked. At s =
    // 12, a resting clone 2 above the ground gets (0, -24, 0), under the cap.
    fground = Limit(Vec3(-v.x, s * (gy - p.y) - v.y, -v.z), 32.0f);
  }
  // The caps apply to each force before weighting; the velocity itself has no cap.
  v = v + (fsep * 2.0f + fseek + fground * 10.0f) * deltaTime;
  (*velocities)[i] = v;

  // The player's displacement shifts the position only. Put into the velocity, it would carry on
  // into later frames.
  newPosition = p + playerDisplacementLastFrame + v * deltaTime;
  // Carried down onto the ground (a landing leader), a clone stops on its top.
  if (groundUnderside > kNoUnderside && p.y >= groundY && newPosition.y < groundY)
    newPosition.y = groundY;
  // The centre comes from the snapshot, but the look direction starts at the new position. A clone
  // right on the centre has no direction to face and keeps its rotation.
  if (characterState == CharacterState::Battle) {
    const Vec3 centre = *positionSum / static_cast<float>(positions->size());
    const Vec3 look = centre - newPosition;
    newRotation = crowd_math::Length(look) > 1e-6f ? engine::LookRotation(look, engine::axis::kUp)
                                                   : (*rotations)[i];
  } else {
    // The 0.6 is per call, not scaled by deltaTime: with a steady target, two calls leave 0.4 *
    // 0.4 = 16% of the turn.
    newRotation = crowd_math::Slerp((*rotations)[i], controllerRotation, 0.6f);
  }
}

namespace {

using crowd_math::Lanes;

// Four clones' vectors, one clone per lane.
struct Vec3Lanes {
  Lanes x, y, z;
};

// Reads four consecutive vectors, so the caller must have three more elements after the first.
Vec3Lanes Load(const engine::Vec3* v) {
  return {Lanes{v[0].x, v[1].x, v[2].x, v[3].x}, Lanes{v[0].y, v[1].y, v[2].y, v[3].y},
          Lanes{v[0].z, v[1].z, v[2].z, v[3].z}};
}
void Store(const Vec3Lanes& v, engine::Vec3* out) {
  for (int l = 0; l < 4; ++l) out[l] = engine::Vec3(v.x[l], v.y[l], v.z[l]);
}
// Exact copies in every lane (0 + x would turn -0 into +0).
Lanes Splat(float x) {
  return Lanes{x, x, x, x};
}
Vec3Lanes Broadcast(engine::Vec3 v) {
  return {Splat(v.x), Splat(v.y), Splat(v.z)};
}

// crowd_math::UnitOrZero and crowd_math::Limit, lane by lane, in the same operations.
Vec3Lanes UnitOrZeroLanes(const Vec3Lanes& v) {
  const Lanes len = crowd_math::Sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  const auto zero = len <= 1e-5f;
  // Every lane divides, even one of zero length; the infinity or NaN this yields is dropped by the
  // selection below.
  const Lanes inv = 1.0f / len;
  return {zero ? Lanes{} : v.x * inv, zero ? Lanes{} : v.y * inv, zero ? Lanes{} : v.z * inv};
}
Vec3Lanes LimitLanes(const Vec3Lanes& v, float maxForce) {
  const Lanes len = crowd_math::Sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  const auto keep = len <= maxForce;
  // A vector of length 64 under a cap of 32 is scaled by 0.5; a zero vector is kept as it is, so
  // its infinite factor goes unused.
  const Lanes k = maxForce / len;
  return {keep ? v.x : v.x * k, keep ? v.y : v.y * k, keep ? v.z : v.z * k};
}

}  // namespace

// Needs index + 3 to be a valid clone, which SteerRange ensures by leaving the remainder to
// Steer().
void FlockingJob::SteerFour(std::size_t i, engine::Vec3* newPositions,
                            engine::Quat* newRotations) const {
  const Vec3Lanes p = Load(&(*positions)[i]);
  Vec3Lanes v = Load(&(*velocities)[i]);
  Lanes z;
  for (int l = 0; l < 4; ++l) z[l] = noise ? (*noise)[i + l] : PersonalNoise(i + l, deltaTime);
  const Lanes s = speed * (z + 0.5f);

  const Vec3Lanes sep = UnitOrZeroLanes(Load(&(*separationSums)[i]));
  const Vec3Lanes fsep = LimitLanes({sep.x * s - v.x, sep.y * s - v.y, sep.z * s - v.z}, 32.0f);
  const Vec3Lanes cp = Broadcast(controllerPosition);
  const Vec3Lanes seek = UnitOrZeroLanes({cp.x - p.x, cp.y - p.y, cp.z - p.z});
  const Vec3Lanes fseek = LimitLanes({seek.x * s - v.x, seek.y * s - v.y, seek.z * s - v.z}, 32.0f);
  Vec3Lanes fground{Lanes{}, Lanes{}, Lanes{}};
  if (OnGround(characterState)) {
    const Lanes gy = crowd_math::Select(p.y < Splat(groundUnderside), p.y - 1.0f, Splat(groundY));
    fground = LimitLanes({-v.x, s * (gy - p.y) - v.y, -v.z}, 32.0f);
  }
  v.x = v.x + (fsep.x * 2.0f + fseek.x + fground.x * 10.0f) * deltaTime;
  v.y = v.y + (fsep.y * 2.0f + fseek.y + fground.y * 10.0f) * deltaTime;
  v.z = v.z + (fsep.z * 2.0f + fseek.z + fground.z * 10.0f) * deltaTime;
  Store(v, &(*velocities)[i]);

  const engine::Vec3 d = playerDisplacementLastFrame;
  const Vec3Lanes np{p.x + d.x + v.x * deltaTime, p.y + d.y + v.y * deltaTime,
                     p.z + d.z + v.z * deltaTime};
  Store(np, newPositions);
  // Only the position is clamped; the velocity stored above keeps its downward part, as in
  // Steer().
  if (groundUnderside > kNoUnderside) {
    const Lanes top = Splat(groundY);
    // Masks are joined with & because each lane decides for itself. With the top at 0, a clone
    // going from 0.3 to -0.2 is set to 0, while one already at -0.5 is left alone.
    const Lanes y = crowd_math::Select((p.y >= top) & (np.y < top), top, np.y);
    for (int l = 0; l < 4; ++l) newPositions[l].y = y[l];
  }

  if (characterState == CharacterState::Battle) {
    const engine::Vec3 centre = *positionSum / static_cast<float>(positions->size());
    for (int l = 0; l < 4; ++l) {
      const engine::Vec3 look = centre - newPositions[l];
      newRotations[l] = crowd_math::Length(look) > 1e-6f
                            ? engine::LookRotation(look, engine::axis::kUp)
                            : (*rotations)[i + static_cast<std::size_t>(l)];
    }
  } else {
    // Regroups four quaternions by component, w first, so the same Slerp template serves lanes and
    // scalars.
    const engine::Quat* q = &(*rotations)[i];
    const crowd_math::QuatOf<Lanes> from{
        Lanes{q[0].w, q[1].w, q[2].w, q[3].w}, Lanes{q[0].x, q[1].x, q[2].x, q[3].x},
        Lanes{q[0].y, q[1].y, q[2].y, q[3].y}, Lanes{q[0].z, q[1].z, q[2].z, q[3].z}};
    const engine::Quat c = controllerRotation;
    const crowd_math::QuatOf<Lanes> to{Splat(c.w), Splat(c.x), Splat(c.y), Splat(c.z)};
    const crowd_math::QuatOf<Lanes> r = crowd_math::Slerp(from, to, 0.6f);
    for (int l = 0; l < 4; ++l) newRotations[l] = engine::Quat(r.w[l], r.x[l], r.y[l], r.z[l]);
  }
}

// Steers and moves one clone in a single call. Unlike SteerRange, it drops the height and keeps no
// copy of the new pose.
void FlockingJob::Execute(std::size_t index, engine::Transform& transform,
                          PoseWriter& writer) const {
  engine::Vec3 p;
  engine::Quat q;
  Steer(index, p, q);
  (void)writer.Write(transform, p, q);
}
