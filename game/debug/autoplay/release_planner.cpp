#include "game/debug/autoplay/release_planner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/debug/autoplay/course_probe.h"

namespace {

constexpr int kMaxHeldFrames = 420;
constexpr int kMaxCoastFrames = 480;
constexpr int kDenseFrames = 10;  // every frame is tried this soon; later ones sparser
constexpr int kSwingStride = 2;
constexpr int kFlightStride = 6;
constexpr float kBetter = 1e-3f;

constexpr float kProgressWeight = 0.05f;
constexpr float kGroundRingWeight = 0.9f;
constexpr float kEdgePenalty = 40.0f;
constexpr float kBackMargin = 3.0f;   // from the start of the ground landed on
constexpr float kFrontMargin = 6.0f;  // to its end
constexpr float kLostPenalty = 5000.0f;
constexpr float kPastMainEnemy = 10.0f;
constexpr float kBattleReach = 15.0f;
constexpr float kJumpOverRoom = 18.0f;  // room to run up and jump over an enemy
constexpr float kFightPenalty = 25.0f;
constexpr float kJumpOverPenalty = 2.0f;
constexpr float kObstaclePenalty = 30.0f;
constexpr float kDeepestSwing = -0.5f;  // a ride through the ground cannot be trusted
constexpr float kRingReachFromGround = 1.5f;
constexpr float kSpanReach = 400.0f;
constexpr float kRowDepth = 2.0f;
constexpr float kBodyHeight = 1.8f;
constexpr float kObstacleHitCost = 10.0f;
constexpr float kObstacleHitShare = 0.3f;  // rings this close along the course stand side by side

bool CanLetGo(const FlightState& s) {
  if (!s.touchDown || s.crossedFinish) return false;
  switch (s.state) {
    case CharacterState::Hooking:
    case CharacterState::Swinging:
    case CharacterState::Jumping:
    case CharacterState::Flying:
      return true;
    default:
      return false;
  }
}

bool WorthTrying(const FlightState& s, int frame) {
  if (frame < kDenseFrames) return true;
  const int stride = s.state == CharacterState::Flying ? kFlightStride : kSwingStride;
  return frame % stride == 0;
}

bool Overlaps(float a0, float a1, float b0, float b1) {
  return a0 <= b1 && b0 <= a1;
}

}  // namespace

ReleasePlanner::ReleasePlanner(const FlightModel& model, CourseProbe& probe,
                               const CourseFacts& facts)
    : model_(model), probe_(probe), facts_(facts) {}

void ReleasePlanner::Mark(engine::Vec3 p, Marks& marks) const {
  const std::size_t rings = std::min<std::size_t>(facts_.rings.size(), 64);
  for (std::size_t i = 0; i < rings; ++i) {
    const CourseFacts::Box& b = facts_.rings[i].box;
    const engine::Vec3 d = glm::abs(p - b.center);
    if (d.x <= b.extents.x + facts_.crowdHalfWidth * 0.5f && d.y <= b.extents.y + 0.5f &&
        d.z <= b.extents.z + 0.5f) {
      marks.rings |= std::uint64_t{1} << i;
    }
  }
  const std::size_t obstacles = std::min<std::size_t>(facts_.obstacles.size(), 64);
  for (std::size_t i = 0; i < obstacles; ++i) {
    const CourseFacts::Box& b = facts_.obstacles[i];
    // Clones stand on the player's height and are about a body tall.
    if (std::abs(p.x - b.center.x) > b.extents.x + facts_.crowdHalfWidth) continue;
    if (p.y + kBodyHeight < b.center.y - b.extents.y || p.y > b.center.y + b.extents.y) continue;
    if (p.z + facts_.crowdFront < b.front() || p.z - facts_.crowdBack > b.back()) continue;
    marks.obstacles |= std::uint64_t{1} << i;
  }
}

ReleasePlanner::Outcome ReleasePlanner::Fly(FlightState s, Marks marks, int maxFrames) const {
  Outcome o;
  for (int i = 0; i < maxFrames; ++i) {
    o.end = model_.Step(s);
    Mark(s.position, marks);
    if (o.end != FlightEnd::Flying) break;
  }
  o.last = s;
  o.rings = marks.rings;
  o.obstacles = marks.obstacles;
  return o;
}

ReleasePlanner::Outcome ReleasePlanner::Coast(FlightState s) const {
  const float startZ = s.position.z;
  Outcome o = Fly(s, Marks{}, kMaxCoastFrames);
  Score(o, startZ);
  return o;
}

ReleasePlanner::Plan ReleasePlanner::PlanHeld(const FlightState& held) const {
  const float startZ = held.position.z;
  Plan best;
  FlightState s = held;
  Marks marks;
  for (int i = 0; i < kMaxHeldFrames; ++i) {
    if (CanLetGo(s) && WorthTrying(s, i)) {
      FlightState letGo = s;
      model_.Release(letGo);
      Outcome o = Fly(letGo, marks, kMaxCoastFrames);
      Score(o, startZ);
      if (o.score > best.outcome.score + kBetter) best = {i, o};
    }
    const FlightEnd end = model_.Step(s);
    Mark(s.position, marks);
    if (end == FlightEnd::Flying) continue;
    Outcome o;
    o.end = end;
    o.last = s;
    o.rings = marks.rings;
    o.obstacles = marks.obstacles;
    Score(o, startZ);
    if (o.score > best.outcome.score + kBetter) best = {-1, o};
    break;
  }
  return best;
}

