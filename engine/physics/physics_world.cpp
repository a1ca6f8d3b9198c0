#include "engine/physics/physics_world.h"

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/world_state.h"

namespace engine {
namespace {

// Lives inside the fixed-step hook; the hook list dropping it means the loop was reset.
class HookGuard {
 public:
  explicit HookGuard(bool* hooked) : hooked_(hooked) {}
  HookGuard(const HookGuard&) = delete;
  HookGuard& operator=(const HookGuard&) = delete;
  ~HookGuard() { *hooked_ = false; }

 private:
  bool* hooked_;
};

}  // namespace

PhysicsWorld& PhysicsWorld::Instance() {
  // Never destroyed: components unregister from it during static teardown.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

PhysicsWorld& PhysicsWorld::Get() {
  PhysicsWorld& world = Instance();
  world.EnsureHooked();
  return world;
}

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<physics_detail::WorldState>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::EnsureHooked() {
  if (hooked_) return;
  if (hookCount_ > 0) state_->ResetSimulation();  // the loop was reset: so are the settings
  ++hookCount_;
  hooked_ = true;
  auto guard = std::make_shared<HookGuard>(&hooked_);
  Runtime::Get().AddHook(Phase::FixedStep, [this, guard] { Step(Time::fixedDeltaTime()); });
}

Vec3 PhysicsWorld::gravity() const {
  return state_->gravity();
}
void PhysicsWorld::setGravity(Vec3 gravity) {
  state_->setGravity(gravity);
}
void PhysicsWorld::Step(float dt) {
  state_->Step(dt);
}
void PhysicsWorld::SyncTransforms() {
  state_->SyncQueries();
}
void PhysicsWorld::Reset() {
  state_->ResetSimulation();
}
std::size_t PhysicsWorld::colliderCount() const {
  return state_->colliderCount();
}
std::size_t PhysicsWorld::rigidbodyCount() const {
  return state_->bodyCount();
}
std::size_t PhysicsWorld::simulatedObjectCount() const {
  return state_->simulatedObjectCount();
}

}  // namespace engine
