#include "game/session/crowd/crowd_jobs.h"

#include "game/session/crowd/steering_math.h"

void UpdateBoidJob::Execute(std::size_t index, const engine::Transform& transform) const {
  const engine::Mat4& m = transform.localToWorldMatrix();
  (*positions)[index] = engine::Vec3(m[3]);
  (*rotations)[index] = transform.rotation();
}

void UpdateBoidJob::Sum() const {
  engine::Vec3 sum(0.0f);
  for (const engine::Vec3& p : *positions) sum = sum + p;
  *positionSum = sum;
}

engine::Vec3 FlockingJob::Limit(engine::Vec3 inVec, float maxForce) { return crowd_math::Limit(inVec, maxForce); }

void FlockingJob::Steer(std::size_t member, std::vector<std::uint32_t>& scratch, engine::Vec3& newPosition,
                        engine::Quat& newRotation) const {
  using crowd_math::UnitOrZero;
  using engine::Vec3;
  const std::size_t i = grid->MemberAt(member);
  const std::vector<Vec3>& pos = *positions;
  const Vec3 p = pos[i];
  Vec3 v = (*velocities)[i];

  // Personal top speed from noise over the clone index: 6 to 18 at speed 12.
  const float z = engine::PerlinNoise(static_cast<float>(i) * 0.01f + deltaTime, static_cast<float>(i));
  const float s = speed * (z + 0.5f);

  Vec3 sep(0.0f);
  grid->ForEachNeighborOfMember(member, scratch, [&](std::uint32_t j) { sep = sep + UnitOrZero(p - pos[j]); });
  sep = UnitOrZero(sep);
  const Vec3 fsep = Limit(sep * s - v, 32.0f);
  const Vec3 fseek = Limit(UnitOrZero(controllerPosition - p) * s - v, 32.0f);
  Vec3 fground(0.0f);
  const bool onGround = characterState == CharacterState::Idle || characterState == CharacterState::Running ||
                        characterState == CharacterState::Battle;
  if (onGround) fground = Limit(Vec3(-v.x, s * (groundY - p.y) - v.y, -v.z), 32.0f);
  v = v + (fsep * 2.0f + fseek + fground * 10.0f) * deltaTime;
  (*velocities)[i] = v;

  newPosition = p + playerDisplacementLastFrame + v * deltaTime;
  if (characterState == CharacterState::Battle) {
    const Vec3 centre = *positionSum / static_cast<float>(pos.size());
    const Vec3 look = centre - newPosition;
    newRotation = crowd_math::Length(look) > 1e-6f ? engine::LookRotation(look, engine::axis::kUp) : (*rotations)[i];
  } else {
    newRotation = engine::Slerp((*rotations)[i], controllerRotation, 0.6f);
  }
}

void FlockingJob::Execute(std::size_t member, engine::Transform& transform, std::vector<std::uint32_t>& scratch) const {
  engine::Vec3 p;
  engine::Quat q;
  Steer(member, scratch, p, q);
  if (transform.parent() == nullptr) {
    transform.setLocalPosition(p);
    transform.setLocalRotation(q);
  } else {
    transform.SetPositionAndRotation(p, q);
  }
}