ReleasePlanner::Plan ReleasePlanner::PlanPress(const FlightState& up) const {
  FlightState pressed = up;
  model_.Press(pressed);
  // The press takes the next frame; letting go can come one frame later at the earliest.
  model_.Step(pressed);
  Plan plan = PlanHeld(pressed);
  if (plan.releaseIn >= 0) ++plan.releaseIn;
  return plan;
}

void ReleasePlanner::Score(Outcome& o, float startZ) const {
  const engine::Vec3 p = o.last.position;
  if (o.end != FlightEnd::Landed) {
    o.score = kInvalid + (p.z - startZ) * 1e-3f;
    return;
  }
  if (o.last.lowestClearance < kDeepestSwing) {
    o.score = kInvalid * 0.75f;
    return;
  }
  const CourseProbe::Span span = probe_.SpanAt(p.x, p.z, kSpanReach);
  float score = kProgressWeight * (p.z - startZ);
  for (std::size_t i = 0; i < facts_.rings.size() && i < 64; ++i) {
    if (o.rings & (std::uint64_t{1} << i)) score += static_cast<float>(facts_.rings[i].value);
  }
  // Every obstacle the crowd brushes on the way costs a share of it.
  const float perObstacle =
      kObstacleHitCost + kObstacleHitShare * static_cast<float>(facts_.crowdCount);
  for (std::uint64_t bits = o.obstacles; bits; bits &= bits - 1) score -= perObstacle;

  const bool finalGround = facts_.hasMainEnemy && facts_.mainEnemy.z >= span.start - 1.0f &&
                           facts_.mainEnemy.z <= span.end + 1.0f;
  // Past the finish line the player runs on by itself: it must come down on the ground of the
  // final fight, short of the main enemy.
  if (finalGround ? p.z > facts_.mainEnemy.z + kPastMainEnemy : o.last.crossedFinish) {
    score -= kLostPenalty;
  }
  if (p.z - span.start < kBackMargin) score -= kEdgePenalty;
  if (!finalGround && span.end - p.z < kFrontMargin) score -= kEdgePenalty;

  // Rings standing on the ground ahead, in rows along the course: one ring of each row can be
  // run through; the best of the first row is the one to line up with.
  const float top = probe_.GroundTop(p.x, p.z).value_or(p.y);
  const float runEnd = finalGround ? std::min(span.end, facts_.finishZ) : span.end;
  std::vector<const CourseFacts::Ring*> ahead;
  for (std::size_t i = 0; i < facts_.rings.size(); ++i) {
    if (i < 64 && (o.rings & (std::uint64_t{1} << i))) continue;
    const CourseFacts::Ring& r = facts_.rings[i];
    if (r.box.center.y - r.box.extents.y > top + kRingReachFromGround) continue;
    if (r.box.front() < p.z - 0.5f || r.box.center.z > runEnd) continue;
    ahead.push_back(&r);
  }
  std::stable_sort(ahead.begin(), ahead.end(),
                   [](const auto* a, const auto* b) { return a->box.center.z < b->box.center.z; });
  float groundRings = 0.0f;
  float rowZ = 0.0f;
  float rowBest = -1.0f;
  bool firstRow = true;
  o.aimX = 0.0f;
  for (const CourseFacts::Ring* r : ahead) {
    if (rowBest >= 0.0f && r->box.center.z - rowZ > kRowDepth) {
      groundRings += rowBest;
      rowBest = -1.0f;
      firstRow = false;
    }
    if (rowBest < 0.0f) rowZ = r->box.center.z;
    const auto value = static_cast<float>(r->value);
    if (value > rowBest) {
      rowBest = value;
      if (firstRow) o.aimX = r->box.center.x;
    }
  }
  if (rowBest > 0.0f) groundRings += rowBest;
  const bool aimed = !ahead.empty();
  score += kGroundRingWeight * groundRings;

  for (const CourseFacts::Enemy& e : facts_.enemies) {
    if (e.main || e.clones == 0) continue;
    if (e.position.z < span.start - 1.0f || e.position.z > span.end + 1.0f) continue;
    const float dz = e.position.z - p.z;
    if (dz > -kBattleReach && dz < kJumpOverRoom) {
      score -= static_cast<float>(e.clones) + kFightPenalty;
    } else if (dz >= kJumpOverRoom) {
      score -= kJumpOverPenalty;
    }
  }

  const float w = facts_.crowdHalfWidth;
  for (const CourseFacts::Box& b : facts_.obstacles) {
    if (!Overlaps(p.x - w, p.x + w, b.center.x - b.extents.x, b.center.x + b.extents.x)) continue;
    if (p.z >= b.front() - 3.0f && p.z <= b.back() + 1.0f) score -= kObstaclePenalty;
  }

  if (!aimed) {
    // Nothing to collect: a lane clear of the obstacles of the next stretch.
    for (const float x : {0.0f, 1.5f, -1.5f, 3.0f, -3.0f, 4.5f, -4.5f}) {
      bool clear = true;
      for (const CourseFacts::Box& b : facts_.obstacles) {
        if (b.back() < p.z || b.front() > p.z + 40.0f) continue;
        if (Overlaps(x - w, x + w, b.center.x - b.extents.x, b.center.x + b.extents.x)) {
          clear = false;
          break;
        }
      }
      if (clear) {
        o.aimX = x;
        break;
      }
    }
  }
  o.score = score;
}
