// The rotator, the billboards, the fixed rotation and the keyboard mover.
#include <SDL.h>

#include "behaviours_fixture.h"
#include "engine/render/camera.h"
#include "game/debug/behaviours/better_rotation_script.h"
#include "game/debug/behaviours/billboard_fx.h"
#include "game/debug/behaviours/billboard_fx_only_y.h"
#include "game/debug/behaviours/fixed_rotation.h"
#include "game/debug/behaviours/simple_third_person_controller.h"

namespace behaviours_test {
namespace {

using engine::Vec3;

TEST_F(BehavioursTest, RotatorTurnsInItsOwnOrInWorldSpace) {
  engine::GameObject* parent = Make("Parent");
  parent->transform().setEulerAngles(Vec3(90, 0, 0));  // local y is world -z... tilted
  engine::GameObject* local = Make("Local", &parent->transform());
  engine::GameObject* world = Make("World", &parent->transform());
  auto* l = local->AddComponent<BetterRotationScript>();
  l->rotateVector = Vec3(0, 90, 0);
  auto* w = world->AddComponent<BetterRotationScript>();
  w->rotateVector = Vec3(0, 90, 0);
  w->rotateSpace = spaceEnum::World;
  // One second at 90 degrees per second makes a quarter turn. The first object keeps the default
  // space, which is its own.
  Step(kFps);
  // 90 degrees about the object's own up (the parent's tilted up) and about world up.
  const engine::Quat tilt = parent->transform().rotation();
  // The order of the factors tells the two spaces apart: tilt times turn spins about the tilted up
  // axis, turn times tilt about the world's. The tolerance of 0.02 is a little over one degree.
  ExpectNear(local->transform().rotation() * Vec3(0, 0, 1),
             tilt * (engine::AngleAxis(90, Vec3(0, 1, 0)) * Vec3(0, 0, 1)), 2e-2f);
  ExpectNear(world->transform().rotation() * Vec3(0, 0, 1),
             engine::AngleAxis(90, Vec3(0, 1, 0)) * (tilt * Vec3(0, 0, 1)), 2e-2f);
}

TEST_F(BehavioursTest, BillboardsFaceTheMainCamera) {
  engine::GameObject* cam = Make("Camera");
  cam->setTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  cam->transform().setPosition(Vec3(10, 10, 0));
  engine::GameObject* full = Make("Full");
  full->AddComponent<BillboardFX>();
  engine::GameObject* onlyY = Make("OnlyY");
  onlyY->transform().setPosition(Vec3(0, 2, 0));
  onlyY->AddComponent<BillboardFXOnlyY>();
  Step();
  // The object stands at the origin, so its forward is simply the camera position normalised,
  // height included.
  ExpectNear(full->transform().forward(), glm::normalize(Vec3(10, 10, 0)));
  // From (0, 2, 0) the camera is at offset (10, 8, 0); dropping the height leaves (1, 0, 0), and
  // up stays vertical.
  ExpectNear(onlyY->transform().forward(), Vec3(1, 0, 0));
  ExpectNear(onlyY->transform().up(), Vec3(0, 1, 0));
  cam->transform().setPosition(Vec3(0, 5, -10));
  Step();
  // The offset is now (0, 3, -10), which flattens to (0, 0, -1).
  ExpectNear(onlyY->transform().forward(), Vec3(0, 0, -1));
}

TEST_F(BehavioursTest, FixedRotationHoldsTheWorldRotationUnderATurningParent) {
  engine::GameObject* parent = Make("Parent");
  parent->AddComponent<BetterRotationScript>()->rotateVector = Vec3(30, 60, 0);
  engine::GameObject* child = Make("Child", &parent->transform());
  child->AddComponent<FixedRotation>()->rotationAtStart = Vec3(0, 45, 0);
  // In 20 frames the parent turns by about 10 and 20 degrees, yet the child must stay within 0.1
  // degree of its world rotation.
  Step(20);
  EXPECT_LT(engine::Angle(child->transform().rotation(), engine::FromEuler(Vec3(0, 45, 0))), 0.1f);
}

class KeyboardMoverTest : public BehavioursTest {
 protected:
  // Feeds a made-up SDL event into the engine's input. A key counts as held until the matching
  // call with down set to false.
  static void Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    engine::Input::HandleSdlEvent(e);
  }
  SimpleThirdPersonController* Mover() {
    auto* m = Make("Mover")->AddComponent<SimpleThirdPersonController>();
    m->speed = 2.0f;
    return m;
  }
};

TEST_F(KeyboardMoverTest, KeysSetVelocityAndTheMoveRunsAtHalfSpeed) {
  SimpleThirdPersonController* m = Mover();
  Key(SDLK_w, true);
  Step(kFps);
  // The velocity holds only the direction, one unit per axis; speed is applied in the move. One
  // second gives 1 * 2 * 0.5 = 1, and the tolerance of 0.02 covers one frame of 1/60.
  ExpectNear(m->_velocity, Vec3(0, 0, 1));
  ExpectNear(m->transform().position(), Vec3(0, 0, 1), 0.02f);  // speed 2, halved
  Key(SDLK_s, true);                                            // S after W: backwards wins
  Step();
  EXPECT_EQ(m->_velocity.z, -1.0f);
  // W is still down, so with S released z goes back to 1 while A sets x to -1.
  Key(SDLK_s, false);
  Key(SDLK_a, true);
  Step();
  ExpectNear(m->_velocity, Vec3(-1, 0, 1));
  Key(SDLK_a, false);  // W still held: x is not cleared
  Step();
  ExpectNear(m->_velocity, Vec3(-1, 0, 1));
  Key(SDLK_w, false);
  Step();
  // With no key held both axes are cleared, including the x left over from A.
  ExpectNear(m->_velocity, Vec3(0, 0, 0));
  // D alone keeps its own x and whatever z was left.
  Key(SDLK_w, true);
  Step();
  // W goes up and D goes down between two steps, so no frame sees an empty keyboard and z keeps
  // its 1.
  Key(SDLK_w, false);
  Key(SDLK_d, true);
  Step();
  ExpectNear(m->_velocity, Vec3(1, 0, 1));
  Key(SDLK_d, false);
}

}  // namespace
}  // namespace behaviours_test
