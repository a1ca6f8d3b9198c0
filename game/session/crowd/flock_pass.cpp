#include "game/session/crowd/flock_pass.h"

#include "engine/jobs/parallel.h"
#include "game/session/crowd/steering_math.h"

namespace {

// Neighbour lists per worker thread, reused across frames.
std::vector<std::uint32_t>& Scratch() {
  thread_local std::vector<std::uint32_t> scratch;
  return scratch;
}

// Parents' cached matrices are shared by many clones: refresh them on this thread before
// workers read or write the clones.
void RefreshParents(const std::vector<engine::Transform*>& clones) {
  const engine::Transform* last = nullptr;
  for (engine::Transform* t : clones) {
    const engine::Transform* p = t->parent();
    if (p && p != last) {
      (void)p->localToWorldMatrix();
      last = p;
    }
  }
}

void WritePose(engine::Transform& t, engine::Vec3 position, engine::Quat rotation) {
  if (t.parent() == nullptr) {
    t.setLocalPosition(position);
    t.setLocalRotation(rotation);
  } else {
    t.SetPositionAndRotation(position, rotation);
  }
}

constexpr std::size_t kGrain = 256;

}  // namespace

void FlockPass::Snapshot(const std::vector<engine::Transform*>& clones) {
  const std::size_t n = clones.size();
  positions_.resize(n);
  rotations_.resize(n);
  RefreshParents(clones);
  engine::Jobs::ParallelForRange(n, kGrain, [&](std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i) {
      const engine::Mat4& m = clones[i]->localToWorldMatrix();
      positions_[i] = engine::Vec3(m[3]);
      rotations_[i] = clones[i]->rotation();
    }
  });
  // A fixed-order sum: the same bits on any number of threads.
  engine::Vec3 sum(0.0f);
  for (std::size_t i = 0; i < n; ++i) sum = sum + positions_[i];
  positionSum_ = sum;
}

void FlockPass::SteerOne(std::size_t member, const FlockSettings& s, engine::Vec3& velocity, engine::Vec3& outPosition,
                         engine::Quat& outRotation, std::vector<std::uint32_t>& scratch) const {
  using crowd_math::Limit;
  using crowd_math::UnitOrZero;
  using engine::Vec3;
  const std::size_t i = grid_.MemberAt(member);
  const Vec3 p = positions_[i];
  Vec3 v = velocity;
  const float z = engine::PerlinNoise(static_cast<float>(i) * 0.01f + s.deltaTime, static_cast<float>(i));
  const float top = s.speed * (z + 0.5f);

  Vec3 sep(0.0f);
  grid_.ForEachNeighborOfMember(member, scratch, [&](std::uint32_t j) { sep = sep + UnitOrZero(p - positions_[j]); });
  sep = UnitOrZero(sep);
  const Vec3 fsep = Limit(sep * top - v, 32.0f);
  const Vec3 fseek = Limit(UnitOrZero(s.controllerPosition - p) * top - v, 32.0f);
  Vec3 fground(0.0f);
  if (s.groundForce) fground = Limit(Vec3(-v.x, top * (s.groundY - p.y) - v.y, -v.z), 32.0f);
  v = v + (fsep * 2.0f + fseek + fground * 10.0f) * s.deltaTime;
  velocity = v;

  const Vec3 np = p + s.displacement + v * s.deltaTime;
  outPosition = np;
  if (s.battle) {
    const Vec3 centre = positionSum_ / static_cast<float>(positions_.size());
    const Vec3 look = centre - np;
    outRotation = crowd_math::Length(look) > 1e-6f ? engine::LookRotation(look, engine::axis::kUp) : rotations_[i];
  } else {
    outRotation = engine::Slerp(rotations_[i], s.controllerRotation, 0.6f);
  }
}

void FlockPass::Steer(const FlockSettings& settings, std::vector<engine::Vec3>& velocities,
                      const std::vector<engine::Transform*>& clones) {
  const std::size_t n = positions_.size();
  newPositions_.resize(n);
  newRotations_.resize(n);
  if (n == 0) return;
  grid_.Build(positions_.data(), n, settings.neighborDist);
  engine::Jobs::ParallelForRange(n, kGrain, [&](std::size_t b, std::size_t e) {
    auto& scratch = Scratch();
    for (std::size_t k = b; k < e; ++k) {
      const std::size_t i = grid_.MemberAt(k);
      SteerOne(k, settings, velocities[i], newPositions_[i], newRotations_[i], scratch);
      if (i < clones.size()) WritePose(*clones[i], newPositions_[i], newRotations_[i]);
    }
  });
}
